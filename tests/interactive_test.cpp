// Driven as a person would: each prompt must be visible before the program
// waits, or these tests wait for it in vain.

#include "dialogue.hpp"
#include "process.hpp"

#include <gtest/gtest.h>

#include <dirent.h>
#include <pty.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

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

// A terminal as a shell leaves it: the keys are echoed, a line goes to the
// program at Enter or Ctrl-D, and each newline is shown as "\r\n".
pid_t startAtTerminal(int& master)
{
    termios settings{};
    cfmakeraw(&settings);
    settings.c_iflag = ICRNL;
    settings.c_oflag = OPOST | ONLCR;
    settings.c_lflag = ICANON | ISIG | ECHO;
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

// How many read(2)s the program has finished, as the kernel counts them;
// -1 if the kernel no longer says.
long long readsDone(pid_t pid)
{
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    long long value = -1;
    while (io >> key >> value)
        if (key == "syscr:")
            return value;
    return -1;
}

// Whether the program is blocked in a read(2) of its standard input.
bool readingInput(pid_t pid)
{
    std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    std::string fd;
    call >> number >> fd;
    return number == SYS_read && fd == "0x0";
}

bool ended(pid_t pid)
{
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info,
                  WEXITED | WNOHANG | WNOWAIT) != 0 ||
           info.si_pid != 0;
}

// Waits until the program, having finished `reads` reads in all, blocks
// in the next: it has taken all it was given and waits for more. False if
// it ends or the run's deadline passes first.
bool waitForInput(pid_t pid, long long reads)
{
    while (readsDone(pid) < reads || !readingInput(pid)) {
        if (ended(pid) || pastDeadline())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Keys typed at a terminal, each turn once the program waits for input
// again, and all that the screen then shows, echo included.
struct TerminalCase {
    const char* name;
    std::vector<std::string> keys;
    std::string screen;
    int status;
};

void PrintTo(const TerminalCase& c, std::ostream* os)
{
    *os << c.name;
}

class AtATerminal : public testing::TestWithParam<TerminalCase> {};

TEST_P(AtATerminal, TheScreenShowsTheDialogue)
{
    const TerminalCase& c = GetParam();
    int master = -1;
    pid_t pid = startAtTerminal(master);
    ASSERT_GE(pid, 0);
    // Each Enter or Ctrl-D hands the program one read: the line typed so
    // far, or, alone, the end of input. They are counted from the
    // program's first wait, past the loader's reads.
    long long reads = -1;
    for (const std::string& keys : c.keys) {
        if (!waitForInput(pid, reads)) {
            ADD_FAILURE() << "the program did not wait for "
                          << testing::PrintToString(keys);
            break;
        }
        if (reads < 0)
            reads = readsDone(pid);
        writeAll(master, keys);
        reads += std::count(keys.begin(), keys.end(), '\n') +
                 std::count(keys.begin(), keys.end(), '\x04');
    }
    std::string screen = readAll(master);
    Outcome o = waitProgram(pid);
    close(master);
    std::string want;
    for (char ch : c.screen)
        want += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    EXPECT_TRUE(sameText(screen, want));
    EXPECT_EQ(o.status, c.status);
}

const std::string kAnnounceNine =
    "Your hash function will create bucket IDs from zero to 9\n";

// A word prompt, the word as typed and echoed, and its answer.
std::string typedTurn(const std::string& keys, const std::string& word,
                      long long sum, int id)
{
    return kWordPrompt + keys + turn(word, sum, id).substr(kWordPrompt.size());
}

// Each screen is written with "\n" for the terminal's "\r\n". Standard error
// goes to the terminal too, so a message stands where it was written: the
// program ends the prompt line before a message only when the run ends.
INSTANTIATE_TEST_SUITE_P(
    Keys, AtATerminal,
    testing::Values(
        TerminalCase{"CtrlDEndsTheRun",
                     {"10\n", "cat\n", "\x04"},
                     kBanner + kSizePrompt + "10\n" + kAnnounceNine +
                         typedTurn("cat\n", "cat", 312, 2) + kEnd,
                     0},
        // The first Ctrl-D hands over the part of a word typed so far, the
        // second ends the input: the word is hashed whole, then the run
        // ends.
        TerminalCase{"APartlyTypedWordEndsWithTwoCtrlDs",
                     {"10\n", "cat\x04\x04"},
                     kBanner + kSizePrompt + "10\n" + kAnnounceNine +
                         typedTurn("cat", "cat", 312, 2) + kEnd,
                     0},
        TerminalCase{"CtrlDAtTheSizePromptEndsTheLineThenSaysWhy",
                     {"\x04"},
                     kBanner + kSizePrompt + "\n" + kNoSize,
                     1},
        // After a refused size Ctrl-D ends only the line being typed: the
        // size is asked again at once, neither waiting for a line that
        // would be dropped nor taking the Ctrl-D for the end of input.
        TerminalCase{"LettersAndTwoCtrlDsAtTheSizePrompt",
                     {"abc\x04\x04", "10\n", "\x04"},
                     kBanner + kSizePrompt + "abc" + kBadSize + kSizePrompt +
                         "10\n" + kAnnounceNine + kEnd,
                     0},
        TerminalCase{"LoneSignAndTwoCtrlDsAtTheSizePrompt",
                     {"+\x04\x04", "10\n", "\x04"},
                     kBanner + kSizePrompt + "+" + kBadSize + kSizePrompt +
                         "10\n" + kAnnounceNine + kEnd,
                     0},
        // Letters ended by one Ctrl-D are not yet a complete line: what is
        // typed next belongs to the refused line and goes with it, and the
        // refusal waits for the line's end.
        TerminalCase{"ARefusedSizeIsReportedOnceItsLineIsComplete",
                     {"abc\x04", "10\n", "12\n", "\x04"},
                     kBanner + kSizePrompt + "abc10\n" + kBadSize +
                         kSizePrompt + "12\n" +
                         "Your hash function will create bucket IDs from "
                         "zero to 11\n" +
                         kEnd,
                     0}),
    [](const testing::TestParamInfo<TerminalCase>& p) {
        return std::string(p.param.name);
    });

} // namespace
