// The two hash functions, called directly.

#include <gtest/gtest.h>

#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>

// As the program declares them: these pin the signatures, the word taken
// by value, since any other would no longer link.
int myHash(std::string s, int M);
int myHash2(std::string s, int M);

namespace {

struct HashCase {
    std::string s;
    int M;
    long long sum;
    int id;
};

// Names the case in test listings: long words by their length, other bytes
// than printable ASCII as \xHH, so that every name stays on one line.
void PrintTo(const HashCase& c, std::ostream* os)
{
    if (c.s.size() > 16) {
        *os << c.s.size() << " bytes";
    } else {
        *os << '"';
        for (char ch : c.s) {
            auto b = static_cast<unsigned char>(ch);
            if (b >= 0x20 && b < 0x7f)
                *os << b;
            else
                *os << "\\x" << std::hex << std::uppercase << std::setw(2)
                    << std::setfill('0') << int{b} << std::dec
                    << std::nouppercase;
        }
        *os << '"';
    }
    *os << ", M = " << c.M;
}

// Calls myHash with standard output caught, so its trace line can be read.
int hashCaught(const std::string& s, int M, std::string& trace)
{
    std::ostringstream out;
    std::streambuf* saved = std::cout.rdbuf(out.rdbuf());
    int id = myHash(s, M);
    std::cout.rdbuf(saved);
    trace = out.str();
    return id;
}

class MyHash : public testing::TestWithParam<HashCase> {};

TEST_P(MyHash, TracesTheSumAndReturnsItModuloM)
{
    const HashCase& c = GetParam();
    std::string trace;
    EXPECT_EQ(hashCaught(c.s, c.M, trace), c.id);
    EXPECT_EQ(trace, "character sum of " + c.s + " is " +
                         std::to_string(c.sum) + "(before modulo)\n");
}

INSTANTIATE_TEST_SUITE_P(
    Words, MyHash,
    testing::Values(HashCase{"cat", 10, 312, 2}, HashCase{"act", 10, 312, 2},
                    HashCase{"tac", 10, 312, 2}, HashCase{"Cat", 10, 280, 0},
                    HashCase{"hello", 7, 532, 0}, HashCase{"hello", 10, 532, 2},
                    HashCase{"A", 10, 65, 5}, HashCase{"hello", 1, 532, 0},
                    // An empty word leaves two blanks in a row in the trace.
                    HashCase{"", 10, 0, 0}, HashCase{"", 1, 0, 0},
                    // Bytes above 127 count with their unsigned value.
                    HashCase{"\xc3\xa9", 10, 364, 4},
                    HashCase{"\xff", 256, 255, 255},
                    HashCase{std::string("a\0b", 3), 10, 195, 5},
                    HashCase{"A", 2147483647, 65, 65}));

TEST(MyHash, SumBeyond32BitsIsExact)
{
    // 2^25 bytes of 255: the sum 8556380160 needs 34 bits.
    std::string trace;
    EXPECT_EQ(hashCaught(std::string(1 << 25, '\xff'), 1000003, trace), 354492);
    const std::string tail = " is 8556380160(before modulo)\n";
    ASSERT_GT(trace.size(), tail.size());
    EXPECT_EQ(trace.substr(trace.size() - tail.size()), tail);
}

struct Hash2Case {
    std::string s;
    int M;
    int id;
};

void PrintTo(const Hash2Case& c, std::ostream* os)
{
    PrintTo(HashCase{c.s, c.M, 0, c.id}, os);
}

class MyHash2 : public testing::TestWithParam<Hash2Case> {};

TEST_P(MyHash2, ReturnsTheSquareOfSumPlusThreeModuloM)
{
    const Hash2Case& c = GetParam();
    std::ostringstream out;
    std::streambuf* saved = std::cout.rdbuf(out.rdbuf());
    int id = myHash2(c.s, c.M);
    std::cout.rdbuf(saved);
    EXPECT_EQ(id, c.id);
    EXPECT_EQ(out.str(), "") << "myHash2 writes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Words, MyHash2,
    testing::Values(Hash2Case{"cat", 10, 5},   // 315² = 99225
                    Hash2Case{"dog", 10, 9},   // 317² = 100489
                    Hash2Case{"hello", 10, 5}, // 535² = 286225
                    Hash2Case{"A", 10, 4},     // 68² = 4624
                    Hash2Case{"", 10, 9}, Hash2Case{"", 4, 1},
                    Hash2Case{"cat", 1, 0},
                    Hash2Case{"\xc3\xa9", 1000, 689}, // 367² = 134689
                    // 380 letters z: 46363² = 2149527769 leaves 32 bits.
                    Hash2Case{std::string(380, 'z'), 1000003, 521322}));

// Built here rather than in the table, which every test process would
// build whether it runs this case or not.
TEST(MyHash2, SumOf34BitsIsSquaredWithoutOverflow)
{
    // 2^25 bytes of 255 sum to 8556380160, whose square would leave 64 bits.
    EXPECT_EQ(myHash2(std::string(1 << 25, '\xff'), 2147483647), 1678245936);
}

} // namespace
