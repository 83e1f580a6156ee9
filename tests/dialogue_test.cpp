// The whole dialogue, end to end: input in; output, errors and status out.

#include "dialogue.hpp"
#include "process.hpp"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {

struct DialogueCase {
    const char* name;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

void PrintTo(const DialogueCase& c, std::ostream* os)
{
    *os << c.name;
}

class Dialogue : public testing::TestWithParam<DialogueCase> {};

TEST_P(Dialogue, AnswersAsExpected)
{
    const DialogueCase& c = GetParam();
    Outcome o = runProgram(c.input);
    EXPECT_TRUE(sameText(o.out, c.out));
    EXPECT_TRUE(sameText(o.err, c.err));
    EXPECT_EQ(o.status, c.status);
}

const std::string cat = turn("cat", 312, 2);

INSTANTIATE_TEST_SUITE_P(
    Cases, Dialogue,
    testing::Values(
        DialogueCase{"OneWord", "10\ncat\n", opening(9) + cat + kEnd, "", 0},
        DialogueCase{"SeveralWordsOnOneLine", "10\ncat act tac\n",
                     opening(9) + cat + turn("act", 312, 2) +
                         turn("tac", 312, 2) + kEnd,
                     "", 0},
        DialogueCase{"SizeAndWordOnOneLine", "10 cat\n",
                     opening(9) + cat + kEnd, "", 0},
        DialogueCase{"DigitsThenLetters", "12abc\n",
                     opening(11) + turn("abc", 294, 6) + kEnd, "", 0},
        // The size is a whole decimal number: what follows its digits is
        // the first word, and a leading zero makes no other base.
        DialogueCase{"SizeWithAFraction", "10.5\n",
                     opening(9) + turn(".5", 99, 9) + kEnd, "", 0},
        DialogueCase{"SizeWithAnExponent", "1e3\n",
                     opening(0) + turn("e3", 152, 0) + kEnd, "", 0},
        DialogueCase{"SizeWithALeadingZero", "010\ncat\n",
                     opening(9) + cat + kEnd, "", 0},
        DialogueCase{"PlusSignAndCase", "+10\nCat cat\n",
                     opening(9) + turn("Cat", 280, 0) + cat + kEnd, "", 0},
        DialogueCase{"BlankLinesAndLeadingBlanks", "7\n\n   \n\t hello\n\n",
                     opening(6) + turn("hello", 532, 0) + kEnd, "", 0},
        DialogueCase{"SizeOne", "1\nhello A\n",
                     opening(0) + turn("hello", 532, 0) + turn("A", 65, 0) +
                         kEnd,
                     "", 0},
        DialogueCase{"LargestSize", "2147483647\nA\n",
                     opening(2147483646) + turn("A", 65, 65) + kEnd, "", 0},
        DialogueCase{"EveryWhitespaceKindSeparatesWords",
                     "10\ncat\tact\rtac\vdog\fgod hello\n",
                     opening(9) + cat + turn("act", 312, 2) +
                         turn("tac", 312, 2) + turn("dog", 314, 4) +
                         turn("god", 314, 4) + turn("hello", 532, 2) + kEnd,
                     "", 0},
        // Every byte but whitespace is part of a word and comes back as it
        // was, counted from 0 to 255.
        DialogueCase{"BytesAbove127", "10\n\xc3\xa9 \xff\xfe \x80\n",
                     opening(9) + turn("\xc3\xa9", 364, 4) +
                         turn("\xff\xfe", 509, 9) + turn("\x80", 128, 8) + kEnd,
                     "", 0},
        DialogueCase{"NulByte", std::string("10\na\0b\n", 7),
                     opening(9) + turn(std::string("a\0b", 3), 195, 5) + kEnd,
                     "", 0},
        DialogueCase{"LastWordWithoutNewline", "10\ncat",
                     opening(9) + cat + kEnd, "", 0},
        DialogueCase{"EndBeforeAnyWord", "10\n", opening(9) + kEnd, "", 0},
        DialogueCase{"EndRightAfterTheSize", "10", opening(9) + kEnd, "", 0},
        DialogueCase{
            "BadSizesAreAskedAgain",
            "abc\n0\n-5\n2147483648\n+\n- 3\n10\ncat\n",
            kBanner + kSizePrompt + kSizePrompt + kSizePrompt + kSizePrompt +
                kSizePrompt + kSizePrompt + opening(9).substr(kBanner.size()) +
                cat + kEnd,
            kBadSize + kBadSize + kBadSize + kBadSize + kBadSize + kBadSize, 0},
        DialogueCase{"BadSizeDiscardsItsLine", "0 cat\n10\ndog\n",
                     kBanner + kSizePrompt + opening(9).substr(kBanner.size()) +
                         turn("dog", 314, 4) + kEnd,
                     kBadSize, 0},
        DialogueCase{"LongBadLineIsDroppedWhole",
                     "abc" + std::string(70000, 'x') + " 5\n10\ncat\n",
                     kBanner + kSizePrompt + opening(9).substr(kBanner.size()) +
                         cat + kEnd,
                     kBadSize, 0},
        DialogueCase{"NoInput", "", kBanner + kSizePrompt + "\n", kNoSize, 1},
        DialogueCase{"OnlyWhitespace", " \n\t\n", kBanner + kSizePrompt + "\n",
                     kNoSize, 1},
        DialogueCase{"LettersThenEnd", "abc",
                     kBanner + kSizePrompt + kSizePrompt + "\n",
                     kBadSize + kNoSize, 1},
        DialogueCase{"LoneSignThenEnd", "+",
                     kBanner + kSizePrompt + kSizePrompt + "\n",
                     kBadSize + kNoSize, 1},
        DialogueCase{"OverlongNumberThenEnd", "99999999999999999999",
                     kBanner + kSizePrompt + kSizePrompt + "\n",
                     kBadSize + kNoSize, 1},
        DialogueCase{"NegativeThenEnd", "-7\n",
                     kBanner + kSizePrompt + kSizePrompt + "\n",
                     kBadSize + kNoSize, 1}),
    [](const testing::TestParamInfo<DialogueCase>& p) {
        return std::string(p.param.name);
    });

TEST(Dialogue, IgnoresTheCommandLine)
{
    Session run;
    run.input = "10\ncat\n";
    run.args = {"--help", "-v", "5"};
    Outcome o = runProgram(run);
    EXPECT_TRUE(sameText(o.out, opening(9) + cat + kEnd));
    EXPECT_TRUE(sameText(o.err, ""));
    EXPECT_EQ(o.status, 0);
}

struct BrokenStreamCase {
    const char* name;
    std::string input;
    Input in;
    Output out;
    std::string outText;
    std::string err;
};

void PrintTo(const BrokenStreamCase& c, std::ostream* os)
{
    *os << c.name;
}

class BrokenStream : public testing::TestWithParam<BrokenStreamCase> {};

TEST_P(BrokenStream, IsReportedWithTheSystemsReason)
{
    const BrokenStreamCase& c = GetParam();
    Session run;
    run.input = c.input;
    run.in = c.in;
    run.out = c.out;
    Outcome o = runProgram(run);
    EXPECT_TRUE(sameText(o.out, c.outText));
    EXPECT_TRUE(sameText(o.err, c.err));
    EXPECT_EQ(o.status, 1);
}

const std::string kEagain =
    "simple-hash: read error: Resource temporarily unavailable\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenStream,
    testing::Values(
        BrokenStreamCase{"InputClosed", "", Input::Closed, Output::Captured,
                         kBanner + kSizePrompt + "\n",
                         "simple-hash: read error: Bad file descriptor\n"},
        BrokenStreamCase{"InputIsADirectory", "", Input::Directory,
                         Output::Captured, kBanner + kSizePrompt + "\n",
                         "simple-hash: read error: Is a directory\n"},
        // A read that fails after the dialogue has started is no end of
        // input, and the part of a word or number read before it is no
        // word or number.
        BrokenStreamCase{"InputFailsAfterAWord", "10\ncat\n", Input::FailsAfter,
                         Output::Captured, opening(9) + cat + kEnd, kEagain},
        BrokenStreamCase{"InputFailsInTheMiddleOfAWord", "10\ncat",
                         Input::FailsAfter, Output::Captured, opening(9) + kEnd,
                         kEagain},
        BrokenStreamCase{"InputFailsInTheMiddleOfTheSize", "12",
                         Input::FailsAfter, Output::Captured,
                         kBanner + kSizePrompt + "\n", kEagain},
        // The refused line never ends, so it is never reported as refused.
        BrokenStreamCase{"InputFailsWhileABadLineIsDropped", "abc",
                         Input::FailsAfter, Output::Captured,
                         kBanner + kSizePrompt + "\n", kEagain},
        BrokenStreamCase{"OutputFull", "10\ncat\n", Input::Text, Output::Full,
                         "",
                         "simple-hash: write error: No space left on device\n"},
        BrokenStreamCase{"OutputClosed", "10\ncat\n", Input::Text,
                         Output::Closed, "",
                         "simple-hash: write error: Bad file descriptor\n"}),
    [](const testing::TestParamInfo<BrokenStreamCase>& p) {
        return std::string(p.param.name);
    });

