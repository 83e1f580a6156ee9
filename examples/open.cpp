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
//
//   printf '%s\n' 13 cat act tac | ./build/simple-hash |
//     ./build/open linear trace
//
// traces the table, a line a step, for a reader to follow or a page to
// draw: before the averages, which are as without trace, a line for each
// word put in, and after them a lookup of the run's last word. Each line
// gives the word, its bucket, the slots probed in order, and the end:
//   insert cat (bucket 0): probes 0, in slot 0
//   insert act (bucket 0): probes 0 1, in slot 1
//   insert tac (bucket 0): probes 0 1 2, in slot 2
//   ...
//   find tac (bucket 0): probes 0 1 2, found in slot 2
// An insertion ends "in slot S", or "no free slot", and the program stops
// as it does untraced; a lookup "found in slot S", "not found, slot S is
// free" or "not found, no free slot in its sequence". The misses are not
// traced: their average stays a count over every slot. After trace, in
// any order:
//   find          the run's last word is not put in, only looked up: give
//                 the program the word to search for last
//   delete W ...  once all words are in, and before the lookup, deletes
//                 each word W named, one copy each, in the order given;
//                 every argument after delete is a word, and each must be
//                 among those read, which gives its bucket
//   tombstones    how delete deletes, the default, for every sequence:
//     delete act (bucket 0): probes 0 1, slot 1 becomes a tombstone
//   shift         or, for linear probing only, by shifting back:
//     delete act (bucket 0): probes 0 1, slot 1 becomes free
//     move tac (bucket 0): from slot 2 to slot 1, slot 2 becomes free
//   clusters      as below
// A word not in the table when it is deleted is traced as a lookup is.
//
//   ... | ./build/open linear clusters    (with random, or trace, too)
//
// adds, after the averages, the runs of full slots: with linear probing,
// the clusters that make its searches long. How many there are, the
// longest and where it starts, and for the lengths 1, 2 to 3, 4 to 7, ...
// how many runs, and how many slots they hold:
//   runs of full slots: 3, the longest 3 long, from slot 12
//   runs 1 long: 1, 1 slots in all
//   runs 2 to 3 long: 2, 5 slots in all

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "runs.hpp"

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

    // The first count slots of a sequence: an insertion that took count
    // probes tried these, in this order.
    std::vector<std::size_t> path(std::size_t h, std::size_t s,
                                  std::size_t count) const
    {
        std::vector<std::size_t> slots;
        for (std::size_t i = 0; i < count; i++)
            slots.push_back(slot(h, s, i));
        return slots;
    }

    // The slots a search for the word called name probes: up to the slot
    // that holds it, or a free slot, or round to where it began. It walks
    // past tombstones, since the word may lie beyond one.
    std::vector<std::size_t> search(const std::vector<std::string>& words,
                                    const std::string& name, std::size_t h,
                                    std::size_t s) const
    {
        std::vector<std::size_t> slots;
        for (std::size_t i = 0; i < period(s); i++) {
            std::size_t k = slot(h, s, i);
            slots.push_back(k);
            if (state[k] == Free ||
                (state[k] == Full && words[word[k]] == name))
                break;
        }
        return slots;
    }

    // Empties slot s of a linear table and closes the gap (Knuth's
    // Algorithm R): each word after it, up to a free slot, moves back into
    // the gap if its search passes the gap, that is, if its home does not
    // lie after the gap and at or before where it stands. The moves, as
    // (from, to).
    std::vector<std::pair<std::size_t, std::size_t>>
    shiftBack(std::size_t s, const std::vector<std::size_t>& home)
    {
        std::vector<std::pair<std::size_t, std::size_t>> moves;
        state[s] = Free;
        word[s] = none;
        for (std::size_t j = (s + 1) % size; state[j] == Full;
             j = (j + 1) % size) {
            std::size_t h = home[word[j]];
            bool stays = s <= j ? (s < h && h <= j) : (s < h || h <= j);
            if (!stays) {
                state[s] = Full;
                word[s] = word[j];
                state[j] = Free;
                word[j] = none;
                moves.emplace_back(j, s);
                s = j;
            }
        }
        return moves;
    }
};

int fail(const std::string& message)
{
    std::cerr << "open: " << message << '\n';
    return 1;
}

// What the command line asks for, read by options below.
struct Options {
    int mode = -1; // 0 linear, 1 quadratic, 2 double
    bool random = false, trace = false, find = false, clusters = false;
    std::string deletion;            // tombstones or shift, or empty
    std::vector<std::string> doomed; // the words to delete by name
    bool valid = true;
};

