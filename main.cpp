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

// Reports a failure the one way this program does and gives its status.
// The message leaves in a single write, so it cannot be torn apart by
// another program writing to the same terminal or log, and it is put
// together without allocating, so it still works when memory has run out.
int myFail(const char* what, const char* why = nullptr)
{
    char message[256];
    std::snprintf(message, sizeof message, "simple-hash: %s%s%s\n", what,
                  why != nullptr ? ": " : "", why != nullptr ? why : "");
    std::cerr << message;
    return EXIT_FAILURE;
}

// Called right after the write that failed, while errno still says why.
int myWriteError()
{
    return myFail("write error", std::strerror(errno));
}

// Both standard libraries read std::cin through C's stdin as long as the
// streams stay synchronised with stdio, the default, which this program
// keeps. A failed read(2) then looks to the stream like the end of input;
// only stdin's error flag tells the two apart, and errno says why.
bool myReadFailed()
{
    return std::ferror(stdin) != 0;
}

// Every run ends here: the prompt line is closed, so that a terminal is
// left on a fresh line, and the failure, if any, is reported. A last write
// that fails makes the run a failure too.
int myEnd(const char* what = nullptr, const char* why = nullptr)
{
    std::cout << std::endl;
    int writeErrno = errno;
    int status = EXIT_SUCCESS;
    if (what != nullptr)
        status = myFail(what, why);
    if (!std::cout)
        status = myFail("write error", std::strerror(writeErrno));
    return status;
}

// Called right after the read that failed, while errno still says why.
int myReadError()
{
    return myEnd("read error", std::strerror(errno));
}

int main()
{
    try {
        // A word too long for memory makes the string throw bad_alloc in
        // the middle of a read; without this the stream would swallow it.
        std::cin.exceptions(std::ios::badbit);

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

            myFail("the table size must be a whole number from 1 to "
                   "2147483647");
            // The rest of the line goes with the refused size. C's stdin
            // remembers an end of input until it is cleared, so a number
            // that ran into the end leaves nothing to wait for here.
            std::cin.clear();
            std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            if (myReadFailed())
                return myReadError();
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
    } catch (const std::bad_alloc&) {
        return myEnd("out of memory");
    }
}
