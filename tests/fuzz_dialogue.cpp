// Fuzzes the whole dialogue in process and checks each run against a model
// of the rules, written apart from the program. Each input reaches the
// program through its real standard input, a memory file in place of
// descriptor 0, and its output leaves through its real standard output,
// another in place of descriptor 1, so that the program's own buffering and
// stdin's flags are fuzzed too. Its messages are caught by pointing C's
// stderr at a memory stream, which glibc allows; descriptor 2 stays the
// fuzzer's, for its reports and the sanitizers'.

#include "dialogue.hpp"
#include "entry.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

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

// Makes descriptor fd a memory file of its own.
bool memoryFileAt(int fd, const char* name)
{
    int m = memfd_create(name, 0);
    return m >= 0 && dup2(m, fd) == fd && close(m) == 0;
}

std::string fileContents(int fd)
{
    std::string got;
    char buf[65536];
    ssize_t n;
    for (off_t at = 0; (n = pread(fd, buf, sizeof buf, at)) > 0; at += n)
        got.append(buf, static_cast<size_t>(n));
    return got;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready =
        memoryFileAt(0, "fuzz-stdin") && memoryFileAt(1, "fuzz-stdout");
    if (!ready)
        std::abort();
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (ftruncate(0, 0) != 0 || pwrite(0, data, size, 0) != ssize_t(size) ||
        lseek(0, 0, SEEK_SET) != 0 || ftruncate(1, 0) != 0 ||
        lseek(1, 0, SEEK_SET) != 0)
        std::abort();
    // Each run starts where a fresh process would: no flags left over from
    // the end of the last one.
    std::cin.clear();
    std::cout.clear();
    std::clearerr(stdin);

    char* messages = nullptr;
    size_t messagesSize = 0;
    FILE* caught = open_memstream(&messages, &messagesSize);
    if (caught == nullptr)
        std::abort();
    FILE* realStderr = stderr;
    stderr = caught;
    int status = simpleHashEntry();
    stderr = realStderr;
    std::fclose(caught);
    const std::string err(messages, messagesSize);
    std::free(messages);
    const std::string out = fileContents(1);

    const Expected want = model(input);
    bool same = true;
    if (out != want.out) {
        report("standard output", out, want.out);
        same = false;
    }
    if (err != want.err) {
        report("standard error", err, want.err);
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
