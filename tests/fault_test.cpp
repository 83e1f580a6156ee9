// Faults from outside: output that cannot all be written, a reader that goes
// away, a kill, and words larger than memory allows.

#include "dialogue.hpp"
#include "process.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

const std::string kTooLarge = "simple-hash: write error: File too large\n";

// The address space a run of the 17,000,000-byte word is given.
constexpr rlim_t kHugeWordMemory = rlim_t{58} << 20;

// One write of standard output, and the message the program writes to
// standard error once that write has gone out.
struct Step {
    std::string out;
    std::string err;
};

std::vector<Step> turnSteps(const std::string& word, long long sum, int id)
{
    return {{kWordPrompt, ""},
            {"character sum of " + word + " is " + std::to_string(sum) +
                 "(before modulo)\n",
             ""},
            {"Your word hashed to " + std::to_string(id) + "\n", ""}};
}

// A dialogue, write by write. Its last step is how it ends: the closing
// newline, and a message that is written even if that newline fails.
struct Ending {
    const char* name;
    std::string input;
    Input in;
    std::vector<Step> steps;
    int status;
};

void PrintTo(const Ending& e, std::ostream* os)
{
    *os << e.name;
}

Ending answered()
{
    Ending e{"AnswersThenEndOfInput", "0\n10\ncat\n", Input::Text, {}, 0};
    e.steps = {{kBanner + kSizePrompt, kBadSize},
               {kSizePrompt, ""},
               {opening(9).substr(kBanner.size() + kSizePrompt.size()), ""}};
    for (const Step& s : turnSteps("cat", 312, 2))
        e.steps.push_back(s);
    e.steps.push_back({kWordPrompt, ""});
    e.steps.push_back({"\n", ""});
    return e;
}

Ending readFailsMidWord()
{
    return {
        "ReadError",
        "10\ncat",
        Input::FailsAfter,
        {{kBanner + kSizePrompt, ""},
         {opening(9).substr(kBanner.size() + kSizePrompt.size()), ""},
         {kWordPrompt, ""},
         {"\n", "simple-hash: read error: Resource temporarily unavailable\n"}},
        1};
}

class CutOutput : public testing::TestWithParam<std::tuple<Ending, bool>> {};

