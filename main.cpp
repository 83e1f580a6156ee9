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

int myHash(std::string s, int M);
int myHash2(std::string s, int M);

static int myFail(const char* what, const char* why = nullptr);
static int myEnd(const char* what = nullptr, const char* why = nullptr);
static bool myReadFailed();
static int myReadError();
static int myWriteError();
[[noreturn]] static void myOutOfMemory();
[[noreturn]] static void myOutOfMemoryAtStart();

// The bucket of a word: its character sum modulo the table size.
// Writes a trace line showing the sum before the modulo is taken.
int myHash(std::string s, int M)
{
    // Bytes count as unsigned (é in UTF-8 is 195 + 169) so no sum is ever
    // negative, and 64 bits hold the sum of any word that fits in memory.
    long long sum = 0;
    for (char c : s)
        sum += static_cast<unsigned char>(c);

    std::cout << "character sum of " << s << " is " << sum << "(before modulo)"
              << std::endl;
    return static_cast<int>(sum % M);
}

// A quadratic variant: (sum + 3)², that is sum² + 6·sum + 9, modulo the
// table size. Squaring moves nearby sums far apart, yet words with the same
// sum still share a bucket, and a square leaves only some remainders: with
// 10 buckets only 0, 1, 4, 5, 6 and 9.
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

int main()
{
    // Running out of memory is reported from operator new itself: the
    // runtime may have no memory left to throw bad_alloc with.
    std::set_new_handler(myOutOfMemoryAtStart);
    // Apart from stdio, libstdc++ reads std::cin a block at a time through
    // a buffer of its own, not a character at a time through C's stdin.
    std::ios::sync_with_stdio(false);
    std::set_new_handler(myOutOfMemory);
    // Every read follows the flush of its prompt; the tie would flush again.
    std::cin.tie(nullptr);
    // A failed read inside libstdc++'s buffer is thrown; see the catch.
    std::cin.exceptions(std::ios::badbit);

    try {
        std::string myWord;
        int M = 0;

        std::cout << "Hash Function - Simple (Practice - solved)\n";
        for (;;) {
            std::cout << "Enter an INTEGER SIZE for your hash table: "
                      << std::flush;
            if (!std::cout)
                return myWriteError();

            std::cin >> std::ws;
            if (myReadFailed())
                return myReadError();
            if (std::cin.eof())
                return myEnd("no table size given");

            std::cin >> M;
            if (myReadFailed())
                return myReadError();
            if (std::cin && M >= 1)
                break;

            // The rest of the line goes with the refused size, which is
            // reported once the line is complete: at a terminal, whatever
            // is typed before Enter belongs to it. A number that ran into
            // the end of input has no more line to wait for.
            if (!std::cin.eof()) {
                std::cin.clear();
                std::cin.ignore(std::numeric_limits<std::streamsize>::max(),
                                '\n');
                if (myReadFailed())
                    return myReadError();
            }
            myFail("the table size must be a whole number from 1 to "
                   "2147483647");
            // At a terminal Ctrl-D ends only the line being typed, so the
            // size is asked again; from a file the next read meets the end
            // once more.
            std::cin.clear();
            std::clearerr(stdin);
        }

        std::cout << "Your hash function will create bucket IDs from zero to "
                  << M - 1 << std::endl;
        if (!std::cout)
            return myWriteError();

        for (;;) {
            std::cout << "\nEnter a word (string) to insert: " << std::flush;
            if (!std::cout)
                return myWriteError();

            std::cin >> myWord;
            // A read that fails in the middle of a word leaves only part of
            // it, which must not be hashed as if it were the whole.
            if (myReadFailed())
                return myReadError();
            if (!std::cin)
                return myEnd();

            int id = myHash(myWord, M);
            std::cout << "Your word hashed to " << id << std::endl;
            // A failed trace line leaves the stream bad, so this covers it.
            if (!std::cout)
                return myWriteError();
        }
    } catch (const std::ios_base::failure& e) {
        // libstdc++'s own buffer throws when read(2) fails, with the read's
        // errno in the error code.
        return myEnd("read error", e.code().message().c_str());
    }
}

// Reports a failure the one way this program does and gives its status.
// The messages go to C's stderr, which is unbuffered: each leaves in one
// write, put together beforehand without allocating (running out of memory
// is reported from inside operator new), and one that cannot be written is
// not kept back to go out with the next. Its error flag stays set, for the
// run's status to show, while every later message is still tried.
static int myFail(const char* what, const char* why)
{
    std::fprintf(stderr, "simple-hash: %s%s%s\n", what,
                 why != nullptr ? ": " : "", why != nullptr ? why : "");
    return EXIT_FAILURE;
}

// Every run that meets the end of its input, or a failure other than a
// write error, ends here: the prompt line is closed, so that a terminal is
// left on a fresh line, then the failure, if any, is reported. A closing
// newline or a message that could not be written fails the run too.
static int myEnd(const char* what, const char* why)
{
    std::cout << std::endl;
    int writeErrno = errno;
    if (what != nullptr)
        myFail(what, why);
    if (!std::cout)
        myFail("write error", std::strerror(writeErrno));
    if (what != nullptr || !std::cout || std::ferror(stderr))
        return EXIT_FAILURE;
    return EXIT_SUCCESS;
}

// libc++ reads std::cin through C's stdin, whatever sync_with_stdio says,
// and a failed read(2) then looks to the stream like the end of input: only
// stdin's error flag tells the two apart. libstdc++ leaves stdin alone.
static bool myReadFailed()
{
    return std::ferror(stdin) != 0;
}

// Called at once when stdin's error flag is set, so errno is the read's.
// Only libc++'s number parser, run after the read, can overwrite it, with
// ERANGE for an overlong number; no read fails with ERANGE, so then the
// message names no reason rather than a wrong one.
static int myReadError()
{
    int error = errno;
    return myEnd("read error",
                 error != ERANGE ? std::strerror(error) : nullptr);
}

// Called at the first check after the write that failed; a stream that has
// gone bad writes nothing more, so errno is still that write's, as the
// tests that cut the output at every byte check.
static int myWriteError()
{
    return myFail("write error", std::strerror(errno));
}

// operator new calls this when memory has run out, before it would throw.
[[noreturn]] static void myOutOfMemory()
{
    std::exit(myEnd("out of memory"));
}

// The same while libstdc++ replaces the streams' buffers: they are half
// made and can be neither written to nor flushed at exit, but nothing has
// been written yet, so the message is all there is to say.
[[noreturn]] static void myOutOfMemoryAtStart()
{
    std::_Exit(myFail("out of memory"));
}
