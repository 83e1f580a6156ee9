// simple-hash - show how a hash table picks a bucket for a word
//
// The user gives the size of a hash table; for every word typed after it the
// program shows the word's character sum and the bucket ID that sum gives.

#include <cerrno>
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
    for (unsigned char c : s)
        sum += c;

    std::cout << "character sum of " << s << " is " << sum << "(before modulo)"
              << std::endl;
    return static_cast<int>(sum % M);
}

// A quadratic variant: (sum + 3)², that is sum² + 6·sum + 9, modulo the
// table size.
int myHash2(std::string s, int M)
{
    long long sum = 0;
    for (unsigned char c : s)
        sum += c;

    // Reducing before squaring keeps the square below M², well inside
    // 64 bits, where squaring the sum itself would overflow for long words.
    long long r = (sum + 3) % M;
    return static_cast<int>(r * r % M);
}

// Reports a failure the one way this program does and gives its status.
int myFail(const char* what, const char* why = nullptr)
{
    std::cerr << "simple-hash: " << what;
    if (why != nullptr)
        std::cerr << ": " << why;
    std::cerr << '\n';
    return EXIT_FAILURE;
}

// Called right after the flush that failed, while errno still says why.
int myWriteError()
{
    return myFail("write error", std::strerror(errno));
}

int main()
{
    // Streams with buffers of their own read input in large blocks and send
    // each flushed line out in a single write.
    std::ios::sync_with_stdio(false);
    // A failed read and a word too large for memory both leave the stream
    // bad; only the exception tells one from the other.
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

            if ((std::cin >> std::ws).eof()) {
                std::cout << std::endl;
                return myFail("no table size given");
            }
            if (std::cin >> M && M >= 1)
                break;

            myFail("the table size must be a whole number from 1 to "
                   "2147483647");
            // At the end of input there is no line left to discard, and a
            // terminal would wait for a new one without a prompt.
            bool atEnd = std::cin.eof();
            std::cin.clear();
            if (!atEnd)
                std::cin.ignore(std::numeric_limits<std::streamsize>::max(),
                                '\n');
        }

        std::cout << "Your hash function will create bucket IDs from zero to "
                  << M - 1 << std::endl;
        if (!std::cout)
            return myWriteError();

        for (;;) {
            std::cout << "\nEnter a word (string) to insert: " << std::flush;
            if (!std::cout)
                return myWriteError();

            if (!(std::cin >> myWord)) {
                // End of input: leave the terminal on a fresh line.
                std::cout << std::endl;
                return std::cout ? EXIT_SUCCESS : myWriteError();
            }

            int id = myHash(myWord, M);
            std::cout << "Your word hashed to " << id << std::endl;
            // A failed trace line leaves the stream bad, so this covers it.
            if (!std::cout)
                return myWriteError();
        }
    } catch (const std::bad_alloc&) {
        std::cout << std::endl;
        return myFail("out of memory");
    } catch (const std::ios_base::failure& e) {
        // The failed read(2) comes with its errno as the error code.
        std::cout << std::endl;
        return myFail("read error", e.code().message().c_str());
    }
}
