// Fuzzes the whole dialogue in process and checks each run against a model
// of the rules, written apart from the program.

#include "dialogue.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

int simpleHashEntry();

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
           c == '\r';
}

struct Expected {
    std::string out;
    std::string err;
    int status;
};

// What the rules say the program answers to `input`.
Expected model(const std::string& input)
{
    Expected e{kBanner, "", 1};
    size_t pos = 0;
    long long M = 0;
    for (;;) {
        e.out += kSizePrompt;
        while (pos < input.size() && isBlank(input[pos]))
            pos++;
        if (pos == input.size()) {
            e.out += "\n";
            e.err += kNoSize;
            return e;
        }
        size_t start = pos;
        bool negative = input[pos] == '-';
        if (input[pos] == '+' || input[pos] == '-')
            pos++;
        size_t digits = pos;
        long long value = 0;
        while (pos < input.size() && input[pos] >= '0' && input[pos] <= '9') {
            value = std::min(value * 10 + (input[pos] - '0'), 1LL << 40);
            pos++;
        }
        if (pos > digits && !negative && value >= 1 && value <= 2147483647) {
            M = value;
            break;
        }
        e.err += kBadSize;
        pos = input.find('\n', start);
        pos = pos == std::string::npos ? input.size() : pos + 1;
    }

    e.out += "Your hash function will create bucket IDs from zero to " +
             std::to_string(M - 1) + "\n";
    for (;;) {
        while (pos < input.size() && isBlank(input[pos]))
            pos++;
        if (pos == input.size())
            break;
        size_t start = pos;
        long long sum = 0;
        while (pos < input.size() && !isBlank(input[pos]))
            sum += static_cast<unsigned char>(input[pos++]);
        long long id = sum % M;
        if (id < 0 || id >= M)
            std::abort();
        e.out +=
            turn(input.substr(start, pos - start), sum, static_cast<int>(id));
    }
    e.out += kEnd;
    e.status = 0;
    return e;
}

void report(const char* what, const std::string& got, const std::string& want)
{
    std::fprintf(stderr,
                 "%s differs\n--- got (%zu bytes):\n%s\n--- want "
                 "(%zu bytes):\n%s\n",
                 what, got.size(), got.c_str(), want.size(), want.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::istringstream in(input);
    std::ostringstream out, err;
    std::streambuf* savedIn = std::cin.rdbuf(in.rdbuf());
    std::streambuf* savedOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* savedErr = std::cerr.rdbuf(err.rdbuf());
    std::cin.clear();
    std::cout.clear();
    std::cerr.clear();
    int status = simpleHashEntry();
    std::cin.rdbuf(savedIn);
    std::cout.rdbuf(savedOut);
    std::cerr.rdbuf(savedErr);

    const Expected want = model(input);
    bool same = true;
    if (out.str() != want.out) {
        report("standard output", out.str(), want.out);
        same = false;
    }
    if (err.str() != want.err) {
        report("standard error", err.str(), want.err);
        same = false;
    }
    if (status != want.status) {
        std::fprintf(stderr, "status %d, want %d\n", status, want.status);
        same = false;
    }
    if (!same)
        std::abort();
    return 0;
}
