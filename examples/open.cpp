// open.cpp - a table with open addressing, filled from a simple-hash run
//
//   c++ -std=c++17 -O2 -o build/open examples/open.cpp
//   (echo 115931; cat /usr/share/dict/words) | ./build/hash31 | ./build/open
//   double
//
// Reads the program's output: the table size, then each word and its bucket
// ID. The table has one slot for each bucket ID and holds one word a slot.
// A word goes into the first free slot of its probe sequence, which starts
// at its bucket h:
//   linear     h, h + 1, h + 2, ...
//   quadratic  h, h + 1, h - 1, h + 4, h - 4, h + 9, ... (h ± i²); this
//              reaches every slot when the size is a prime that leaves 3
//              divided by 4, and only about half of them otherwise
//   double     h, h + s, h + 2s, ..., where the step s = 1 + (g mod (M - 1))
//              comes from a second hash g of the word, the hash of 37; it
//              reaches every slot when s shares no factor with the size,
//              which is so for every s when the size is prime
// All positions are taken modulo the size M. Finding the word probes the
// same slots up to it; a miss, a search for a word the table lacks,
// probes them up to the first free one. The misses are counted as chance
// would hash such words: from every slot in turn, each with the step of a
// word of the run in turn. A sequence may come round to its start with no
// free slot in it (double hashing with an even step at an even size):
// such a miss would search for ever, so it is counted apart, and not in
// the average.
//
//   ... | ./build/open quadratic random
//
// also throws the run's words at random 100 times into as many slots
// (homes, and for double hashing steps, from std::mt19937_64 with the
// seeds 1 to 100) and gives the mean and the standard deviation of the
// averages over the throws, and how far the run lies from them in
// standard deviations: what chance gives at this size, where Knuth's
// formulas are models, and limits for large tables. A thrown word whose
// sequence holds no free slot stays out of its throw, and is counted.
//
//   ... | ./build/open linear tombstones    or    linear shift
//
// deletes too: the first 80% of the words go in; then, 40 times, the
// eighth of the words that went in first is deleted and as many words of
// the run that are not in the table go in. A deleted word leaves a
// tombstone, which a search walks past and an insertion reuses (a set
// would first search on to a free slot, to be sure that the word is not
// in it further on; the words put in here are known not to be); or, with
// shift, the words after it in its run move back to close the gap
// (Knuth's Algorithm R), and nothing is left behind.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

enum { Free, Full, Tomb };

// The word of a slot that holds none.
const std::size_t none = static_cast<std::size_t>(-1);

struct Table {
    std::size_t size;
    int mode; // 0 linear, 1 quadratic, 2 double
    std::vector<char> state;
    std::vector<std::size_t>
        word; // which word of the run a slot holds, or none

    // The i-th slot of the sequence that starts at h with step s.
    std::size_t slot(std::size_t h, std::size_t s, std::size_t i) const
    {
        if (mode == 0)
            return (h + i) % size;
        if (mode == 2)
            return (h + i % size * s) % size;
        std::size_t j = (i + 1) / 2 % size;
        std::size_t q = j * j % size;
        return i % 2 ? (h + q) % size : (h - q + size) % size;
    }

    // How many probes a sequence with step s takes to come back round:
    // past that it only repeats. For h ± i², i up to M covers every square.
    std::size_t period(std::size_t s) const
    {
        return mode == 2 ? size / std::gcd(s, size) : size;
    }
};

