// bloom.cpp - a Bloom filter, filled from two simple-hash runs
//
//   c++ -std=c++17 -O2 -o build/bloom examples/bloom.cpp
//   for hash in hashr hash31; do (echo 521671; cat /usr/share/dict/words) |
//   ./build/$hash; done | ./build/bloom 52167 7
//
// Reads two runs of the program, one after the other, of the same words at
// the same size m, the filter's number of bits: they give each word two
// bucket IDs, h1 and h2. The first N words (the first argument) go into the
// filter, which sets k bits for each: h1 + i·h2 modulo m, for i from 0 to
// k - 1. The other words are then looked up: a word passes when all of its
// k bits are set, and since none of them went in, each that passes is a
// false positive. For each k given, it shows how many passed, and the
// prediction (1 - e^(-kN/m))^k for k bits that behave as random and
// independent.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "runs.hpp"

namespace {

int fail(const std::string& message)
{
    std::cerr << "bloom: " << message << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<long> ks;
    long in = argc > 1 ? std::atol(argv[1]) : 0;
    for (int a = 2; a < argc; a++)
        ks.push_back(std::atol(argv[a]));
    bool usable = in > 0 && !ks.empty();
    for (long k : ks)
        usable = usable && k > 0;
    if (!usable)
        return fail("usage: bloom N K [K...], N the words that go in, K the "
                    "bits a word");

    // The runs: h1, then h2, of the same words.
    const std::vector<Run> runs = readRuns(std::cin);
    if (runs.size() != 2)
        return fail("two runs are needed, for h1 and h2");
    if (runs[1].size != runs[0].size || runs[1].words != runs[0].words)
        return fail("run 2 has other words or another size than run 1");
    std::size_t n = runs[0].words.size(), put = static_cast<std::size_t>(in);
    if (put >= n)
        return fail(std::to_string(n) + " words leave none to look up after " +
                    std::to_string(put));

    unsigned long long m = runs[0].size;
    const std::vector<std::size_t>&h1 = runs[0].buckets, &h2 = runs[1].buckets;
    // i·h2 is below k·m, below 2⁶⁴ for every size the program takes.
    for (long k : ks) {
        unsigned long long bits = static_cast<unsigned long long>(k);
        std::vector<char> set(m, 0);
        for (std::size_t w = 0; w < put; w++)
            for (unsigned long long i = 0; i < bits; i++)
                set[(h1[w] + i % m * h2[w]) % m] = 1;
        std::size_t passed = 0;
        for (std::size_t w = put; w < n; w++) {
            bool all = true;
            for (unsigned long long i = 0; i < bits && all; i++)
                all = set[(h1[w] + i % m * h2[w]) % m];
            passed += all;
        }
        std::size_t out = n - put;
        double fill = static_cast<double>(k) * static_cast<double>(put) /
                      static_cast<double>(m);
        std::printf(
            "k = %ld: %zu of %zu words not in the filter pass it, "
            "%.2f %%; predicted %.2f %%\n",
            k, passed, out,
            100 * static_cast<double>(passed) / static_cast<double>(out),
            100 * std::pow(1 - std::exp(-fill), static_cast<double>(k)));
    }
    return 0;
}
