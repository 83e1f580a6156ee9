// Driven as a person would: each prompt must be visible before the program
// waits, or these tests wait for it in vain.

#include "dialogue.hpp"
#include "process.hpp"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

namespace {

std::set<std::string> openDescriptors(pid_t pid)
{
    std::set<std::string> fds;
    std::string dir = "/proc/" + std::to_string(pid) + "/fd";
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                fds.insert(e->d_name);
        closedir(d);
    }
    return fds;
}

TEST(Interactive, EveryPromptIsFlushedBeforeTheProgramWaits)
{
    Piped p = startPiped();

    EXPECT_EQ(readUntil(p.out, kSizePrompt), kBanner + kSizePrompt);
    // The program holds its three standard descriptors and nothing else.
    EXPECT_EQ(openDescriptors(p.pid), (std::set<std::string>{"0", "1", "2"}));
    writeAll(p.in, "10\n");
    EXPECT_EQ(readUntil(p.out, kWordPrompt),
              opening(9).substr(kBanner.size() + kSizePrompt.size()) +
                  kWordPrompt);
    writeAll(p.in, "cat\n");
    EXPECT_EQ(readUntil(p.out, kWordPrompt),
              turn("cat", 312, 2).substr(kWordPrompt.size()) + kWordPrompt);
    writeAll(p.in, "Cat\n");
    EXPECT_EQ(readUntil(p.out, kWordPrompt),
              turn("Cat", 280, 0).substr(kWordPrompt.size()) + kWordPrompt);

    close(p.in);
    p.in = -1;
    EXPECT_EQ(readAll(p.out), "\n");
    Outcome o = waitProgram(p.pid);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(readAll(p.err), "");
    closePiped(p);
}