// libc++'s number parser leaves ERANGE in errno for an overlong number, so
// a read that fails right after one must not be blamed on it: the message
// gives the read's own reason, or, on libc++, which keeps none, no reason.
TEST(BrokenStream, ReadFailingAfterAnOverlongNumberKeepsItsReason)
{
    Session run;
    run.input = "99999999999999999999";
    run.in = Input::FailsAfter;
    Outcome o = runProgram(run);
    EXPECT_TRUE(sameText(o.out, kBanner + kSizePrompt + "\n"));
    EXPECT_EQ(o.err,
              programUsesLibcxx() ? "simple-hash: read error\n" : kEagain);
    EXPECT_EQ(o.status, 1);
}

// Every write(2) into a packet socket arrives as a packet of its own, so
// the packets show how the program cut its output into writes.
std::vector<std::string> packetsOf(int fd)
{
    std::vector<std::string> packets;
    char buf[65536];
    ssize_t n;
    while ((n = recv(fd, buf, sizeof buf, MSG_DONTWAIT)) > 0)
        packets.emplace_back(buf, static_cast<size_t>(n));
    return packets;
}

using Packets = std::vector<std::string>;

// The lines are written one by one, each as soon as it is complete, and a
// message is never torn into pieces that another program's output could
// come between.
TEST(Writes, EachPromptLineAndMessageLeavesInOneWrite)
{
    int out[2], err[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, out), 0);
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, err), 0);
    int in = fileWith("0\n-1\n10\ncat dog\n");
    pid_t pid = startProgram({in, out[1], err[1]});
    close(out[1]);
    close(err[1]);
    Outcome o = waitProgram(pid);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(
        packetsOf(out[0]),
        (Packets{kBanner + kSizePrompt, kSizePrompt, kSizePrompt,
                 "Your hash function will create bucket IDs from zero "
                 "to 9\n",
                 kWordPrompt, "character sum of cat is 312(before modulo)\n",
                 "Your word hashed to 2\n", kWordPrompt,
                 "character sum of dog is 314(before modulo)\n",
                 "Your word hashed to 4\n", kWordPrompt, "\n"}));
    EXPECT_EQ(packetsOf(err[0]), (Packets{kBadSize, kBadSize}));
    close(in);
    close(out[0]);
    close(err[0]);
}

} // namespace
