// groups.cpp - a table of groups of slots with a tag a slot, the ideas of
// Swiss tables and F14, from two simple-hash runs
//
//   c++ -std=c++17 -O2 -o build/groups examples/groups.cpp
//   { (echo 119248; cat /usr/share/dict/words) | ./build/mix31;
//     (echo 128; cat /usr/share/dict/words) | ./build/hashr; } |
//   ./build/groups 16
//
// Reads two runs of the program, one after the other, of the same words:
// the first gives each word its home slot, the second, at 128 buckets, its
// tag, 7 bits. The slots are cut into groups of WIDTH (the argument), and a
// word's home group is the one that holds its home slot. A word goes into
// the first free slot of its home group, or if that group is full, of the
// next group that is not, and so on round the table.
//
// Beside each slot the table keeps the tag of its word, in a byte that also
// says whether the slot is free. A search for a word compares its tag with
// the tags of a whole group at once, and then compares the word itself
// only with the words whose tags match, in the order of their slots: the
// ones that are not the word sought are the wrong words it compares. If
// the word is not in the group, the search goes on to the next group; a
// group with a free slot would have taken the word, so a search stops
// there. This counts, for finding each word: the groups read, and the
// wrong words compared. Beside it, linear probing on the same home slots:
// how many slots a search reads, one at a time.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "runs.hpp"

namespace {

int fail(const std::string& message)
{
    std::cerr << "groups: " << message << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    long parsed = argc == 2 ? std::atol(argv[1]) : 0;
    if (parsed < 1)
        return fail("usage: groups WIDTH, the slots of a group");
    std::size_t width = static_cast<std::size_t>(parsed);

    // The runs: the slots' buckets, then the same words' tags.
    const std::vector<Run> runs = readRuns(std::cin);
    if (runs.size() != 2 || runs[1].size != 128)
        return fail("two runs are needed: the slots, then the tags at 128");
    if (runs[1].words != runs[0].words)
        return fail("run 2 has other words than run 1");
    std::size_t size = runs[0].size, n = runs[0].words.size();
    if (size % width != 0)
        return fail(std::to_string(size) + " slots are not groups of " +
                    std::to_string(width));
    if (n == 0)
        return fail("no words in the input");
    if (n >= size)
        return fail(std::to_string(n) + " words leave none of " +
                    std::to_string(size) + " slots free");
    const std::vector<std::size_t>&home = runs[0].buckets,
          &tag = runs[1].buckets;
    std::size_t groups = size / width;

    // Each slot holds a word of the run, or -1 when it is free.
    std::vector<long> slot(size, -1);
    for (std::size_t w = 0; w < n; w++) {
        std::size_t s = home[w] / width * width;
        while (slot[s] >= 0)
            s = (s + 1) % size; // the next slot, in this group or the next
        slot[s] = static_cast<long>(w);
    }

    // Finding each word. A real table compares the tags of a group in one
    // instruction; this counts what that instruction finds.
    std::size_t inHome = 0, groupsRead = 0, wrong = 0;
    for (std::size_t w = 0; w < n; w++) {
        for (std::size_t g = home[w] / width;; g = (g + 1) % groups) {
            groupsRead++;
            bool found = false;
            for (std::size_t s = g * width; s < (g + 1) * width; s++) {
                long v = slot[s];
                if (v < 0 || tag[static_cast<std::size_t>(v)] != tag[w])
                    continue;
                if (static_cast<std::size_t>(v) == w) {
                    found = true;
                    break;
                }
                wrong++;
            }
            if (found) {
                inHome += g == home[w] / width;
                break;
            }
        }
    }

    // Linear probing on the same home slots, one slot at a time.
    std::vector<char> full(size, 0);
    double probes = 0;
    for (std::size_t w = 0; w < n; w++) {
        std::size_t s = home[w], i = 1;
        while (full[s]) {
            s = (s + 1) % size;
            i++;
        }
        full[s] = 1;
        probes += static_cast<double>(i);
    }

    double count = static_cast<double>(n);
    std::printf("%zu words in %zu groups of %zu slots: a load factor α of "
                "%.3f\n",
                n, groups, width, count / static_cast<double>(size));
    std::printf("finding a word reads %.3f groups on average; %.1f %% of the "
                "words are in their home group\n",
                static_cast<double>(groupsRead) / count,
                100 * static_cast<double>(inHome) / count);
    std::printf("it compares %.4f wrong words whose tags match, on average\n",
                static_cast<double>(wrong) / count);
    std::printf("linear probing on the same home slots reads %.2f slots on "
                "average\n",
                probes / count);
    return 0;
}