// A terminal as a shell leaves it, but without echo so that only the
// program's output comes back. It turns each newline into "\r\n".
pid_t startAtTerminal(int& master)
{
    termios settings{};
    cfmakeraw(&settings);
    settings.c_iflag = ICRNL;
    settings.c_oflag = OPOST | ONLCR;
    settings.c_lflag = ICANON | ISIG;
    settings.c_cc[VEOF] = 4;
    settings.c_cc[VMIN] = 1;
    startClock();
    pid_t pid = forkpty(&master, nullptr, &settings, nullptr);
    if (pid == 0) {
        execl(programPath(), programPath(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

const std::string kTenAtTerminal =
    "Your hash function will create bucket IDs from zero to 9\r\n"
    "\r\nEnter a word (string) to insert: ";

// Ctrl-D at a word prompt: a fresh line, then status 0.
void endWithCtrlD(int master, pid_t pid)
{
    writeAll(master, "\x04");
    EXPECT_EQ(readAll(master), "\r\n");
    Outcome o = waitProgram(pid);
    EXPECT_EQ(o.status, 0);
    close(master);
}

// Starts the program at a terminal and gives it the size 10, up to the
// first word prompt.
pid_t startWithTenBuckets(int& master)
{
    pid_t pid = startAtTerminal(master);
    if (pid >= 0) {
        readUntil(master, "table: ");
        writeAll(master, "10\n");
        EXPECT_EQ(readUntil(master, "insert: "), kTenAtTerminal);
    }
    return pid;
}

TEST(Interactive, AtATerminalCtrlDEndsTheRun)
{
    int master = -1;
    pid_t pid = startWithTenBuckets(master);
    ASSERT_GE(pid, 0);
    writeAll(master, "cat\n");
    EXPECT_EQ(readUntil(master, "insert: "),
              "character sum of cat is 312(before modulo)\r\n"
              "Your word hashed to 2\r\n"
              "\r\nEnter a word (string) to insert: ");
    endWithCtrlD(master, pid);
}

// The first Ctrl-D hands over the part of a word typed so far, the second
// ends the input: the word is hashed whole and the run ends.
TEST(Interactive, AtATerminalAPartlyTypedWordEndsWithTwoCtrlDs)
{
    int master = -1;
    pid_t pid = startWithTenBuckets(master);
    ASSERT_GE(pid, 0);
    writeAll(master, "cat\x04\x04");
    EXPECT_EQ(readAll(master), "character sum of cat is 312(before modulo)\r\n"
                               "Your word hashed to 2\r\n"
                               "\r\nEnter a word (string) to insert: \r\n");
    Outcome o = waitProgram(pid);
    EXPECT_EQ(o.status, 0);
    close(master);
}

// Ctrl-D at the size prompt: the prompt line is ended first, then the
// program says why it stops, so the message stands on a line of its own.
TEST(Interactive, AtATerminalCtrlDAtTheSizePromptEndsTheLineThenSaysWhy)
{
    int master = -1;
    pid_t pid = startAtTerminal(master);
    ASSERT_GE(pid, 0);
    EXPECT_EQ(readUntil(master, "table: "),
              kBanner.substr(0, 42) + "\r\n" + kSizePrompt);
    writeAll(master, "\x04");
    EXPECT_EQ(readAll(master), "\r\nsimple-hash: no table size given\r\n");
    EXPECT_EQ(waitProgram(pid).status, 1);
    close(master);
}

// What the program has read so far, as the kernel counts it.
long long charactersRead(pid_t pid)
{
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    long long value = -1;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    ADD_FAILURE() << "no rchar in /proc/" << pid << "/io";
    return -1;
}

bool sleeping(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    size_t end = line.rfind(')');
    return end != std::string::npos && line.compare(end, 3, ") S") == 0;
}

// Waits until the program has read `count` characters more than `before`
// and sleeps again, which at a terminal means it waits for more input.
void waitUntilItHasRead(pid_t pid, long long before, long long count)
{
    while (!(charactersRead(pid) >= before + count && sleeping(pid))) {
        if (pastDeadline()) {
            ADD_FAILURE() << "the program did not read its input in time";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Letters ended by one Ctrl-D are not yet a complete line: the refusal
// waits for its end, so that what is typed next is seen as part of the
// refused line before it is dropped with it.
TEST(Interactive, AtATerminalARefusedSizeIsReportedOnceItsLineIsComplete)
{
    int master = -1;
    pid_t pid = startAtTerminal(master);
    ASSERT_GE(pid, 0);
    readUntil(master, "table: ");
    long long before = charactersRead(pid);
    writeAll(master, "abc\x04");
    waitUntilItHasRead(pid, before, 3);
    pollfd p{master, POLLIN, 0};
    // A program that answers too soon has written its refusal before it
    // went back to waiting, and a tenth of a second lets the terminal pass
    // it on; the right one writes nothing, however slow the machine.
    EXPECT_EQ(poll(&p, 1, 100), 0) << "it answered a line not yet complete";

    writeAll(master, "10\n");
    EXPECT_EQ(readUntil(master, "table: "),
              "simple-hash: the table size must be a whole number from 1 to "
              "2147483647\r\nEnter an INTEGER SIZE for your hash table: ");
    writeAll(master, "12\n");
    EXPECT_EQ(readUntil(master, "insert: "),
              "Your hash function will create bucket IDs from zero to 11\r\n"
              "\r\nEnter a word (string) to insert: ");
    endWithCtrlD(master, pid);
}

// At a terminal, Ctrl-D ends only the line being typed. After a refused
// size the program must ask again at once: not wait for a line it would
// drop, nor take the Ctrl-D for the end of the whole input.
class RefusedAtATerminal : public testing::TestWithParam<const char*> {};

TEST_P(RefusedAtATerminal, CtrlDEndsTheLineAndTheSizeIsAskedAgain)
{
    int master = -1;
    pid_t pid = startAtTerminal(master);
    ASSERT_GE(pid, 0);
    readUntil(master, "table: ");
    writeAll(master, GetParam());
    // Standard error goes to the terminal too.
    EXPECT_EQ(readUntil(master, "table: "),
              "simple-hash: the table size must be a whole number from 1 to "
              "2147483647\r\nEnter an INTEGER SIZE for your hash table: ");
    writeAll(master, "10\n");
    EXPECT_EQ(readUntil(master, "insert: "), kTenAtTerminal);
    endWithCtrlD(master, pid);
}

// A lone sign, whose number runs into the end of the line's input, and
// letters, whose line is dropped up to the Ctrl-D.
INSTANTIATE_TEST_SUITE_P(Sizes, RefusedAtATerminal,
                         testing::Values("+\x04\x04", "abc\x04\x04"),
                         [](const testing::TestParamInfo<const char*>& p) {
                             return p.index == 0 ? "LoneSign" : "Letters";
                         });

} // namespace
