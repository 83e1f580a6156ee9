// The floor for simple-hash: the same output for a valid size and a list
// of words, written with the least the dialogue allows. One write(2) per
// line that simple-hash flushes, input in 64 KiB blocks, no streams. Only
// for measuring; it handles just the input the benchmark gives it.

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

namespace {

constexpr size_t kBlock = 64 * 1024;

char block[kBlock];
size_t blockPos = 0;
size_t blockLen = 0;

// The next input byte, or -1 at the end of input.
int next()
{
    if (blockPos == blockLen) {
        ssize_t n;
        do
            n = read(0, block, kBlock);
        while (n < 0 && errno == EINTR);
        if (n <= 0)
            return -1;
        blockLen = static_cast<size_t>(n);
        blockPos = 0;
    }
    return static_cast<unsigned char>(block[blockPos++]);
}

bool isBlank(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

void put(const std::string& s)
{
    size_t done = 0;
    while (done < s.size()) {
        ssize_t n = write(1, s.data() + done, s.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            std::exit(1);
        done += static_cast<size_t>(n);
    }
}

void appendNumber(std::string& s, long long v)
{
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    s.append(digits, end);
}

} // namespace

int main()
{
    put("Hash Function - Simple (Practice - solved)\n"
        "Enter an INTEGER SIZE for your hash table: ");
    int c = next();
    while (isBlank(c))
        c = next();
    long long M = 0;
    while (c >= '0' && c <= '9') {
        M = M * 10 + (c - '0');
        c = next();
    }
    if (M < 1)
        return 1;

    std::string line =
        "Your hash function will create bucket IDs from zero to ";
    appendNumber(line, M - 1);
    line += '\n';
    put(line);

    const std::string prefix = "character sum of ";
    const std::string prompt = "\nEnter a word (string) to insert: ";
    for (;;) {
        put(prompt);
        while (isBlank(c))
            c = next();
        if (c < 0)
            break;
        // The trace line is built around the word as it is read, so even a
        // huge word costs one copy and one write.
        line = prefix;
        long long sum = 0;
        while (c >= 0 && !isBlank(c)) {
            size_t start = blockPos - 1;
            size_t end = start;
            while (end < blockLen &&
                   !isBlank(static_cast<unsigned char>(block[end]))) {
                sum += static_cast<unsigned char>(block[end]);
                end++;
            }
            line.append(block + start, end - start);
            blockPos = end;
            c = next();
        }
        line += " is ";
        appendNumber(line, sum);
        line += "(before modulo)\n";
        put(line);

        line = "Your word hashed to ";
        appendNumber(line, sum % M);
        line += '\n';
        put(line);
    }
    put("\n");
    return 0;
}