// A file-size limit makes the write that crosses it fail, at any byte we
// choose: every ending, cut at every byte, is reported and fails; with C's
// stdout line-buffered too, as at a terminal.
TEST_P(CutOutput, AtEveryByteIsReportedAndFails)
{
    const auto& [e, lineBuffered] = GetParam();
    std::string whole;
    for (const Step& s : e.steps)
        whole += s.out;

    for (size_t limit = 0; limit <= whole.size(); limit++) {
        SCOPED_TRACE("output cut at byte " + std::to_string(limit));
        std::string err;
        std::string written;
        int status = e.status;
        for (size_t i = 0; i < e.steps.size(); i++) {
            const Step& s = e.steps[i];
            if (written.size() + s.out.size() > limit) {
                if (i + 1 == e.steps.size())
                    err += s.err;
                err += kTooLarge;
                status = 1;
                break;
            }
            written += s.out;
            err += s.err;
        }

        Session run;
        run.input = e.input;
        run.in = e.in;
        run.outputLimit = limit;
        run.lineBuffered = lineBuffered;
        Outcome o = runProgram(run);
        EXPECT_TRUE(sameText(o.out, whole.substr(0, limit)));
        EXPECT_TRUE(sameText(o.err, err));
        EXPECT_EQ(o.status, status);
        if (HasFailure())
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, CutOutput,
    testing::Combine(testing::Values(answered(),
                                     Ending{"NoTableSize",
                                            "",
                                            Input::Text,
                                            {{kBanner + kSizePrompt, ""},
                                             {"\n", kNoSize}},
                                            1},
                                     readFailsMidWord()),
                     testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<Ending, bool>>& p) {
        return std::string(std::get<0>(p.param).name) +
               (std::get<1>(p.param) ? "LineBuffered" : "");
    });

class FailedWrite : public testing::TestWithParam<bool> {};

// One write(2) fails, and the writes after it work again: whichever it is,
// the run reports it and fails, and writes nothing after the check that
// sees it. Line-buffered, glibc drops a line whose write fails and tells
// only stdout's error flag, so the lines up to the next check still go out.
TEST_P(FailedWrite, AnyOneIsReportedAndFailsTheRun)
{
    if (programUsesAsan())
        GTEST_SKIP() << "AddressSanitizer makes write(2)s of its own at "
                        "start-up, and checks how they fail";
    // The run's writes, and whether a write check follows each: after every
    // prompt and after the closing newline.
    std::vector<std::pair<std::string, bool>> writes = {
        {kBanner + kSizePrompt, true},
        {opening(9).substr(kBanner.size() + kSizePrompt.size()), false},
        {kWordPrompt, true},
        {"character sum of cat is 312(before modulo)\n", false},
        {"Your word hashed to 2\n", false},
        {kWordPrompt, true},
        {"\n", true}};
    // C's stdout, line-buffered, writes each line as it ends; libstdc++
    // does not write through it.
    if (GetParam() && programUsesLibcxx()) {
        std::vector<std::pair<std::string, bool>> lines;
        for (const auto& [text, checked] : writes) {
            size_t from = 0;
            size_t end = 0;
            while ((end = text.find('\n', from)) != std::string::npos &&
                   end + 1 < text.size()) {
                lines.emplace_back(text.substr(from, end + 1 - from), false);
                from = end + 1;
            }
            lines.emplace_back(text.substr(from), checked);
        }
        writes = lines;
    }
    const std::string whole = opening(9) + turn("cat", 312, 2) + kEnd;
    size_t n = 1;
    for (;; n++) {
        SCOPED_TRACE("write " + std::to_string(n) + " fails");
        Session run;
        run.input = "10\ncat\n";
        run.lineBuffered = GetParam();
        run.failingWrite = static_cast<int>(n);
        Outcome o = runProgram(run);
        // Past the last write nothing fails.
        if (o.status == 0 && o.out == whole && o.err.empty())
            break;
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, "simple-hash: write error: Input/output error\n");
        ASSERT_LE(n, writes.size()) << "more writes than lines";
        std::string before, after;
        for (size_t i = 0; i + 1 < n; i++)
            before += writes[i].first;
        for (size_t i = n; i < writes.size() && !writes[i - 1].second; i++)
            after += writes[i].first;
        EXPECT_TRUE(o.out == before || o.out == before + after)
            << testing::PrintToString(o.out);
        if (HasFailure())
            break;
    }
    EXPECT_EQ(n, writes.size() + 1) << "fewer writes than lines";
}

INSTANTIATE_TEST_SUITE_P(Output, FailedWrite, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) {
                             return p.param ? "LineBuffered" : "AsIs";
                         });

// Input that arrives in pieces, each piece one read(2) of the program's,
// and what the run gives when every read works.
struct PiecesCase {
    const char* name;
    std::vector<std::string> pieces;
    std::string out;
    std::string err;
};

void PrintTo(const PiecesCase& c, std::ostream* os)
{
    *os << c.name;
}

class FailedRead : public testing::TestWithParam<PiecesCase> {};

