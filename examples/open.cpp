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
// word of the run in turn.
//
//   ... | ./build/open linear tombstones    or    linear shift
//
// deletes too: the first 80% of the words go in; then, 40 times, the
// eighth of the words that went in first is deleted and as many words of
// the run that are not in the table go in. A deleted word leaves a
// tombstone, which a search walks past and an insertion reuses; or, with
// shift, the words after it in its run move back to close the gap
// (Knuth's Algorithm R), and nothing is left behind.

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <iostream>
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
    if (mode < 0 || argc > 3 ||
        (argc == 3 && (mode != 0 || (del != "tombstones" && del != "shift"))))
        return fail("usage: open linear|quadratic|double, or open linear "
                    "tombstones|shift");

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
        for (std::size_t i = 0; i < size; i++) {
            std::size_t s = t.slot(home[w], step[w], i);
            if (t.state[s] != Full) {
                t.state[s] = Full;
                t.word[s] = w;
                return i + 1;
            }
        }
        return std::size_t{0};
    };
    // The probes of a miss from slot h with step s, up to a free slot.
    auto miss = [&](std::size_t h, std::size_t s) {
        std::size_t i = 0;
        while (i < size && t.state[t.slot(h, s, i)] != Free)
            i++;
        return i + 1;
    };
    auto missAverage = [&]() {
        double probes = 0;
        for (std::size_t h = 0; h < size; h++)
            probes += static_cast<double>(miss(h, step[h % n]));
        return probes / static_cast<double>(size);
    };
    // Knuth's averages for a random hash at load a: linear probing; h ± i²
    // taken as his secondary clustering; double hashing as uniform probing.
    auto knuth = [&](double a, bool found) {
        if (mode == 0)
            return found ? (1 + 1 / (1 - a)) / 2
                         : (1 + 1 / ((1 - a) * (1 - a))) / 2;
        if (mode == 1)
            return found ? 1 - std::log(1 - a) - a / 2
                         : 1 / (1 - a) - a - std::log(1 - a);
        return found ? std::log(1 / (1 - a)) / a : 1 / (1 - a);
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
        std::printf("a miss probes %.2f slots on average\n", missAverage());
        std::printf("thrown at random: %.2f for a word, %.2f for a miss\n",
                    knuth(a, true), knuth(a, false));
        return 0;
    }

    std::size_t live = n * 8 / 10, batch = live / 8;
    for (std::size_t w = 0; w < live; w++)
        insert(w);
    double a = static_cast<double>(live) / static_cast<double>(size);
    std::printf("%zu words in %zu slots: a load factor α of %.2f\n", live, size,
                a);
    std::printf("a miss probes %.2f slots on average; thrown at random, %.2f\n",
                missAverage(), knuth(a, false));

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
    std::printf("a miss probes %.2f slots on average; thrown at random at that "
                "load, %.2f\n",
                missAverage(), knuth(b, false));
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
