// choices.cpp - the emptiest of several buckets, filled from simple-hash runs
//
//   c++ -std=c++17 -O2 -o build/choices examples/choices.cpp
//   for hash in hashr hash31; do (echo 104327; cat /usr/share/dict/words) |
//   ./build/$hash; done | ./build/choices
//
// Reads two or more runs of the program, one after the other, each of the
// same words at the same size: each run is one hash function, and gives
// each word one bucket, one choice. With c choices, a chained table puts
// each word into the bucket that holds the fewest words so far of its
// first c buckets, the first of them if several hold as few; finding a
// word then searches all c, and a miss compares it with the words of all
// c. For every c from one to the number of runs, it shows how many words
// the fullest bucket holds.

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "runs.hpp"

namespace {

int fail(const std::string& message)
{
    std::cerr << "choices: " << message << '\n';
    return 1;
}

} // namespace

int main(int argc, char**)
{
    if (argc > 1)
        return fail("usage: choices, the runs on standard input");

    // The runs, one a hash of the same words.
    const std::vector<Run> runs = readRuns(std::cin);
    std::size_t hashes = runs.size();
    if (hashes == 0)
        return fail("no table size in the input");
    for (std::size_t j = 1; j < hashes; j++)
        if (runs[j].size != runs[0].size || runs[j].words != runs[0].words)
            return fail("run " + std::to_string(j + 1) +
                        " has other words or another size than run 1");
    std::size_t n = runs[0].words.size();
    if (n == 0)
        return fail("no words in the input");

    std::size_t size = runs[0].size;
    for (std::size_t c = 1; c <= hashes; c++) {
        std::vector<long> held(size, 0);
        for (std::size_t w = 0; w < n; w++) {
            std::size_t best = runs[0].buckets[w];
            for (std::size_t j = 1; j < c; j++)
                if (held[runs[j].buckets[w]] < held[best])
                    best = runs[j].buckets[w];
            held[best]++;
        }
        std::printf("%zu choice%s: the fullest bucket holds %ld\n", c,
                    c > 1 ? "s" : "",
                    *std::max_element(held.begin(), held.end()));
    }
    return 0;
}
