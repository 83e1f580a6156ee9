// grow.cpp - a table that grows, and the standard library's own
//
//   c++ -std=c++17 -O2 -o build/grow examples/grow.cpp
//   ./build/grow < /usr/share/dict/words
//
// Reads words, one a line, and puts each into two tables:
// - a chained table that starts with 8 buckets and doubles whenever the
//   load factor would pass 1, moving every word it holds into the new
//   buckets; it counts those moves;
// - std::unordered_set<std::string>, with the standard library's own hash,
//   std::hash<std::string>, and its own policy for growing, which the
//   standard leaves to each library; it shows the bucket counts it went
//   through, and then measures its buckets as examples/cost.awk does.
// A word that is already in a table is not put in again.

#include <cstdio>
#include <iostream>
#include <string>
#include <unordered_set>
#include <vector>

int main()
{
    // The doubling table needs only its size to count moves: which bucket a
    // word goes to does not change how many words a doubling moves.
    std::unordered_set<std::string> set;
    long long buckets = 8, held = 0, moves = 0, inserts = 0;
    std::vector<std::size_t> counts{set.bucket_count()};
    std::string word;
    while (std::getline(std::cin, word)) {
        if (!set.insert(word).second)
            continue;
        inserts++;
        if (held + 1 > buckets) {
            moves += held;
            buckets *= 2;
        }
        held++;
        if (set.bucket_count() != counts.back())
            counts.push_back(set.bucket_count());
    }
    if (inserts == 0) {
        std::cerr << "grow: no words in the input\n";
        return 1;
    }

    std::printf("%lld words; doubling from 8 buckets: %lld buckets, %lld "
                "moves, %.3f a word\n",
                inserts, buckets, moves,
                static_cast<double>(moves) / static_cast<double>(inserts));

    std::printf("std::unordered_set: %zu buckets after %zu rehashes, a load "
                "factor of %.3f "
                "(at most %.1f)\n",
                set.bucket_count(), counts.size() - 1,
                static_cast<double>(set.load_factor()),
                static_cast<double>(set.max_load_factor()));
    std::printf("its bucket counts:");
    for (std::size_t i = 0; i < counts.size(); i++)
        if (i < 6 || i + 2 >= counts.size())
            std::printf(" %zu", counts[i]);
        else if (i == 6)
            std::printf(" ...");
    std::printf("\n");

    // As cost.awk counts: the k-th word of a bucket costs k comparisons.
    std::size_t fullest = 0;
    double cost = 0;
    for (std::size_t b = 0; b < set.bucket_count(); b++) {
        std::size_t n = set.bucket_size(b);
        fullest = n > fullest ? n : fullest;
        cost += static_cast<double>(n) * static_cast<double>(n + 1) / 2;
    }
    double alpha = static_cast<double>(set.size()) /
                   static_cast<double>(set.bucket_count());
    std::printf("the fullest bucket holds %zu; finding a word compares it with "
                "%.2f words on "
                "average\n",
                fullest, cost / static_cast<double>(set.size()));
    std::printf("thrown at random: 1 + α/2 = %.2f on average\n", 1 + alpha / 2);
    return 0;
}
