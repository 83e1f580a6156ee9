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

    // The runs: each starts with its size line; a word's name comes from
    // its trace line, its bucket from the line after.
    std::vector<long> sizes;
    std::vector<std::vector<std::string>> words;
    std::vector<std::vector<long>> bucket;
    std::string line, word;
    const std::string range = "bucket IDs from zero to ",
                      sum = "character sum of ",
                      hashed = "Your word hashed to ";
    while (std::getline(std::cin, line)) {
        std::string::size_type at;
        if ((at = line.find(range)) != std::string::npos) {
            sizes.push_back(std::stol(line.substr(at + range.size())) + 1);
            words.emplace_back();
            bucket.emplace_back();
        }
        if ((at = line.find(sum)) != std::string::npos)
            word = line.substr(at + sum.size(),
                               line.rfind(" is ") - at - sum.size());
        if ((at = line.find(hashed)) != std::string::npos && !words.empty()) {
            words.back().push_back(word);
            bucket.back().push_back(std::stol(line.substr(at + hashed.size())));
        }
    }
    std::size_t hashes = sizes.size();
    if (hashes < 2)
        return fail("two runs or more are needed, one for each hash");
    for (std::size_t j = 1; j < hashes; j++)
        if (sizes[j] != sizes[0] || words[j] != words[0])
            return fail("run " + std::to_string(j + 1) +
                        " has other words or another size than run 1");
    long n = static_cast<long>(words[0].size());
    if (n == 0)
        return fail("no words in the input");

    // Each slot holds a word of the run, or -1, and which of the word's
    // hashes put it there, so that a word pushed out knows where to go next.
    long buckets = sizes[0], slots = buckets * width;
    std::vector<long> held(static_cast<std::size_t>(slots), -1);
    std::vector<std::size_t> by(static_cast<std::size_t>(slots), 0);
    const int most = 1000;

    for (long next = 0; next < n; next++) {
        long w = next;
        std::size_t j = 0;
        bool placed = false;
        for (int move = 0; move < most && !placed; move++) {
            long b = bucket[j][static_cast<std::size_t>(w)];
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