// The arguments after the probe sequence are keywords, each at most once,
// in any order; after delete, every argument is a word, so that a word
// such as "find" can be deleted too.
Options options(int argc, char** argv)
{
    Options o;
    std::string how = argc > 1 ? argv[1] : "";
    o.mode = how == "linear"      ? 0
             : how == "quadratic" ? 1
             : how == "double"    ? 2
                                  : -1;
    bool deleting = false;
    for (int i = 2; i < argc; i++) {
        std::string a = argv[i];
        if (deleting) {
            o.doomed.push_back(a);
            continue;
        }
        if ((a == "tombstones" || a == "shift") && o.deletion.empty()) {
            o.deletion = a;
            continue;
        }
        bool* flag = a == "random"     ? &o.random
                     : a == "trace"    ? &o.trace
                     : a == "find"     ? &o.find
                     : a == "clusters" ? &o.clusters
                     : a == "delete"   ? &deleting
                                       : nullptr;
        if (flag && !*flag)
            *flag = true;
        else
            o.valid = false;
    }
    // Without trace, tombstones and shift mean the rounds of deletions,
    // which measure linear probing alone and print nothing else.
    bool rounds = !o.trace && !o.deletion.empty();
    if (o.mode < 0 || (deleting && o.doomed.empty()) || (o.trace && o.random) ||
        (!o.trace && (o.find || deleting)) ||
        (rounds && (o.mode != 0 || o.random || o.clusters)) ||
        (o.deletion == "shift" && o.mode != 0))
        o.valid = false;
    return o;
}

// The start of a trace line: what is done to which word, its bucket, and
// the slots probed, in order. The word is written byte for byte, and is
// one field of the line, since the program's words hold no blanks.
void trace(const char* what, const std::string& word, std::size_t h,
           const std::vector<std::size_t>& slots)
{
    std::printf("%s ", what);
    std::fwrite(word.data(), 1, word.size(), stdout);
    std::printf(" (bucket %zu): probes", h);
    for (std::size_t k : slots)
        std::printf(" %zu", k);
    std::printf(", ");
}

// How a search that did not find its word ended: at a free slot, or, in a
// sequence that holds none, back where it began.
void traceMiss(const Table& t, const std::vector<std::size_t>& slots)
{
    if (t.state[slots.back()] == Free)
        std::printf("not found, slot %zu is free\n", slots.back());
    else
        std::printf("not found, no free slot in its sequence\n");
}

// An insertion that took p probes, or found no free slot (p = 0) after
// its whole sequence.
void traceInsert(const Table& t, const std::string& word, std::size_t h,
                 std::size_t s, std::size_t p)
{
    std::vector<std::size_t> slots = t.path(h, s, p > 0 ? p : t.period(s));
    trace("insert", word, h, slots);
    if (p > 0)
        std::printf("in slot %zu\n", slots.back());
    else
        std::printf("no free slot\n");
}

// Once all words are in: deletes the words named, one copy each, in the
// order given, then looks up the run's last word, to show what deleting
// did to a search. Each search is traced, and what each slot becomes.
void deleteAndFind(Table& t, const Options& o,
                   const std::vector<std::string>& words,
                   const std::vector<std::size_t>& home,
                   const std::vector<std::size_t>& step)
{
    auto found = [&](const std::vector<std::size_t>& slots,
                     const std::string& name) {
        std::size_t k = slots.back();
        return t.state[k] == Full && words[t.word[k]] == name;
    };
    for (const std::string& name : o.doomed) {
        std::size_t w = static_cast<std::size_t>(
            std::find(words.begin(), words.end(), name) - words.begin());
        std::vector<std::size_t> slots =
            t.search(words, name, home[w], step[w]);
        trace("delete", name, home[w], slots);
        if (!found(slots, name)) {
            traceMiss(t, slots);
            continue;
        }
        std::size_t s = slots.back();
        if (o.deletion != "shift") {
            t.state[s] = Tomb;
            t.word[s] = none;
            std::printf("slot %zu becomes a tombstone\n", s);
            continue;
        }
        std::printf("slot %zu becomes free\n", s);
        for (auto [from, to] : t.shiftBack(s, home)) {
            std::printf("move ");
            const std::string& moved = words[t.word[to]];
            std::fwrite(moved.data(), 1, moved.size(), stdout);
            std::printf(" (bucket %zu): from slot %zu to slot %zu, slot %zu "
                        "becomes free\n",
                        home[t.word[to]], from, to, from);
        }
    }
    std::size_t w = words.size() - 1;
    std::vector<std::size_t> slots =
        t.search(words, words[w], home[w], step[w]);
    trace("find", words[w], home[w], slots);
    if (found(slots, words[w]))
        std::printf("found in slot %zu\n", slots.back());
    else
        traceMiss(t, slots);
}