// One read(2) of standard input fails, and the reads after it would work
// again: whichever it is, the run reports it and fails at once, after the
// answers and messages that came before it, with the prompt line closed.
TEST_P(FailedRead, AnyOneIsReportedAndFailsTheRun)
{
    if (programUsesAsan())
        GTEST_SKIP() << "AddressSanitizer makes read(2)s of its own at "
                        "start-up, and checks how they fail";
    const PiecesCase& c = GetParam();
    const std::string kEio = "simple-hash: read error: Input/output error\n";
    int reads = 0;
    for (int n = 1; n <= 64; n++) {
        SCOPED_TRACE("read " + std::to_string(n) + " fails");
        Session run;
        run.in = Input::Fed;
        run.pieces = c.pieces;
        run.failingRead = n;
        Outcome o = runProgram(run);
        // The loader's reads of the libraries come first; it reports those.
        if (o.status == 127 && reads == 0)
            continue;
        // Past the last read nothing fails.
        if (o.status == 0 && o.out == c.out && o.err == c.err)
            break;
        reads++;
        EXPECT_EQ(o.status, 1);
        ASSERT_TRUE(endsWith(o.err, kEio)) << o.err;
        std::string before = o.err.substr(0, o.err.size() - kEio.size());
        EXPECT_TRUE(sameText(before, c.err.substr(0, before.size())));
        ASSERT_TRUE(endsWith(o.out, "\n"));
        std::string answers = o.out.substr(0, o.out.size() - 1);
        EXPECT_TRUE(sameText(answers, c.out.substr(0, answers.size())));
        EXPECT_TRUE(endsWith(answers, kSizePrompt) ||
                    endsWith(answers, kWordPrompt))
            << "the run goes on after the failed read";
        if (HasFailure())
            break;
    }
    // A read for each piece and one for the end of input.
    EXPECT_GT(reads, static_cast<int>(c.pieces.size()))
        << "fewer reads than pieces";
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, FailedRead,
    testing::Values(
        PiecesCase{"SizeAcrossTwoReads",
                   {"12", "3\ncat\n"},
                   opening(122) + turn("cat", 312, 66) + kEnd,
                   ""},
        PiecesCase{"RefusedLineAcrossSeveralReads",
                   {"ab", "c d", "e\n10\n", "cat\n"},
                   kBanner + kSizePrompt + opening(9).substr(kBanner.size()) +
                       turn("cat", 312, 2) + kEnd,
                   kBadSize},
        PiecesCase{"ManyWords",
                   {"10\ncat act", " tac\nhel", "lo A\n"},
                   opening(9) + turn("cat", 312, 2) + turn("act", 312, 2) +
                       turn("tac", 312, 2) + turn("hello", 532, 2) +
                       turn("A", 65, 5) + kEnd,
                   ""}),
    [](const testing::TestParamInfo<PiecesCase>& p) {
        return std::string(p.param.name);
    });

// Past its file-size limit a program ends by SIGXFSZ, quietly, unless the
// signal is ignored; then the write fails and is reported.
TEST(CutFile, EndsBySigxfszOrReportsWhenItIsIgnored)
{
    for (bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "SIGXFSZ ignored" : "SIGXFSZ default");
        Session run;
        run.input = "10\ncat\n";
        run.outputLimit = 100;
        run.ignoreSigxfsz = ignored;
        Outcome o = runProgram(run);
        EXPECT_TRUE(sameText(o.out, opening(9).substr(0, 100)));
        if (ignored) {
            EXPECT_EQ(o.status, 1);
            EXPECT_EQ(o.err, kTooLarge);
        } else {
            EXPECT_EQ(o.signal, SIGXFSZ);
            EXPECT_EQ(o.err, "");
        }
    }
}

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
Outcome cutAfter(size_t keep, bool ignoreSigpipe)
{
    Session run;
    run.input = longRun().input;
    run.out = Output::Pipe;
    run.keep = keep;
    run.ignoreSigpipe = ignoreSigpipe;
    return runProgram(run);
}

class ClosedPipe : public testing::TestWithParam<size_t> {};

