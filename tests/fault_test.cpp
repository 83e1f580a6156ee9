// Faults from outside: a reader that goes away, a full disk, a kill,
// a word larger than memory allows, and unusual bytes.

#include "dialogue.hpp"
#include "process.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace {

// 20,000 turns: far more output than a pipe holds, so the program is still
// writing when its reader leaves.
struct LongRun {
    std::string input = "10\n";
    std::string out = opening(9);
    LongRun()
    {
        for (int i = 0; i < 20000; i++) {
            input += "cat dog\n";
            out += turn("cat", 312, 2) + turn("dog", 314, 4);
        }
        out += kEnd;
    }
};

const LongRun& longRun()
{
    static const LongRun run;
    return run;
}

// Starts the program on the long input with its output into a pipe, reads
// `keep` bytes of it and closes the pipe.
Outcome cutAfter(size_t keep, bool ignoreSigpipe, std::string& got)
{
    int in = fileWith(longRun().input);
    int err = scratchFile();
    int p[2];
    if (pipe2(p, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    pid_t pid =
        startProgram({in, p[1], err}, {{}, RLIM_INFINITY, ignoreSigpipe});
    close(p[1]);
    got.clear();
    char buf[65536];
    while (got.size() < keep) {
        ssize_t n = read(p[0], buf, std::min(sizeof buf, keep - got.size()));
        if (n <= 0)
            break;
        got.append(buf, static_cast<size_t>(n));
    }
    close(p[0]);
    Outcome o = waitProgram(pid);
    o.err = contentsOf(err);
    close(in);
    close(err);
    return o;
}

class ClosedPipe : public testing::TestWithParam<size_t> {};

TEST_P(ClosedPipe, EndsQuietlyBySigpipeOrReportsWhenItIsIgnored)
{
    const std::string& whole = longRun().out;
    size_t keep = GetParam();
    for (bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE default");
        std::string got;
        Outcome o = cutAfter(keep, ignored, got);
        EXPECT_EQ(got, whole.substr(0, keep)) << "what arrived is a prefix";
        if (keep > whole.size()) {
            EXPECT_EQ(o.status, 0);
            EXPECT_EQ(o.err, "");
        } else if (ignored) {
            EXPECT_EQ(o.status, 1);
            EXPECT_EQ(o.err, "simple-hash: write error: Broken pipe\n");
        } else {
            EXPECT_EQ(o.signal, SIGPIPE);
            EXPECT_EQ(o.err, "");
        }
    }
}

// From nothing read, through the banner, the prompts and the turns, to past
// the end. Cuts close to the end are left out: the pipe may already hold all
// that is left, and then the program rightly ends as usual.
INSTANTIATE_TEST_SUITE_P(Points, ClosedPipe,
                         testing::Values(0, 1, 43, 44, 87, 88, 145, 180, 1000,
                                         65536, 100000, 500000, 1000000,
                                         longRun().out.size() - 300000,
                                         longRun().out.size() + 1));

TEST(FullDisk, EndlessInputStopsAtTheFirstFailedWrite)
{
    int p[2];
    ASSERT_EQ(pipe2(p, O_CLOEXEC), 0);
    int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    int err = scratchFile();
    pid_t pid = startProgram({p[0], full, err});
    close(p[0]);
    // Feeds words for as long as the program reads them.
    std::thread feeder([fd = p[1]] {
        std::string words = "10\n";
        for (int i = 0; i < 1000; i++)
            words += "cat dog\n";
        while (write(fd, words.data(), words.size()) > 0)
            words.erase(0, 3);
        close(fd);
    });
    Outcome o = waitProgram(pid, std::chrono::seconds(10));
    feeder.join();
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(contentsOf(err),
              "simple-hash: write error: No space left on device\n");
    close(full);
    close(err);
}

TEST(Killed, EveryAnsweredWordHasAlreadyArrived)
{
    Piped p = startPiped();

    std::string expected = opening(9);
    std::string words = "10\n";
    for (int k = 0; k < 50; k++) {
        words += "cat hello ";
        expected += turn("cat", 312, 2) + turn("hello", 532, 2);
    }
    expected += kWordPrompt;
    // The input stays open: the program waits for a 101st word and is
    // killed there, holding nothing back.
    writeAll(p.in, words);
    std::string got = readUntil(p.out, turn("hello", 532, 2) + kWordPrompt);
    while (got.size() < expected.size() &&
           got == expected.substr(0, got.size()))
        got += readUntil(p.out, kWordPrompt);
    EXPECT_EQ(got, expected);
    kill(p.pid, SIGTERM);
    EXPECT_EQ(readAll(p.out), "");
    Outcome o = waitProgram(p.pid);
    EXPECT_EQ(o.signal, SIGTERM);
    closePiped(p);
}

TEST(HugeWord, GetsItsExactSumAndTheNextTurnWorks)
{
    // 2^26 letters z: the sum 8187281408 needs 33 bits.
    const std::string word(std::size_t{1} << 26, 'z');
    Outcome o = runProgram("1000003\n" + word + "\ncat\n");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_TRUE(o.out == opening(1000002) + turn(word, 8187281408, 256847) +
                             turn("cat", 312, 312) + kEnd)
        << "output of " << o.out.size() << " bytes differs";
}

TEST(OutOfMemory, IsReportedAfterEveryEarlierAnswer)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer needs far more address space than the "
                    "limit this test sets";
#endif
    int p[2];
    ASSERT_EQ(pipe2(p, O_CLOEXEC), 0);
    int out = scratchFile();
    int err = scratchFile();
    // A word that never ends, under a limit of 64 MiB of address space.
    pid_t pid = startProgram({p[0], out, err}, {{}, rlim_t{64} << 20, false});
    close(p[0]);
    std::thread feeder([fd = p[1]] {
        std::string start = "10\ncat\n";
        if (write(fd, start.data(), start.size()) < 0)
            return;
        const std::string letters(65536, 'a');
        while (write(fd, letters.data(), letters.size()) > 0) {
        }
        close(fd);
    });
    Outcome o = waitProgram(pid);
    feeder.join();
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(contentsOf(err), "simple-hash: out of memory\n");
    EXPECT_EQ(contentsOf(out), opening(9) + turn("cat", 312, 2) + kEnd);
    close(out);
    close(err);
}

TEST(Bytes, EveryWhitespaceKindSeparatesWords)
{
    Outcome o = runProgram("10\ncat\tact\rtac\vdog\fgod hello\n");
    EXPECT_EQ(o.out, opening(9) + turn("cat", 312, 2) + turn("act", 312, 2) +
                         turn("tac", 312, 2) + turn("dog", 314, 4) +
                         turn("god", 314, 4) + turn("hello", 532, 2) + kEnd);
    EXPECT_EQ(o.status, 0);
}

TEST(Bytes, NulAndHighBytesArePartOfWordsAndComeBackUnchanged)
{
    const std::string nul("a\0b", 3);
    Outcome o = runProgram("10\n" + nul + " \xff\xfe \x80\n");
    EXPECT_EQ(o.out, opening(9) + turn(nul, 195, 5) + turn("\xff\xfe", 509, 9) +
                         turn("\x80", 128, 8) + kEnd);
    EXPECT_EQ(o.status, 0);
}

} // namespace
