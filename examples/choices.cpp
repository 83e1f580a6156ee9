// choices.cpp - the emptiest of several buckets, filled from simple-hash runs
//
//   c++ -std=c++17 -O2 -o build/choices examples/choices.cpp
//   for hash in hashr hash31; do (echo 104327; cat /usr/share/dict/words) |
//   ./build/$hash; done | ./build/choices
//
// Reads two or more runs of the program, one after the other, each of the
// same words at the same size: each run is one hash function, and gives
// each word one bucket, one choice. With c choices, a chained table puts
// each word into the bucket that holds the fewest words so far of its
// first c buckets, the first of them if several hold as few; finding a
// word then searches all c, and a miss compares it with the words of all
// c. For every c from one to the number of runs, it shows how many words
// the fullest bucket holds.

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

int fail(const std::string& message)
{
    std::cerr << "choices: " << message << '\n';
    return 1;
}

} // namespace

int main(int argc, char**)
{
    if (argc > 1)
        return fail("usage: choices, the runs on standard input");

    // The runs: each starts with its size line; a word's name comes from
    // its trace line, its bucket from the line after.
    std::vector<long> sizes;
    std::vector<std::vector<std::string>> words;
    std::vector<std::vector<std::size_t>> bucket;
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
            bucket.back().push_back(
                std::stoul(line.substr(at + hashed.size())));
        }
    }
    std::size_t runs = sizes.size();
    if (runs == 0)
        return fail("no table size in the input");
    for (std::size_t j = 1; j < runs; j++)
        if (sizes[j] != sizes[0] || words[j] != words[0])
            return fail("run " + std::to_string(j + 1) +
                        " has other words or another size than run 1");
    std::size_t n = words[0].size();
    if (n == 0)
        return fail("no words in the input");

    std::size_t size = static_cast<std::size_t>(sizes[0]);
    for (std::size_t c = 1; c <= runs; c++) {
        std::vector<long> held(size, 0);
        for (std::size_t w = 0; w < n; w++) {
            std::size_t best = bucket[0][w];
            for (std::size_t j = 1; j < c; j++)
                if (held[bucket[j][w]] < held[best])
                    best = bucket[j][w];
            held[best]++;
        }
        std::printf("%zu choice%s: the fullest bucket holds %ld\n", c,
                    c > 1 ? "s" : "",
                    *std::max_element(held.begin(), held.end()));
    }
    return 0;
}
