// grow.cpp - a table that grows and shrinks, and the standard library's own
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
//   standard leaves to each library; it shows how its bucket counts rose,
//   and then measures its buckets as examples/cost.awk and
//   examples/chisq.awk do.
// A word that is already in a table is not put in again.
//
//   ... | ./build/grow half    or    quarter
//
// reads a line "-word" as deleting that word, if the table holds it, and
// any other line as inserting it. The chained table doubles as above, and
// halves, moving every word again, when a deletion leaves it less than
// half full, or less than a quarter full; never below 8 buckets.
//
//   ... | ./build/grow open
//
// counts the moves of an open table instead, which starts with 16 slots
// and doubles whenever the load would pass one half.

#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

bool prime(std::size_t n)
{
    if (n < 2)
        return false;
    for (std::size_t d = 2; d * d <= n; d++)
        if (n % d == 0)
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string how = argc > 1 ? argv[1] : "";
    if (argc > 2 ||
        (argc == 2 && how != "half" && how != "quarter" && how != "open")) {
        std::cerr << "grow: usage: grow [half|quarter|open]\n";
        return 1;
    }
    bool deleting = how == "half" || how == "quarter";
    // The table shrinks when fewer than 1/shrink of its buckets are used.
    long long shrink = how == "half" ? 2 : 4;
    // An open table keeps at most one word for every limit slots.
    long long limit = how == "open" ? 2 : 1;

    // The doubling table needs only its size to count moves: which bucket a
    // word goes to does not change how many words a doubling moves.
    std::unordered_set<std::string> set;
    long long smallest = 8 * limit, buckets = smallest, held = 0, moves = 0,
              inserts = 0, deletes = 0, doublings = 0, halvings = 0;
    std::vector<std::size_t> counts{set.bucket_count()};
    std::string word;
    while (std::getline(std::cin, word)) {
        if (deleting && !word.empty() && word[0] == '-') {
            if (set.erase(word.substr(1)) == 0)
                continue;
            deletes++;
            held--;
            if (buckets > smallest && held * shrink < buckets) {
                moves += held;
                buckets /= 2;
                halvings++;
            }
            continue;
        }
        if (!set.insert(word).second)
            continue;
        inserts++;
        if ((held + 1) * limit > buckets) {
            moves += held;
            buckets *= 2;
            doublings++;
        }
        held++;
        if (set.bucket_count() != counts.back())
            counts.push_back(set.bucket_count());
    }
    if (inserts == 0) {
        std::cerr << "grow: no words in the input\n";
        return 1;
    }

    if (deleting) {
        std::printf(
            "%lld inserts and %lld deletes; doubling above 1 and "
            "halving below %s: %lld buckets, %lld moves, %.3f an "
            "operation, in %lld doublings and %lld halvings\n",
            inserts, deletes, how == "half" ? "1/2" : "1/4", buckets, moves,
            static_cast<double>(moves) / static_cast<double>(inserts + deletes),
            doublings, halvings);
        return 0;
    }
    std::printf("%lld words; doubling from %lld %s%s: %lld %s, %lld "
                "moves, %.3f a word\n",
                inserts, smallest, limit == 1 ? "buckets" : "slots",
                limit == 1 ? "" : " above a load of 1/2", buckets,
                limit == 1 ? "buckets" : "slots", moves,
                static_cast<double>(moves) / static_cast<double>(inserts));
    if (limit != 1)
        return 0;

    std::printf("std::unordered_set: %zu buckets after %zu rehashes, a load "
                "factor of %.3f "
                "(at most %.1f)\n",
                set.bucket_count(), counts.size() - 1,
                static_cast<double>(set.load_factor()),
                static_cast<double>(set.max_load_factor()));
    // How the counts rose, not the counts themselves, which change from one
    // release of a library to the next: whether all but the first are
    // prime, and how far each is from twice the one before.
    bool primes = true;
    double least = 0, most = 0;
    for (std::size_t i = 1; i < counts.size(); i++) {
        primes = primes && prime(counts[i]);
        if (i < 2)
            continue;
        double r =
            static_cast<double>(counts[i]) / static_cast<double>(counts[i - 1]);
        least = i == 2 || r < least ? r : least;
        most = i == 2 || r > most ? r : most;
    }
    std::printf("its bucket counts: %zu at first, then %s", counts[0],
                primes ? "primes" : "numbers");
    if (counts.size() > 2)
        std::printf(", each %.1f to %.1f times the one before", least, most);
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
    // How far from chance, as examples/chisq.awk weighs it: chi-squared
    // is the sum of n²/α less N, and a random throw's is M - 1 give or
    // take the root of 2(M - 1)(1 - 1/N).
    double m = static_cast<double>(set.bucket_count()),
           words = static_cast<double>(set.size()), squares = 2 * cost - words;
    double chi = squares / alpha - words,
           sd = std::sqrt(2 * (m - 1) * (1 - 1 / words));
    if (sd > 0)
        std::printf("chi-squared is %.1f sd %s a random throw's\n",
                    std::fabs(chi - (m - 1)) / sd,
                    chi < m - 1 ? "below" : "above");
    return 0;
}
