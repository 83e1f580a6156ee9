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
    // Bytes count as unsigned (é in UTF-8 is 195 + 169) so no sum is ever
    // negative, and 64 bits hold the sum of any word that fits in memory.
    long long sum = 0;
    for (char c : s)
        sum += static_cast<unsigned char>(c);

    std::cout << "character sum of " << s << " is " << sum
              << "(before modulo)\n"
              << std::flush;
    return static_cast<int>(sum % M);
}

// The dialogue never calls this one: it is here to be compared with myHash,
// by a copy of the program that calls it instead. It squares the sum plus
// three, (sum + 3)² = sum² + 6·sum + 9, before the modulo. Nearby sums land
// far apart, yet words with the same sum still share a bucket, and a square
// leaves only some remainders: with 10 buckets only 0, 1, 4, 5, 6 and 9.
int myHash2(std::string s, int M)
{
    long long sum = 0;
    for (char c : s)
        sum += static_cast<unsigned char>(c);

    // Reducing before squaring keeps the square below M², well inside
    // 64 bits, where squaring the sum itself would overflow for long words.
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
    // Running out of memory is reported from operator new: a bad_alloc
    // thrown inside std::cin >> would only mark the stream bad, and the run
    // would end in "read error: Cannot allocate memory".
    std::set_new_handler(myOutOfMemoryAtStart);
    // Synchronised with stdio, libstdc++ takes std::cin a byte at a time,
    // a C call for each; apart, it scans its own buffer of 8191 bytes, and
    // reads a long word four times as fast.
    std::ios::sync_with_stdio(false);
    std::set_new_handler(myOutOfMemory);
    // Every read follows its prompt's own flush; tied, std::cin would flush
    // std::cout once more before each read.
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
        if (myReadFailed())
            return myEnd("read error", myWhyReadFailed());
        if (std::cin.eof())
            return myEnd("no table size given");

        std::cin >> M;
        if (myReadFailed())
            return myEnd("read error", myWhyReadFailed());
        if (std::cin && M >= 1)
            break;

        // A refused size takes the rest of its line with it and is reported
        // once that line is complete: at a terminal, all that is typed
        // before Enter belongs to it. libstdc++'s buffer forgets the end of
        // input, so a number that ran into it must not wait for more.
        if (!std::cin.eof()) {
            std::cin.clear();
            std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        }
        if (myReadFailed())
            return myEnd("read error", myWhyReadFailed());
        myWarn("the table size must be a whole number from 1 to 2147483647");
        // At a terminal Ctrl-D ends only the line being typed: ask again,
        // with the end of input forgotten by std::cin and by C's stdin,
        // which keeps it until clearerr.
        std::cin.clear();
        std::clearerr(stdin);
    }

    std::cout << "Your hash function will create bucket IDs from zero to "
              << M - 1 << std::endl;

    for (;;) {
        std::cout << "\nEnter a word (string) to insert: " << std::flush;
        // This check covers the lines written since the last one too: the
        // writes after a failed one fail the same way or leave errno alone.
        if (myWriteFailed())
            return myEnd();

        std::cin >> myWord;
        // Part of a word, cut short by a failed read, is not the word.
        if (myReadFailed())
            return myEnd("read error", myWhyReadFailed());
        if (!std::cin)
            return myEnd();

        int id = myHash(myWord, M);
        std::cout << "Your word hashed to " << id << std::endl;
    }
}

// libc++ writes std::cout through C's stdout. At a terminal stdout is
// line-buffered, and glibc then reports a line as written even when its
// write(2) failed: only stdout's error flag remembers.
static bool myWriteFailed()
{
    return !std::cout || std::ferror(stdout) != 0;
}

// libstdc++'s own buffer throws when read(2) fails, and the stream catches
// it and marks itself bad, inside >>, std::ws and ignore alike. libc++
// reads std::cin through C's stdin, whatever sync_with_stdio says, and a
// failed read there looks like the end of input: only stdin's error flag
// tells them apart. Either way errno is still the read's.
static bool myReadFailed()
{
    return std::cin.bad() || std::ferror(stdin) != 0;
}

// Asked right after the failed read, so errno is its, but for one case:
// libc++ parses a number with strtoll, which leaves ERANGE in errno for an
// overlong one. No read fails with ERANGE, so then no reason is given.
static const char* myWhyReadFailed()
{
    return errno != ERANGE ? std::strerror(errno) : nullptr;
}

// Every run ends here, but for running out of memory at start-up. While
// output still works the prompt line is closed, so that a terminal is left
// on a fresh line; then the reason, if any, is given, and a write that
// failed, here or before. A lost message fails the run too.
static int myEnd(const char* what, const char* why)
{
    if (!myWriteFailed())
        std::cout << std::endl;
    // Kept from myWarn's fprintf: C lets any library call change errno.
    int error = errno;
    if (what != nullptr)
        myWarn(what, why);
    if (myWriteFailed())
        myWarn("write error", std::strerror(error));
    if (what != nullptr || myWriteFailed() || std::ferror(stderr) != 0)
        return EXIT_FAILURE;
    return EXIT_SUCCESS;
}

// "simple-hash: what: why" on C's stderr, the one way this program
// reports. Not std::cerr: stderr is unbuffered, so each message leaves in
// one write and is put together without allocating, and one that fails is
// not kept back to go out with the next, as libstdc++'s std::cerr does once
// apart from stdio. stderr's error flag keeps a lost message for myEnd.
static void myWarn(const char* what, const char* why)
{
    std::fprintf(stderr, "simple-hash: %s%s%s\n", what,
                 why != nullptr ? ": " : "", why != nullptr ? why : "");
}

// operator new calls these when memory has run out, before it would throw.
// Both end the run with _Exit: what was written has been flushed, and
// nothing else needs to be done.
[[noreturn]] static void myOutOfMemory()
{
    std::_Exit(myEnd("out of memory"));
}

// While libstdc++ replaces the streams' buffers: half made, they must not
// be touched, and nothing has been written yet.
[[noreturn]] static void myOutOfMemoryAtStart()
{
    myWarn("out of memory");
    std::_Exit(EXIT_FAILURE);
}
