// The program's texts, as the tests expect to see them.
#pragma once

#include <string>

inline const std::string kBanner =
    "Hash Function - Simple (Practice - solved)\n";
inline const std::string kSizePrompt =
    "Enter an INTEGER SIZE for your hash table: ";
inline const std::string kWordPrompt = "\nEnter a word (string) to insert: ";
inline const std::string kBadSize = "simple-hash: the table size must be a "
                                    "whole number from 1 to 2147483647\n";
inline const std::string kNoSize = "simple-hash: no table size given\n";

// Everything up to the first word prompt, for a table of `last` + 1 buckets.
inline std::string opening(long long last)
{
    return kBanner + kSizePrompt +
           "Your hash function will create bucket IDs from zero to " +
           std::to_string(last) + "\n";
}

// One turn: the word prompt, the trace line and the result line.
inline std::string turn(const std::string& word, long long sum, int id)
{
    return kWordPrompt + "character sum of " + word + " is " +
           std::to_string(sum) + "(before modulo)\nYour word hashed to " +
           std::to_string(id) + "\n";
}

// How standard output ends when input runs out at a word prompt.
inline const std::string kEnd = kWordPrompt + "\n";