// The runs of full slots: with linear probing, the clusters that make its
// searches long. How many there are, the longest (the first from slot 0
// of that length) and how many runs and slots each range of lengths
// holds; the ranges double (1, 2 to 3, 4 to 7, ...), so that a table of
// any size takes a few lines. A run may go round the end of the table.
void printRuns(const Table& t)
{
    // Start after a free slot, so that no run is cut in two; one slot at
    // least is free.
    std::size_t gap = 0;
    while (t.state[gap] == Full)
        gap++;
    std::vector<std::size_t> runs, slots;
    std::size_t count = 0, longest = 0, from = 0, length = 0;
    for (std::size_t i = 1; i <= t.size; i++) {
        std::size_t k = (gap + i) % t.size;
        if (t.state[k] == Full) {
            length++;
            continue;
        }
        if (length == 0)
            continue;
        std::size_t start = (k + t.size - length) % t.size;
        if (length > longest || (length == longest && start < from)) {
            longest = length;
            from = start;
        }
        std::size_t range = 0;
        while (std::size_t{2} << range <= length)
            range++;
        if (runs.size() <= range) {
            runs.resize(range + 1);
            slots.resize(range + 1);
        }
        runs[range]++;
        slots[range] += length;
        count++;
        length = 0;
    }
    std::printf("runs of full slots: %zu, the longest %zu long, from slot "
                "%zu\n",
                count, longest, from);
    for (std::size_t r = 0; r < runs.size(); r++) {
        std::size_t low = std::size_t{1} << r, high = 2 * low - 1;
        if (r == 0)
            std::printf("runs 1 long: ");
        else
            std::printf("runs %zu to %zu long: ", low, high);
        std::printf("%zu, %zu slots in all\n", runs[r], slots[r]);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const Options o = options(argc, argv);
    if (!o.valid)
        return fail("usage: open linear|quadratic|double [random] "
                    "[clusters], open linear tombstones|shift, or open "
                    "linear|quadratic|double trace [find] [clusters] "
                    "[tombstones|shift] [delete WORD...]");
    const std::string how = argv[1];
    const int mode = o.mode;
    const bool throwing = o.random;
    // The rounds of deletions; deleting by name is traced, after them.
    const std::string del = o.trace ? "" : o.deletion;

    // The run: the size, then each word and its bucket. Should several
    // runs come, the last one's size holds, and every run's words go in.
    std::size_t size = 0;
    std::vector<std::string> words;
    std::vector<std::size_t> home;
    for (const Run& run : readRuns(std::cin)) {
        size = run.size;
        words.insert(words.end(), run.words.begin(), run.words.end());
        home.insert(home.end(), run.buckets.begin(), run.buckets.end());
    }
    if (size == 0)
        return fail("no table size in the input");
    if (words.empty())
        return fail("no words in the input");
    // With find, the last word is only looked up: the words put in are n.
    std::size_t n = o.find ? words.size() - 1 : words.size();
    if (n == 0)
        return fail("no words to put in before the one to find");
    if (n >= size)
        return fail(std::to_string(n) + " words leave none of " +
                    std::to_string(size) + " slots free");
    // A word is deleted from where the program's bucket for it says.
    for (const std::string& name : o.doomed)
        if (std::find(words.begin(), words.end(), name) == words.end())
            return fail("cannot delete " + name +
                        ": it is not among the words read");

    Table t{size, mode, std::vector<char>(size, Free),
            std::vector<std::size_t>(size, none)};
    std::vector<std::size_t> step(words.size(), 1);
    if (mode == 2)
        for (std::size_t w = 0; w < words.size(); w++) {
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
            if (o.trace)
                traceInsert(t, words[w], home[w], step[w], p);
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
        if (o.clusters)
            printRuns(t);
        if (throwing)
            throws(probes / static_cast<double>(n), missed);
        if (o.trace)
            deleteAndFind(t, o, words, home, step);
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
            if (del == "shift")
                t.shiftBack(s, home);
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
