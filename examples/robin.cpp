// robin.cpp - Robin Hood hashing beside linear probing, from simple-hash runs
//
//   c++ -std=c++17 -O2 -o build/robin examples/robin.cpp
//   { (echo 115931; cat /usr/share/dict/words) | ./build/mix31;
//     (echo 115931; cat build/reversed) | ./build/mix31; } | ./build/robin
//
// Reads two runs of the program at the same size, one after the other: the
// words of the first go into the table, and those of the second that are
// not among them are looked up, as misses. Each bucket ID is a slot, and
// both tables probe h, h + 1, h + 2, ... modulo the size from a word's
// home slot h. A word's distance is how far it stands from its home.
//
// Linear probing puts each word into the first free slot. Robin Hood
// hashing walks the same way, but where it meets a word whose distance is
// smaller than the newcomer's would be there, the newcomer takes the slot
// and the word it pushed out walks on in its place: the words that have
// come far are not made to go farther by those that have come a short way.
// Both fill the same slots, and the total of the distances is the same,
// so a hit costs the same on average; the distances are more even.
//
// A miss in linear probing walks to a free slot. In a Robin Hood table it
// also stops at the first word whose distance is smaller than the steps
// the search has taken: the word sought would have pushed it out, so it is
// not further on.

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runs.hpp"

namespace {

int fail(const std::string& message)
{
    std::cerr << "robin: " << message << '\n';
    return 1;
}

// A slot that holds no word.
const long none = -1;

struct Stats {
    double mean, variance;
    std::size_t worst;
};

// The probes of finding each word of a table: its distance plus one.
Stats hits(const std::vector<long>& slot, const std::vector<std::size_t>& home)
{
    std::size_t size = slot.size(), worst = 0;
    double sum = 0, squares = 0, n = 0;
    for (std::size_t s = 0; s < size; s++)
        if (slot[s] != none) {
            std::size_t h = home[static_cast<std::size_t>(slot[s])];
            std::size_t probes = (s + size - h) % size + 1;
            double p = static_cast<double>(probes);
            sum += p;
            squares += p * p;
            n++;
            worst = std::max(worst, probes);
        }
    double mean = sum / n;
    return {mean, squares / n - mean * mean, worst};
}

} // namespace

int main(int argc, char**)
{
    if (argc > 1)
        return fail("usage: robin, the two runs on standard input");

    // The runs: the words that go in, then the words to look up.
    const std::vector<Run> runs = readRuns(std::cin);
    if (runs.size() != 2)
        return fail("two runs are needed: the words, then the misses");
    if (runs[1].size != runs[0].size)
        return fail("the two runs have other sizes");
    std::size_t size = runs[0].size, n = runs[0].words.size();
    if (n == 0)
        return fail("no words in the input");
    if (n >= size)
        return fail(std::to_string(n) + " words leave none of " +
                    std::to_string(size) + " slots free");
    const std::vector<std::size_t>& home = runs[0].buckets;

    std::vector<long> linear(size, none), robin(size, none);
    for (std::size_t w = 0; w < n; w++) {
        std::size_t s = home[w];
        while (linear[s] != none)
            s = (s + 1) % size;
        linear[s] = static_cast<long>(w);
    }
    auto distance = [&](std::size_t s) {
        return (s + size - home[static_cast<std::size_t>(robin[s])]) % size;
    };
    for (std::size_t w = 0; w < n; w++) {
        long walker = static_cast<long>(w);
        std::size_t s = home[w], walked = 0;
        while (robin[s] != none) {
            std::size_t d = distance(s);
            if (d < walked) {
                // The word pushed out had come d steps to here.
                std::swap(walker, robin[s]);
                walked = d;
            }
            s = (s + 1) % size;
            walked++;
        }
        robin[s] = walker;
    }

    std::printf("%zu words in %zu slots: a load factor α of %.2f\n", n, size,
                static_cast<double>(n) / static_cast<double>(size));
    Stats a = hits(linear, home), b = hits(robin, home);
    std::printf("finding a word probes %.2f slots on average, variance %.1f, "
                "%zu at worst, by linear probing\n",
                a.mean, a.variance, a.worst);
    std::printf("finding a word probes %.2f slots on average, variance %.1f, "
                "%zu at worst, by Robin Hood hashing\n",
                b.mean, b.variance, b.worst);

    // The misses: the second run's words that are not in the table.
    std::set<std::string> in(runs[0].words.begin(), runs[0].words.end());
    double probesLinear = 0, probesRobin = 0;
    std::size_t misses = 0;
    for (std::size_t q = 0; q < runs[1].words.size(); q++) {
        if (in.count(runs[1].words[q]))
            continue;
        misses++;
        std::size_t h = runs[1].buckets[q], i = 0;
        while (linear[(h + i) % size] != none)
            i++;
        probesLinear += static_cast<double>(i + 1);
        i = 0;
        while (robin[(h + i) % size] != none && distance((h + i) % size) >= i)
            i++;
        probesRobin += static_cast<double>(i + 1);
    }
    if (misses == 0)
        return 0;
    std::printf("%zu misses probe %.2f slots on average by linear probing, "
                "%.2f by Robin Hood hashing\n",
                misses, probesLinear / static_cast<double>(misses),
                probesRobin / static_cast<double>(misses));
    return 0;
}
