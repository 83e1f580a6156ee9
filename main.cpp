// simple-hash - show how a hash table picks a bucket for a word
//
// The user gives the size of a hash table; for every word typed after it the
// program shows the word's character sum and the bucket ID that sum gives.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <new>
#include <string>

// The hash functions, which tests call directly too.
int myHash(std::string s, int M);
int myHash2(std::string s, int M);

// The bucket of a word: its character sum modulo the table size.
// Writes a trace line showing the sum before the modulo is taken.
int myHash(std::string s, int M)
{
    // Bytes count as unsigned (é in UTF-8 is 195 + 169), so no sum is
    // negative; 64 bits hold the sum of any word that fits in memory.
    long long sum = 0;
    for (char c : s)
        sum += static_cast<unsigned char>(c);

    std::cout << "character sum of " << s << " is " << sum
              << "(before modulo)\n"
              << std::flush;
    return static_cast<int>(sum % M);
}

// The dialogue never calls this one: a copy of the program that calls it
// instead compares it with myHash. Squaring (sum + 3)² = sum² + 6·sum + 9
// moves nearby sums apart, yet words with the same sum still share a
// bucket, and a square leaves only some remainders: with 10 buckets only
// 0, 1, 4, 5, 6 and 9.
int myHash2(std::string s, int M)
{
    long long sum = 0;
    for (char c : s)
        sum += static_cast<unsigned char>(c);

    // Reduced first, the square stays below M², where the square of a long
    // word's sum would overflow even 64 bits.
    long long r = (sum + 3) % M;
    return static_cast<int>(r * r % M);
}

static bool myWriteFailed();
static bool myReadFailed();
static const char* myWhyReadFailed();
static int myEnd(const char* what = nullptr, const char* why = nullptr);
static void myWarn(const char* what, const char* why = nullptr);
[[noreturn]] static void myOutOfMemory();
[[noreturn]] static void myOutOfMemoryAtStart();

int main()
{
    // Running out of memory is reported by the new-handler: a bad_alloc
    // inside >> would only mark the stream bad, as if the read had failed.
    std::set_new_handler(myOutOfMemoryAtStart);
    // Apart from C's stdio, std::cin may read in blocks, not byte by byte.
    std::ios::sync_with_stdio(false);
    std::set_new_handler(myOutOfMemory);
    // Every prompt flushes itself before its read.
    std::cin.tie(nullptr);

    std::string myWord;
    int M = 0;

    std::cout << "Hash Function - Simple (Practice - solved)\n";
    for (;;) {
        std::cout << "Enter an INTEGER SIZE for your hash table: "
                  << std::flush;
        if (myWriteFailed())
            return myEnd();

        std::cin >> std::ws;
        bool none = std::cin.eof();
        std::cin >> M;
        if (myReadFailed())
            return myEnd("read error", myWhyReadFailed());
        if (none)
            return myEnd("no table size given");
        if (std::cin && M >= 1)
            break;

        // A refused size takes the rest of its line with it, and is reported
        // once that line is complete; a number that ran into the end of
        // input must not wait for more.
        if (!std::cin.eof()) {
            std::cin.clear();
            std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        }
        if (myReadFailed())
            return myEnd("read error", myWhyReadFailed());
        myWarn("the table size must be a whole number from 1 to 2147483647");
        // At a terminal Ctrl-D ends only the line being typed: ask again,
        // with the end of input forgotten by std::cin and by C's stdin.
        std::cin.clear();
        std::clearerr(stdin);
    }

    std::cout << "Your hash function will create bucket IDs from zero to "
              << M - 1 << std::endl;

    for (;;) {
        std::cout << "\nEnter a word (string) to insert: " << std::flush;
        // This check covers the lines written since the last one too.
        if (myWriteFailed())
            return myEnd();

        std::cin >> myWord;
        // Part of a word, cut short by a failed read, is not hashed.
        if (myReadFailed())
            return myEnd("read error", myWhyReadFailed());
        if (!std::cin)
            return myEnd();

        int id = myHash(myWord, M);
        std::cout << "Your word hashed to " << id << std::endl;
    }
}

// A failed write may show only in C's stdout, which libc++ writes through.
static bool myWriteFailed()
{
    return !std::cout || std::ferror(stdout) != 0;
}

// A failed read may show only in C's stdin, which libc++ reads through,
// and where it looks like the end of input but for the error flag.
static bool myReadFailed()
{
    return std::cin.bad() || std::ferror(stdin) != 0;
}

// Asked right after the failed read, so errno is its; but no read fails
// with ERANGE, which libc++ leaves there for a number out of range.
static const char* myWhyReadFailed()
{
    return errno != ERANGE ? std::strerror(errno) : nullptr;
}

// Every run ends here, but for running out of memory at start-up: the
// prompt line closed while output still works, so that a terminal is left
// on a fresh line, then the reason and any failed write. A lost message
// fails the run too.
static int myEnd(const char* what, const char* why)
{
    if (!myWriteFailed())
        std::cout << std::endl;
    // Kept from myWarn's fprintf, which may change it.
    int error = errno;
    if (what != nullptr)
        myWarn(what, why);
    if (myWriteFailed())
        myWarn("write error", std::strerror(error));
    if (what != nullptr || myWriteFailed() || std::ferror(stderr) != 0)
        return EXIT_FAILURE;
    return EXIT_SUCCESS;
}

// "simple-hash: what: why", the one way this program reports. C's stderr
// sends each message in one write without allocating, and its error flag
// keeps a lost one for myEnd.
static void myWarn(const char* what, const char* why)
{
    std::fprintf(stderr, "simple-hash: %s%s%s\n", what,
                 why != nullptr ? ": " : "", why != nullptr ? why : "");
}

// operator new calls these when memory has run out. What was written has
// been flushed, so nothing is left to do but end the run.
[[noreturn]] static void myOutOfMemory()
{
    std::_Exit(myEnd("out of memory"));
}

// While the streams' buffers are being replaced, half made they must not
// be touched; nothing has been written yet.
[[noreturn]] static void myOutOfMemoryAtStart()
{
    myWarn("out of memory");
    std::_Exit(EXIT_FAILURE);
}
