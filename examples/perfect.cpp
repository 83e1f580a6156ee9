// perfect.cpp - perfect hashing in two levels (FKS), from a simple-hash run
//
//   c++ -std=c++17 -O2 -o build/perfect examples/perfect.cpp
//   (echo 104327; cat /usr/share/dict/words) | ./build/hashr | ./build/perfect
//
// Reads the program's output for a fixed set of words: the table size, then
// each word and its bucket, the first level. A bucket of n words gets a
// second-level table of n² slots and a hash of its own, drawn at random
// until no two of its words share a slot; then every word is found in two
// probes, one a level, with no collision at all (Fredman, Komlós and
// Szemerédi). The space is the sum of the n², which a first-level hash that
// behaves as random keeps below 2N on average for N words in N buckets; FKS
// draws the first level again until the sum is below 4N.
//
// The second-level hash of a word is drawn for each bucket in two parts,
// by std::mt19937_64 from a fixed seed, so that every run draws the same:
// - Karp and Rabin's fingerprint y: the word's bytes read as a number in
//   base r modulo the prime p = 2³¹ - 1, for r from 1 to p - 1. Two
//   different words of at most L bytes get the same y for at most L - 1
//   of the p - 1 bases, as their difference is a polynomial in r with at
//   most L - 1 roots;
// - ((a·y + b) modulo p) modulo n², for a from 1 to p - 1 and b from 0 to
//   p - 1, Carter and Wegman's universal hash for numbers below p: two
//   different ones share a slot for about one in n² of the draws.

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "runs.hpp"

namespace {

int fail(const std::string& message)
{
    std::cerr << "perfect: " << message << '\n';
    return 1;
}

const std::uint64_t p = 2147483647; // 2³¹ - 1, a prime

// Every product is of two numbers below 2³¹, and fits in 64 bits.
struct Hash {
    std::uint64_t r, a, b;
    std::size_t operator()(const std::string& word, std::size_t slots) const
    {
        std::uint64_t y = 0;
        for (char c : word)
            y = (y * r + static_cast<unsigned char>(c)) % p;
        return static_cast<std::size_t>((a * y + b) % p % slots);
    }
};

} // namespace

int main(int argc, char**)
{
    if (argc > 1)
        return fail("usage: perfect, the run on standard input");

    // The run: its size, then each word, put into its bucket. The words
    // of any later run go into the same buckets, so it must have the same
    // size: a larger one's buckets would fall outside the table.
    const std::vector<Run> runs = readRuns(std::cin);
    if (runs.empty())
        return fail("no table size in the input");
    std::size_t size = runs[0].size, n = 0;
    for (std::size_t r = 1; r < runs.size(); r++)
        if (runs[r].size != size)
            return fail("run " + std::to_string(r + 1) +
                        " has another size than run 1");
    std::vector<std::vector<std::string>> bucket(size);
    for (const Run& run : runs)
        for (std::size_t w = 0; w < run.words.size(); w++) {
            bucket[run.buckets[w]].push_back(run.words[w]);
            n++;
        }
    if (n == 0)
        return fail("no words in the input");

    std::uint64_t squares = 0;
    for (const auto& b : bucket)
        squares += b.size() * b.size();
    std::printf("%zu words in %zu buckets: the sum of nᵢ² is %llu, %.2f a "
                "word\n",
                n, size, static_cast<unsigned long long>(squares),
                static_cast<double>(squares) / static_cast<double>(n));

    // The second level: for each bucket its hash and its slots, each the
    // index of a word of the bucket or -1.
    std::mt19937_64 draw(1);
    std::vector<Hash> hash(size);
    std::vector<std::vector<long>> slots(size);
    std::size_t shared = 0, draws = 0, most = 0;
    for (std::size_t i = 0; i < size; i++) {
        std::size_t k = bucket[i].size(), tries = 0;
        if (k == 0)
            continue;
        for (bool clash = true; clash;) {
            if (++tries > 1000)
                return fail("no hash parts the words of bucket " +
                            std::to_string(i) +
                            " in 1000 draws: " + "is a word there twice?");
            hash[i].r = 1 + draw() % (p - 1);
            hash[i].a = 1 + draw() % (p - 1);
            hash[i].b = draw() % p;
            slots[i].assign(k * k, -1);
            clash = false;
            for (std::size_t w = 0; w < k && !clash; w++) {
                long& s = slots[i][hash[i](bucket[i][w], k * k)];
                clash = s >= 0;
                s = static_cast<long>(w);
            }
        }
        if (k > 1) {
            shared++;
            draws += tries;
            most = tries > most ? tries : most;
        }
    }
    std::printf(
        "second level: %llu slots; the %zu buckets of two words or "
        "more drew %.3f hashes on average, %zu at most\n",
        static_cast<unsigned long long>(squares), shared,
        shared ? static_cast<double>(draws) / static_cast<double>(shared) : 0.0,
        most);

    // Every word where its two hashes say: its bucket, then its slot there.
    std::size_t found = 0;
    for (std::size_t i = 0; i < size; i++)
        for (std::size_t w = 0; w < bucket[i].size(); w++) {
            std::size_t k = bucket[i].size();
            long s = slots[i][hash[i](bucket[i][w], k * k)];
            found += s == static_cast<long>(w);
        }
    std::printf("%zu of %zu words found in two probes, one a level\n", found,
                n);
    return 0;
}
