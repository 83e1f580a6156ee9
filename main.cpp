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

// The dialogue's own helpers, defined after main so that it reads first.
static int askSize();
static int noSize(const char* what = nullptr, const char* why = nullptr);
static void dropRefusedLine();
static bool writeFailed();
static bool readFailed();
static const char* whyReadFailed();
static int endRun(const char* what = nullptr, const char* why = nullptr);
static void warn(const char* what, const char* why = nullptr);
[[noreturn]] static void outOfMemory();
[[noreturn]] static void outOfMemoryAtStart();

int main()
{
    // Running out of memory is reported by the new-handler: a bad_alloc
    // inside >> would only mark the stream bad, as if the read had failed.
    std::set_new_handler(outOfMemoryAtStart);
    // Not kept in step with C's stdio, std::cin may read in blocks, not
    // byte by byte.
    std::ios::sync_with_stdio(false);
    std::set_new_handler(outOfMemory);
    // Every prompt flushes itself before its read.
    std::cin.tie(nullptr);

    std::string myWord;

    std::cout << "Hash Function - Simple (Practice - solved)\n";
    const int M = askSize();
    // A run without a size has failed, and askSize has said why.
    if (M == 0)
        return EXIT_FAILURE;
    std::cout << "Your hash function will create bucket IDs from zero to "
              << M - 1 << '\n'
              << std::flush;

    for (;;) {
        std::cout << "\nEnter a word (string) to insert: " << std::flush;
        // This check covers the lines written since the last one too.
        if (writeFailed())
            return endRun();

        std::cin >> myWord;
        // Part of a word, cut short by a failed read, is not hashed.
        if (readFailed())
            return endRun("read error", whyReadFailed());
        if (!std::cin)
            return endRun();

        int id = myHash(myWord, M);
        std::cout << "Your word hashed to " << id << '\n' << std::flush;
    }
}

// Asks for the table size until one is given that a table can have, or
// the run ends without one.
static int askSize()
{
    for (;;) {
        std::cout << "Enter an INTEGER SIZE for your hash table: "
                  << std::flush;
        if (writeFailed())
            return noSize();

        int M = 0;
        std::cin >> std::ws;
        bool none = std::cin.eof();
        std::cin >> M;
        if (readFailed())
            return noSize("read error", whyReadFailed());
        if (none)
            return noSize("no table size given");
        if (std::cin && M >= 1)
            return M;

        dropRefusedLine();
        if (readFailed())
            return noSize("read error", whyReadFailed());
        warn("the table size must be a whole number from 1 to 2147483647");
        // At a terminal Ctrl-D ends only the line being typed: ask again,
        // with the end of input forgotten by std::cin and by C's stdin.
        std::cin.clear();
        std::clearerr(stdin);
    }
}

// Ends a run that has no table size, saying why; 0 stands for the size.
static int noSize(const char* what, const char* why)
{
    endRun(what, why);
    return 0;
}

// A refused size takes the rest of its line with it, and is reported once
// that line is complete; but a number that ran into the end of the input
// must not wait for more.
static void dropRefusedLine()
{
    if (std::cin.eof())
        return;
    std::cin.clear();
    std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

// libc++ writes std::cout through C's stdout, so a failed write may show
// only in stdout's error flag.
static bool writeFailed()
{
    return !std::cout || std::ferror(stdout) != 0;
}

// libc++ reads std::cin through C's stdin, where a failed read may look
// like the end of input but for stdin's error flag.
static bool readFailed()
{
    return std::cin.bad() || std::ferror(stdin) != 0;
}

// Asked right after the failed read, so errno is its; but no read fails
// with ERANGE, which libc++ leaves there for a number out of range.
static const char* whyReadFailed()
{
    return errno != ERANGE ? std::strerror(errno) : nullptr;
}

// Every run ends here, but for running out of memory at start-up: the
// prompt line closed while output still works, so that a terminal is left
// on a fresh line, then the reason and any failed write. A lost message
// fails the run too.
static int endRun(const char* what, const char* why)
{
    if (!writeFailed())
        std::cout << '\n' << std::flush;
    // Kept from warn's fprintf, which may change it.
    int error = errno;
    if (what != nullptr)
        warn(what, why);
    if (writeFailed())
        warn("write error", std::strerror(error));
    if (what != nullptr || writeFailed() || std::ferror(stderr) != 0)
        return EXIT_FAILURE;
    return EXIT_SUCCESS;
}

// "simple-hash: what: why", the one way this program reports. C's stderr
// sends each message in one write without allocating, and its error flag
// keeps a lost one for endRun.
static void warn(const char* what, const char* why)
{
    std::fprintf(stderr, "simple-hash: %s%s%s\n", what,
                 why != nullptr ? ": " : "", why != nullptr ? why : "");
}

// operator new calls this when memory has run out. What was written has
// been flushed, so nothing is left to do but end the run at once.
[[noreturn]] static void outOfMemory()
{
    std::_Exit(endRun("out of memory"));
}

// Until std::ios::sync_with_stdio has given the streams their new
// buffers, the streams must not be used; nothing has been written yet.
[[noreturn]] static void outOfMemoryAtStart()
{
    warn("out of memory");
    std::_Exit(EXIT_FAILURE);
}
