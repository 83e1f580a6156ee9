// runs.hpp - the runs of simple-hash that the C++ examples read
//
// The examples read what the program prints, and keep three kinds of line.
// A run starts with the line that gives the table's size,
//   Your hash function will create bucket IDs from zero to 12
// so that the size is that number plus one; then, for each word, the line
// that names it, and the line that gives its bucket:
//   character sum of cat is 312(before modulo)
//   Your word hashed to 0
// A prompt may come first on the same line, so each text is looked for
// anywhere in a line. Every other line is skipped; so is a word's bucket
// before any size line. Several runs may come one after another (the same
// words under two hashes, say, or words then misses): each size line
// starts a new run. The word is what lies between "character sum of " and
// the last " is " of its line; the bucket line says nothing of the word,
// so it takes the one named last.
//
// It is a header, beside the programs that include it, so that each of
// them still builds with one line, c++ -std=c++17 -O2 -o build/NAME
// examples/NAME.cpp, here or where the examples are installed.

#ifndef SIMPLE_HASH_EXAMPLES_RUNS_HPP
#define SIMPLE_HASH_EXAMPLES_RUNS_HPP

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

// One run: its table size, and its words in order, each with its bucket.
struct Run {
    std::size_t size = 0;
    std::vector<std::string> words;
    std::vector<std::size_t> buckets;
};

// Every run of the input, in order.
inline std::vector<Run> readRuns(std::istream& in)
{
    std::vector<Run> runs;
    std::string line, word;
    const std::string range = "bucket IDs from zero to ",
                      sum = "character sum of ",
                      hashed = "Your word hashed to ";
    while (std::getline(in, line)) {
        std::string::size_type at;
        if ((at = line.find(range)) != std::string::npos) {
            runs.emplace_back();
            runs.back().size = std::stoul(line.substr(at + range.size())) + 1;
        }
        if ((at = line.find(sum)) != std::string::npos)
            word = line.substr(at + sum.size(),
                               line.rfind(" is ") - at - sum.size());
        if ((at = line.find(hashed)) != std::string::npos && !runs.empty()) {
            runs.back().words.push_back(word);
            runs.back().buckets.push_back(
                std::stoul(line.substr(at + hashed.size())));
        }
    }
    return runs;
}

#endif
