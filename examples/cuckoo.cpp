// cuckoo.cpp - cuckoo hashing, filled from simple-hash runs
//
//   c++ -std=c++17 -O2 -o build/cuckoo examples/cuckoo.cpp
//   for hash in hashr hash31; do (echo 100003; cat /usr/share/dict/words) |
//   ./build/$hash; done | ./build/cuckoo
//
// Reads two or more runs of the program, one after the other, each of the
// same words at the same size: each run is one hash function, and gives
// each word one bucket. Every word is kept in one of its buckets, so that
// finding it looks at those buckets and no more.
//
// A word goes into the bucket of its first hash. If that bucket is full,
// the newcomer takes the place of a word there, and that word moves on to
// the bucket of its next hash (after the last, its first again), where it
// may push out another, and so on. After 1000 such moves the table gives
// up: a real table would then be rebuilt, with other hashes or more room.
//
//   ... | ./build/cuckoo 4
//
// gives each bucket 4 slots instead of 1; a word then takes a free slot of
// the bucket if it has one, and when it pushes a word out, it pushes out
// the slot's word in turn: the first at the first move, then the second,
// and so on round the bucket.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "runs.hpp"

namespace {

int fail(const std::string& message)
{
    std::cerr << "cuckoo: " << message << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    long width = 1;
    if (argc > 2 || (argc == 2 && (width = std::atol(argv[1])) < 1))
        return fail("usage: cuckoo [SLOTS-A-BUCKET]");

    // The runs, one a hash of the same words.
    const std::vector<Run> runs = readRuns(std::cin);
    std::size_t hashes = runs.size();
    if (hashes < 2)
        return fail("two runs or more are needed, one for each hash");
    for (std::size_t j = 1; j < hashes; j++)
        if (runs[j].size != runs[0].size || runs[j].words != runs[0].words)
            return fail("run " + std::to_string(j + 1) +
                        " has other words or another size than run 1");
    long n = static_cast<long>(runs[0].words.size());
    if (n == 0)
        return fail("no words in the input");

    // Each slot holds a word of the run, or -1, and which of the word's
    // hashes put it there, so that a word pushed out knows where to go next.
    long buckets = static_cast<long>(runs[0].size), slots = buckets * width;
    std::vector<long> held(static_cast<std::size_t>(slots), -1);
    std::vector<std::size_t> by(static_cast<std::size_t>(slots), 0);
    const int most = 1000;

    for (long next = 0; next < n; next++) {
        long w = next;
        std::size_t j = 0;
        bool placed = false;
        for (int move = 0; move < most && !placed; move++) {
            long b =
                static_cast<long>(runs[j].buckets[static_cast<std::size_t>(w)]);
            std::size_t first = static_cast<std::size_t>(b * width);
            for (std::size_t s = first;
                 s < first + static_cast<std::size_t>(width); s++)
                if (held[s] < 0) {
                    held[s] = w;
                    by[s] = j;
                    placed = true;
                    break;
                }
            if (placed)
                break;
            // The bucket is full: w takes a slot, its word moves on.
            std::size_t s = first + static_cast<std::size_t>(move % width);
            long out = held[s];
            std::size_t outBy = by[s];
            held[s] = w;
            by[s] = j;
            w = out;
            j = (outBy + 1) % hashes;
        }
        if (!placed) {
            std::printf("%ld slots", slots);
            if (width > 1)
                std::printf(" in %ld buckets of %ld", buckets, width);
            std::printf(", %zu hashes: word %ld found no slot after %d moves, "
                        "at a load of %.3f\n",
                        hashes, next + 1, most,
                        static_cast<double>(next) / static_cast<double>(slots));
            return 0;
        }
    }
    std::printf("%ld slots", slots);
    if (width > 1)
        std::printf(" in %ld buckets of %ld", buckets, width);
    std::printf(", %zu hashes: all %ld words went in, a load of %.3f\n", hashes,
                n, static_cast<double>(n) / static_cast<double>(slots));
    return 0;
}