TEST_P(ClosedPipe, EndsQuietlyBySigpipeOrReportsWhenItIsIgnored)
{
    const std::string& whole = longRun().out;
    size_t keep = GetParam();
    for (bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE default");
        Outcome o = cutAfter(keep, ignored);
        EXPECT_TRUE(sameText(o.out, whole.substr(0, keep)))
            << "what arrived is a prefix";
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
        if (HasFailure())
            break;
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

// The long run's words without end: "10", then "cat dog" for as long as
// the program reads.
Session endlessWords()
{
    Session run;
    run.in = Input::Fed;
    run.pieces = {"10\n"};
    run.repeated = "cat dog\n";
    return run;
}

// The output fills up in the middle of a run while words keep coming: the
// program stops at the first write that fails, with all it wrote intact.
TEST(OutputFillsUp, EndlessInputStopsAtTheFirstFailedWrite)
{
    Session run = endlessWords();
    run.outputLimit = 100000;
    Outcome o = runProgram(run);
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(sameText(o.err, kTooLarge));
    EXPECT_TRUE(sameText(o.out, longRun().out.substr(0, run.outputLimit)));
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
    // Each pass either reads on to the next prompt or has failed the test.
    while (got.size() < expected.size() &&
           got == expected.substr(0, got.size()) && !HasFailure())
        got += readUntil(p.out, kWordPrompt);
    EXPECT_TRUE(sameText(got, expected));
    kill(p.pid, SIGTERM);
    EXPECT_EQ(readAll(p.out), "");
    Outcome o = waitProgram(p.pid);
    EXPECT_EQ(o.signal, SIGTERM);
    closePiped(p);
}

// The word as read and the copy myHash takes of it, while the word's
// buffer doubles as it grows: about three times the word, and a third copy
// would not fit in the address space this run is given.
TEST(HugeWord, GetsItsExactSumAndTheNextTurnWorks)
{
    // 17,000,000 bytes of 255: the sum 4335000000 needs 33 bits, and
    // 4335000000 - 4334 * 1000003 = 986998.
    const std::string word(17000000, '\xff');
    Session run;
    run.input = "1000003\n" + word + "\ncat\n";
    run.outputLimit = rlim_t{40} << 20;
    if (!programUsesAsan())
        run.memoryLimit = kHugeWordMemory;
    Outcome o = runProgram(run);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_TRUE(sameText(o.out, opening(1000002) +
                                    turn(word, 4335000000, 986998) +
                                    turn("cat", 312, 312) + kEnd));
}

class OutOfMemory : public testing::TestWithParam<bool> {};

// A word that never ends, under a limit of 64 MiB of address space; with
// the last newline cut off as well, when the parameter says so.
TEST_P(OutOfMemory, IsReportedAfterEveryEarlierAnswer)
{
    if (programUsesAsan())
        GTEST_SKIP() << "AddressSanitizer needs far more address space than "
                        "the limit this test sets";
    const bool cut = GetParam();
    std::string whole = opening(9) + turn("cat", 312, 2) + kEnd;
    Session run;
    run.in = Input::Fed;
    run.pieces = {"10\ncat\n"};
    run.repeated = std::string(65536, 'a');
    run.memoryLimit = rlim_t{64} << 20;
    if (cut)
        run.outputLimit = whole.size() - 1;
    Outcome o = runProgram(run);
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(sameText(o.err, "simple-hash: out of memory\n" +
                                    (cut ? kTooLarge : "")));
    if (cut)
        whole.pop_back();
    EXPECT_TRUE(sameText(o.out, whole));
}

INSTANTIATE_TEST_SUITE_P(LastNewline, OutOfMemory, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& p) {
                             return p.param ? "Cut" : "Written";
                         });

// Address-space limits from below what the loader needs to well above it,
// in steps of 16 KiB, for words of 16, 200 and 100,000 bytes, which need
// the heap: wherever memory runs out, start-up included, the run either
// answers every word or ends, after the answers it gave, with the message
// and the prompt line closed; never by a signal.
TEST(OutOfMemory, AtAnyLimitNeverAborts)
{
    if (programUsesAsan())
        GTEST_SKIP() << "AddressSanitizer needs far more address space than "
                        "these limits";
    const std::string w16(16, 'a'), w200(200, 'b'), w100k(100000, 'c');
    const std::string whole = opening(9) + turn(w16, 16 * 97, 2) +
                              turn(w200, 200 * 98, 0) +
                              turn(w100k, 100000 * 99, 0) + kEnd;
    int answered = 0, refused = 0;
    for (rlim_t limit = rlim_t{4} << 20; limit <= rlim_t{10} << 20;
         limit += rlim_t{16} << 10) {
        SCOPED_TRACE("address space limited to " + std::to_string(limit));
        Session run;
        run.input = "10\n" + w16 + " " + w200 + "\n" + w100k + "\n";
        run.memoryLimit = limit;
        Outcome o = runProgram(run);
        EXPECT_EQ(o.signal, 0);
        if (o.status == 0) {
            EXPECT_TRUE(sameText(o.out, whole));
            answered++;
        } else if (o.status == 1) {
            EXPECT_TRUE(sameText(o.err, "simple-hash: out of memory\n"));
            // Nothing at all when the streams could not be set up;
            // otherwise what was answered, then the line's end.
            if (!o.out.empty()) {
                EXPECT_EQ(o.out.back(), '\n');
                std::string answers = o.out.substr(0, o.out.size() - 1);
                EXPECT_TRUE(sameText(answers, whole.substr(0, answers.size())));
            }
            refused++;
        } else {
            EXPECT_EQ(o.status, 127) << "only the loader may fail otherwise";
        }
        if (HasFailure())
            break;
    }
    EXPECT_GT(answered, 0) << "no limit was high enough to run at all";
    EXPECT_GT(refused, 0) << "no limit was low enough to run out of memory";
}

// A message that cannot be written fails the run, yet the dialogue goes on
// and every later message is still tried. Standard error starts as a full
// non-blocking pipe, so the first message is lost; once the pipe has been
// emptied the second one arrives.
TEST(LostMessage, FailsTheRunAndLaterMessagesAreStillTried)
{
    int in[2], out[2], err[2];
    ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(err, O_CLOEXEC | O_NONBLOCK), 0);
    const std::string filler(4096, '.');
    for (size_t chunk : {filler.size(), size_t{1}})
        while (write(err[1], filler.data(), chunk) > 0) {
        }
    pid_t pid = startProgram({in[0], out[1], err[1]});
    close(in[0]);
    close(out[1]);
    close(err[1]);

    writeAll(in[1], "abc\n");
    EXPECT_EQ(readUntil(out[0], kSizePrompt + kSizePrompt),
              kBanner + kSizePrompt + kSizePrompt);
    std::string lost;
    char buf[4096];
    ssize_t n;
    while ((n = read(err[0], buf, sizeof buf)) > 0)
        lost.append(buf, static_cast<size_t>(n));
    EXPECT_EQ(lost.find_first_not_of('.'), std::string::npos)
        << "the first message was written after all";

    writeAll(in[1], "0\n");
    EXPECT_EQ(readUntil(out[0], kSizePrompt), kSizePrompt);
    EXPECT_TRUE(sameText(readUntil(err[0], kBadSize), kBadSize));

    writeAll(in[1], "10\ncat\n");
    close(in[1]);
    EXPECT_TRUE(
        sameText(readAll(out[0]),
                 opening(9).substr(kBanner.size() + kSizePrompt.size()) +
                     turn("cat", 312, 2) + kEnd));
    EXPECT_EQ(waitProgram(pid).status, 1);
    close(out[0]);
    close(err[0]);
}

// Standard error full or closed: the answers are all given, and the run
// fails only if it had something to say there.
TEST(LostMessage, StandardErrorFullOrClosed)
{
    const std::string answers = turn("cat", 312, 2) + kEnd;
    for (Output err : {Output::Full, Output::Closed}) {
        SCOPED_TRACE(err == Output::Full ? "2>/dev/full" : "2>&-");
        Session refused;
        refused.input = "abc\n0\n10\ncat\n";
        refused.err = err;
        Outcome o = runProgram(refused);
        EXPECT_TRUE(sameText(o.out, kBanner + kSizePrompt + kSizePrompt +
                                        opening(9).substr(kBanner.size()) +
                                        answers));
        EXPECT_EQ(o.status, 1);

        Session quiet;
        quiet.input = "10\ncat\n";
        quiet.err = err;
        o = runProgram(quiet);
        EXPECT_TRUE(sameText(o.out, opening(9) + answers));
        EXPECT_EQ(o.status, 0);
    }
}

} // namespace