int fail(const std::string& message)
{
    std::cerr << "open: " << message << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::string how = argc > 1 ? argv[1] : "";
    std::string del = argc > 2 ? argv[2] : "";
    int mode = how == "linear"      ? 0
               : how == "quadratic" ? 1
               : how == "double"    ? 2
                                    : -1;
    bool throwing = del == "random";
    if (throwing)
        del.clear();
    if (mode < 0 || argc > 3 ||
        (argc == 3 && !throwing &&
         (mode != 0 || (del != "tombstones" && del != "shift"))))
        return fail("usage: open linear|quadratic|double [random], or open "
                    "linear tombstones|shift");

    // The run: the size, then a word (from its trace line) and its bucket.
    std::size_t size = 0;
    std::vector<std::string> words;
    std::vector<std::size_t> home;
    std::string line, word;
    const std::string range = "bucket IDs from zero to ",
                      sum = "character sum of ",
                      hashed = "Your word hashed to ";
    while (std::getline(std::cin, line)) {
        std::string::size_type at;
        if ((at = line.find(range)) != std::string::npos)
            size = std::stoul(line.substr(at + range.size())) + 1;
        if ((at = line.find(sum)) != std::string::npos)
            word = line.substr(at + sum.size(),
                               line.rfind(" is ") - at - sum.size());
        if ((at = line.find(hashed)) != std::string::npos) {
            words.push_back(word);
            home.push_back(std::stoul(line.substr(at + hashed.size())));
        }
    }
    if (size == 0)
        return fail("no table size in the input");
    std::size_t n = words.size();
    if (n == 0)
        return fail("no words in the input");
    if (n >= size)
        return fail(std::to_string(n) + " words leave none of " +
                    std::to_string(size) + " slots free");

    Table t{size, mode, std::vector<char>(size, Free),
            std::vector<std::size_t>(size, none)};
    std::vector<std::size_t> step(n, 1);
    if (mode == 2)
        for (std::size_t w = 0; w < n; w++) {
            std::size_t g = 0;
            for (char c : words[w])
                g = (g * 37 + static_cast<unsigned char>(c)) %
                    (size > 1 ? size - 1 : 1);
            step[w] = 1 + g;
        }

    // Puts word w in and returns the probes its later search costs, or 0
    // if its sequence found no free slot.
    auto insert = [&](std::size_t w) {
        for (std::size_t i = 0; i < t.period(step[w]); i++) {
            std::size_t s = t.slot(home[w], step[w], i);
            if (t.state[s] != Full) {
                t.state[s] = Full;
                t.word[s] = w;
                return i + 1;
            }
        }
        return std::size_t{0};
    };
    // The probes of a miss from slot h with step s, up to a free slot, or
    // 0 if its sequence holds none and the search would never end.
    auto miss = [&](std::size_t h, std::size_t s) {
        std::size_t i = 0, p = t.period(s);
        while (i < p && t.state[t.slot(h, s, i)] != Free)
            i++;
        return i < p ? i + 1 : 0;
    };
    // The misses that end, on average, and how many never do.
    std::size_t endless = 0;
    auto missAverage = [&]() {
        double probes = 0;
        endless = 0;
        for (std::size_t h = 0; h < size; h++) {
            std::size_t p = miss(h, step[h % n]);
            probes += static_cast<double>(p);
            endless += p == 0;
        }
        return endless == size ? 0.0
                               : probes / static_cast<double>(size - endless);
    };
    auto sayEndless = [&]() {
        if (endless > 0)
            std::printf("%zu misses never end: no slot of their sequence is "
                        "free\n",
                        endless);
    };
    // Knuth's averages for a random hash at load a, limits for a large
    // table: linear probing; for h ± i², his model of secondary clustering,
    // which is not h ± i² itself; for double hashing, uniform probing.
    auto knuth = [&](double a, bool found) {
        if (mode == 0)
            return found ? (1 + 1 / (1 - a)) / 2
                         : (1 + 1 / ((1 - a) * (1 - a))) / 2;
        if (mode == 1)
            return found ? 1 - std::log(1 - a) - a / 2
                         : 1 / (1 - a) - a - std::log(1 - a);
        return found ? std::log(1 / (1 - a)) / a : 1 / (1 - a);
    };

    // The run's words thrown at random, 100 times: the mean and the
    // standard deviation, over the throws, of each throw's averages.
    auto throws = [&](double wordAverage, double missesAverage) {
        const int count = 100;
        double sums[4] = {}, squares[4] = {};
        for (int seed = 1; seed <= count; seed++) {
            std::mt19937_64 random(static_cast<std::uint64_t>(seed));
            for (std::size_t w = 0; w < n; w++) {
                home[w] = random() % size;
                if (mode == 2)
                    step[w] = 1 + random() % (size > 1 ? size - 1 : 1);
            }
            t.state.assign(size, Free);
            t.word.assign(size, none);
            double probes = 0;
            std::size_t in = 0;
            for (std::size_t w = 0; w < n; w++) {
                std::size_t p = insert(w);
                probes += static_cast<double>(p);
                in += p > 0;
            }
            double x[4] = {probes / static_cast<double>(in), missAverage(),
                           static_cast<double>(endless),
                           static_cast<double>(n - in)};
            for (int k = 0; k < 4; k++) {
                sums[k] += x[k];
                squares[k] += x[k] * x[k];
            }
        }
        double mean[4], sd[4];
        for (int k = 0; k < 4; k++) {
            mean[k] = sums[k] / count;
            double v = (squares[k] - sums[k] * mean[k]) / (count - 1);
            sd[k] = std::sqrt(v > 0 ? v : 0);
        }
        std::printf("thrown at random %d times: %.3f ± %.3f for a word, %.3f "
                    "± %.3f for a miss\n",
                    count, mean[0], sd[0], mean[1], sd[1]);
        // How far the run lies from the throws, in standard deviations.
        auto away = [](double x, double m, double d) {
            if (d == 0)
                return std::string(x == m ? "as every throw"
                                          : "unlike every throw");
            char text[64];
            std::snprintf(text, sizeof text, "%.1f sd %s", std::fabs(x - m) / d,
                          x < m ? "below" : "above");
            return std::string(text);
        };
        std::printf("the run: %s for a word, %s for a miss\n",
                    away(wordAverage, mean[0], sd[0]).c_str(),
                    away(missesAverage, mean[1], sd[1]).c_str());
        if (mean[2] > 0 || mean[3] > 0)
            std::printf("in a throw, %.2f ± %.2f misses never end and %.2f ± "
                        "%.2f words find no free slot\n",
                        mean[2], sd[2], mean[3], sd[3]);
    };

    if (del.empty()) {
        double probes = 0;
        std::size_t worst = 0;
        for (std::size_t w = 0; w < n; w++) {
            std::size_t p = insert(w);
            if (p == 0)
                return fail("no free slot in the probe sequence of " +
                            words[w] + ", word " + std::to_string(w + 1));
            probes += static_cast<double>(p);
            worst = p > worst ? p : worst;
        }
        double a = static_cast<double>(n) / static_cast<double>(size);
        std::printf("%zu words in %zu slots: a load factor α of %.2f, by %s\n",
                    n, size, a,
                    mode == 2 ? "double hashing" : (how + " probing").c_str());
        std::printf(
            "finding a word probes %.2f slots on average, %zu at worst\n",
            probes / static_cast<double>(n), worst);
        double missed = missAverage();
        std::printf("a miss probes %.2f slots on average\n", missed);
        sayEndless();
        std::printf("%s: %.2f for a word, %.2f for a miss\n",
                    mode == 0   ? "Knuth's linear probing"
                    : mode == 1 ? "Knuth's secondary clustering"
                                : "Knuth's uniform probing",
                    knuth(a, true), knuth(a, false));
        if (throwing)
            throws(probes / static_cast<double>(n), missed);
        return 0;
    }

    std::size_t live = n * 8 / 10, batch = live / 8;
    for (std::size_t w = 0; w < live; w++)
        insert(w);
    double a = static_cast<double>(live) / static_cast<double>(size);
    std::printf("%zu words in %zu slots: a load factor α of %.2f\n", live, size,
                a);
    std::printf("a miss probes %.2f slots on average; Knuth's formula gives "
                "%.2f\n",
                missAverage(), knuth(a, false));
    sayEndless();

    // The slot that holds word w.
    auto find = [&](std::size_t w) {
        std::size_t s = home[w];
        while (t.word[s] != w)
            s = (s + 1) % size;
        return s;
    };
    std::size_t first = 0; // the oldest word in the table
    for (int round = 0; round < 40; round++) {
        for (std::size_t k = 0; k < batch; k++) {
            std::size_t w = (first + k) % n;
            std::size_t s = find(w);
            t.word[s] = none;
            t.state[s] = Tomb;
            if (del == "shift") {
                // Each word after the gap, up to a free slot, moves back into
                // it if its search passes the gap, that is, if its home does
                // not lie after the gap and at or before where it stands.
                t.state[s] = Free;
                for (std::size_t j = (s + 1) % size; t.state[j] == Full;
                     j = (j + 1) % size) {
                    std::size_t h = home[t.word[j]];
                    bool stays = s <= j ? (s < h && h <= j) : (s < h || h <= j);
                    if (!stays) {
                        t.state[s] = Full;
                        t.word[s] = t.word[j];
                        t.state[j] = Free;
                        t.word[j] = none;
                        s = j;
                    }
                }
            }
        }
        for (std::size_t k = 0; k < batch; k++)
            insert((first + live + k) % n);
        first = (first + batch) % n;
    }
    std::size_t tombs = 0;
    for (char c : t.state)
        tombs += c == Tomb;
    double b = static_cast<double>(live + tombs) / static_cast<double>(size);
    std::printf("after 40 rounds of deleting %zu words and inserting %zu "
                "others, %s:\n",
                batch, batch,
                del == "shift" ? "shifting back" : "with tombstones");
    std::printf("%zu words and %zu tombstones: a load of %.2f\n", live, tombs,
                b);
    std::printf("a miss probes %.2f slots on average; Knuth's formula at that "
                "load gives %.2f\n",
                missAverage(), knuth(b, false));
    sayEndless();
    // A search for a word stops at the first free slot: a word behind one
    // is lost, which shifting back must never do.
    double probes = 0;
    std::size_t lost = 0;
    for (std::size_t k = 0; k < live; k++) {
        std::size_t w = (first + k) % n, i = 0;
        while (t.state[(home[w] + i) % size] != Free &&
               t.word[(home[w] + i) % size] != w)
            i++;
        if (t.word[(home[w] + i) % size] != w)
            lost++;
        probes += static_cast<double>(i + 1);
    }
    std::printf("finding a word probes %.2f slots on average\n",
                probes / static_cast<double>(live));
    if (lost > 0)
        std::printf("%zu words can no longer be found\n", lost);
    return 0;
}
