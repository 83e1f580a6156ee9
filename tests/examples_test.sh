#!/usr/bin/env bash
# The scripts of examples/, each on a few tables small enough to work out
# by hand, and on input they cannot use. Usage:
#   examples_test.sh AWK SIMPLE_HASH
# AWK is mawk or gawk; one that is not installed is skipped with status 77,
# which ctest reports as skipped. Every expected line below was worked out
# from the rule the script states, in the comment beside it.
set -uo pipefail
# check runs at the end of a pipe, and must count in this shell.
shopt -s lastpipe

#   examples_test.sh c++ SIMPLE_HASH OPEN GROW
# runs the C++ examples instead, built as OPEN and GROW.
awk=$1 simple_hash=$2
examples=$(cd "$(dirname "$0")/../examples" && pwd)
if [ "$awk" != c++ ] && ! command -v "$awk" > /dev/null; then
    echo "examples_test: $awk is not installed: its runs are skipped"
    exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failed=0 cases=0
# check NAME STATUS STDOUT STDERR SCRIPT [AWK ARGS...], the input on stdin:
# the script's whole output, its messages and its exit status must be the
# ones given; with keep set, only the parts of its output that match that
# grep pattern. Each run has a deadline of its own.
keep=
# The C++ examples' cases, defined below the awk scripts' helpers.
cxx() {
    local open=$1 grow=$2
    # open.cpp, linear: 5 slots, a a (97 → 2) in slots 2 and 3, at 1 and 2
    # probes. A miss from slots 0 to 4 probes 1, 1, 3, 2, 1: 8/5. α = 0.4:
    # ½(1 + 1/0.6) = 1.33 and ½(1 + 1/0.36) = 1.89.
    run 5 a a | check 'linear probing' 0 '2 words in 5 slots: a load factor α of 0.40, by linear probing
finding a word probes 1.50 slots on average, 2 at worst
a miss probes 1.60 slots on average
thrown at random: 1.33 for a word, 1.89 for a miss' '' "$open" linear
    # Quadratic: 7 slots, a a a a (97 → 6): from 6 the slots 6, 7 → 0, 5,
    # 10 → 3, ...; the words take 6, 0, 5 and 3 at 1 to 4 probes. Slots 1, 2
    # and 4 stay free, and misses from 0 to 6 probe 2, 1, 1, 2, 1, 3 (5, 6,
    # 4) and 5 (6, 0, 5, 3, 2): 15/7. α = 4/7: 1 - ln(3/7) - 2/7 = 1.56 and
    # 7/3 - 4/7 - ln(3/7) = 2.61.
    run 7 a a a a | check 'quadratic probing' 0 '4 words in 7 slots: a load factor α of 0.57, by quadratic probing
finding a word probes 2.50 slots on average, 4 at worst
a miss probes 2.14 slots on average
thrown at random: 1.56 for a word, 2.61 for a miss' '' "$open" quadratic
    # Double: 7 slots, a 97 → 6 with the step 1 + 97 mod 6 = 2, h 104 → 6
    # with the step 3, o 111 → 6 with the step 4: a in 6, h in 6 + 3 → 2, o
    # in 6 + 4 → 3 at 1, 2 and 2 probes. Misses from 0 to 6 take the steps
    # 2, 3, 4, 2, 3, 4, 2: 1, 1, 4 (2, 6, 3, 0), 2 (3, 5), 1, 1, 2 (6, 1):
    # 12/7. α = 3/7: ln(7/4)/(3/7) = 1.31 and 7/4.
    run 7 a h o | check 'double hashing' 0 '3 words in 7 slots: a load factor α of 0.43, by double hashing
finding a word probes 1.67 slots on average, 2 at worst
a miss probes 1.71 slots on average
thrown at random: 1.31 for a word, 1.75 for a miss' '' "$open" double
    # Deletion: 11 slots, a to j, whose homes 97 to 106 are 9, 10, 0, ..., 7.
    # The first 8 (a to h) fill 9, 10, 0 to 5; misses from 0 to 10 probe
    # 7, 6, 5, 4, 3, 2, 1, 1, 1, 9, 8: 47/11; ½(1 + (11/3)²) = 7.22. Each
    # round deletes the oldest word and inserts the next of the ten: after
    # 40, a to h again, with tombstones in the homes of i and j, 6 and 7,
    # and only slot 8 free: misses probe 1 to 11, 66/11, and at a load of
    # 10/11, ½(1 + 11²) = 61. Each word is in its home: one probe.
    run 11 {a..j} | check 'tombstones' 0 '8 words in 11 slots: a load factor α of 0.73
a miss probes 4.27 slots on average; thrown at random, 7.22
after 40 rounds of deleting 1 words and inserting 1 others, with tombstones:
8 words and 2 tombstones: a load of 0.91
a miss probes 6.00 slots on average; thrown at random at that load, 61.00
finding a word probes 1.00 slots on average' '' "$open" linear tombstones
    # Shifting back. Linear probing fills the same slots, with the same
    # total of probes for finding every word, whatever the order the words
    # came in; after 40 rounds of one word out and one in, the words are
    # the first 8 again, and nothing is left behind. So the end is as the
    # start. a b c d l e f g h w have the homes 9 10 0 1 9 2 3 4 5 9: the
    # first 8 take 1, 1, 1, 1, 5 (l: 9 to 2), 2, 2, 2 probes, 15/8, and
    # fill 9, 10 and 0 to 5 as above. f q a b c d e g h i have the homes
    # 3 3 9 10 0 1 2 4 5 6: 1, 2, 1, 1, 1, 1, 1, 2 probes, 10/8, the same
    # slots.
    for words in 'a b c d l e f g h w:1.88' 'f q a b c d e g h i:1.25'; do
        read -ra order <<< "${words%:*}"
        run 11 "${order[@]}" | check "shifting back, ${words%:*}" 0 "8 words in 11 slots: a load factor α of 0.73
a miss probes 4.27 slots on average; thrown at random, 7.22
after 40 rounds of deleting 1 words and inserting 1 others, shifting back:
8 words and 0 tombstones: a load of 0.73
a miss probes 4.27 slots on average; thrown at random at that load, 7.22
finding a word probes ${words#*:} slots on average" '' "$open" linear shift
    done
    run 2 a b | check 'no free slot' 1 '' 'open: 2 words leave none of 2 slots free' "$open" linear
    # 5 slots, a prime that leaves 1 divided by 4: squares leave 0, 1 or 4
    # divided by 5, and from 2, h ± i² reaches 1, 2 and 3 alone.
    run 5 a a a a | check 'a sequence that misses a free slot' 1 '' 'open: no free slot in the probe sequence of a, word 4' "$open" quadratic
    echo x | check 'no size' 1 '' 'open: no table size in the input' "$open" linear
    run 5 | check 'no words' 1 '' 'open: no words in the input' "$open" linear
    run 5 a | check 'no probe sequence' 1 '' 'open: usage: open linear|quadratic|double, or open linear tombstones|shift' "$open"
    run 5 a | check 'tombstones for double hashing' 1 '' 'open: usage: open linear|quadratic|double, or open linear tombstones|shift' "$open" double tombstones

    # grow.cpp: doubling from 8 at the 9th and the 17th word moves 8 and 16.
    keep='.* doubling .*\|the fullest .*'
    printf '%s\n' a | check 'one word' 0 '1 words; doubling from 8 buckets: 8 buckets, 0 moves, 0.000 a word
the fullest bucket holds 1; finding a word compares it with 1.00 words on average' '' "$grow"
    keep='.* doubling .*'
    printf '%s\n' {a..q} a b | check 'seventeen words, two again' 0 '17 words; doubling from 8 buckets: 32 buckets, 24 moves, 1.412 a word' '' "$grow"
    keep=
    : | check 'no words' 1 '' 'grow: no words in the input' "$grow"
}
lines() { [ -z "$1" ] || printf '%s\n' "$1"; }
check() {
    local name=$1 status=$2 out=$3 err=$4 script=$5
    shift 5
    cases=$((cases + 1))
    if [[ $script == *.awk ]]; then
        timeout 60 "$awk" "$@" -f "$examples/$script" > "$scratch/out" 2> "$scratch/err"
    else
        timeout 60 "$script" "$@" > "$scratch/out" 2> "$scratch/err"
    fi
    local got=$?
    if [ -n "$keep" ]; then
        grep -o "$keep" "$scratch/out" > "$scratch/kept"
        mv "$scratch/kept" "$scratch/out"
    fi
    if [ "$got" != "$status" ] || [ "$(cat "$scratch/out")" != "$out" ] ||
        [ "$(cat "$scratch/err")" != "$err" ]; then
        echo "FAIL: $awk, $script: $name"
        echo "status $got, expected $status"
        diff <(lines "$out") "$scratch/out" | sed 's/^/stdout: /'
        diff <(lines "$err") "$scratch/err" | sed 's/^/stderr: /'
        failed=1
    fi
}
# The program's output for a size and words; the table sizes below are
# chosen so that the words' character sums are easy to reduce by hand:
# a b c d e are 97 98 99 100 101.
run() { printf '%s\n' "$@" | timeout 60 "$simple_hash"; }
# The lines the scripts read, for tables too large to type: a size, then
# bucket IDs.
ids() {
    echo "Your hash function will create bucket IDs from zero to $(($1 - 1))"
    shift
    printf 'Your word hashed to %s\n' "$@"
}

if [ "$awk" = c++ ]; then
    cxx "$3" "$4"
    echo "examples_test: c++: $cases cases, $([ $failed = 0 ] && echo all passed || echo some failed)"
    exit "$failed"
fi

# table.awk. 3 buckets: a 97 → 1, b 98 → 2, c 99 → 0, d 100 → 1.
run 3 a b c d | check 'four words, two in bucket 1' 0 'bucket 0: c
bucket 1: a d
bucket 2: b
4 words in 3 buckets: a load factor of 1.3
finding a word in bucket 1 compares it with up to 2 words' '' table.awk
run 4 b | check 'one word: no bucket to compare in' 0 'bucket 0:
bucket 1:
bucket 2: b
bucket 3:
1 words in 4 buckets: a load factor of 0.2' '' table.awk
echo x | check 'no size' 1 '' 'table.awk: no table size in the input' table.awk

# spread.awk. 3 buckets, as above; bars of 50 * count / most. The random
# throw: x = 16807 x mod 2147483647 from 20261221 gives 1227925121,
# 419660977, 905743691 and 1470124701, which leave 2, 1, 2, 0 divided by 3.
run 3 a b c d | check 'four words in three buckets' 0 '        0-0       1 #########################
        1-1       2 ##################################################
        2-2       1 #########################
4 words in 3 buckets: a load factor of 1.3
used 3 of 3 buckets; the fullest holds 2, the emptiest 1
thrown at random: 3 of 3 buckets; the fullest would hold 2
bucket 1 holds 2 words: a d' '' spread.awk
# 40 buckets in 20 ranges of 2: a 97 → 17 and e 101 → 21, in ranges 8 and
# 10; 38 buckets empty. Thrown, the first three numbers above leave 1, 17
# and 11 divided by 40.
run 40 a e e | check 'twenty ranges, empty buckets' 0 '        0-1       0
        2-3       0
        4-5       0
        6-7       0
        8-9       0
      10-11       0
      12-13       0
      14-15       0
      16-17       1 #########################
      18-19       0
      20-21       2 ##################################################
      22-23       0
      24-25       0
      26-27       0
      28-29       0
      30-31       0
      32-33       0
      34-35       0
      36-37       0
      38-39       0
3 words in 40 buckets: a load factor of 0.1
used 2 of 40 buckets; the fullest holds 2, the emptiest 0
thrown at random: 3 of 40 buckets; the fullest would hold 1
bucket 21 holds 2 words: e e' '' spread.awk
# Nine words in one bucket: the first eight are named.
run 1 {a..i} | check 'a bucket of more than eight' 0 '        0-0       9 ##################################################
9 words in 1 buckets: a load factor of 9.0
used 1 of 1 buckets; the fullest holds 9, the emptiest 9
thrown at random: 1 of 1 buckets; the fullest would hold 9
bucket 0 holds 9 words: a b c d e f g h ...' '' spread.awk
# 21 buckets in 20 ranges: range r starts at bucket ceil(21 r / 20), so
# range 0 is 0-1, since 21/20 = 1.05 rounds up to 2, and range r is r+1
# alone after it; bucket b is in range int(20 b / 21). T 84 and U 85 are
# 0 and 1, both range 0; a 97 → 13, range 12. The bars: 3 words make 50,
# one makes 50/3 = 16.67, which rounds to 17. Load 4/21 = 0.19. Thrown,
# the four numbers above leave 17, 1, 20 and 3 divided by 21.
run 21 T U U a | check 'ranges that start rounded up, a bar rounded up' 0 '        0-1       3 ##################################################
        2-2       0
        3-3       0
        4-4       0
        5-5       0
        6-6       0
        7-7       0
        8-8       0
        9-9       0
      10-10       0
      11-11       0
      12-12       0
      13-13       1 #################
      14-14       0
      15-15       0
      16-16       0
      17-17       0
      18-18       0
      19-19       0
      20-20       0
4 words in 21 buckets: a load factor of 0.2
used 3 of 21 buckets; the fullest holds 2, the emptiest 0
thrown at random: 4 of 21 buckets; the fullest would hold 1
bucket 1 holds 2 words: U U' '' spread.awk
run 2 | check 'no words' 0 '        0-0       0
        1-1       0
0 words in 2 buckets: a load factor of 0.0' '' spread.awk
echo x | check 'no size' 1 '' 'spread.awk: no table size in the input' spread.awk

# cost.awk. 3 buckets, as above: a, b and c are first in their buckets and
# cost 1 each, d second in bucket 1 costs 2: 5 / 4 = 1.25 on average. α is
# 4/3, and 1 + α/2 = 5/3.
run 3 a b c d | check 'a chain of two' 0 '4 words in 3 buckets: a load factor α of 1.3
finding a word compares it with 1.25 words on average, 2 at worst
thrown at random: 1 + α/2 = 1.67 on average' '' cost.awk
# One bucket: the n-th word costs n, so (1 + 2 + 3) / 3 = 2.
run 1 a b c | check 'one bucket' 0 '3 words in 1 buckets: a load factor α of 3.0
finding a word compares it with 2.00 words on average, 3 at worst
thrown at random: 1 + α/2 = 2.50 on average' '' cost.awk
echo x | check 'no size' 1 '' 'cost.awk: no table size in the input' cost.awk
run 5 | check 'no words' 1 '' 'cost.awk: no words in the input' cost.awk

# miss.awk. 3 buckets, as above: Σn² = 1 + 4 + 1 = 6 over 4 words; α = 4/3,
# and 1 + α - 1/M = 2.
run 3 a b c d | check 'a chain of two' 0 '4 words in 3 buckets: a load factor α of 1.3
a miss in a bucket chosen at random compares it with α = 1.33 words
a miss that lands where the words land compares it with 1.50 words on average
thrown at random: 1 + α - 1/M = 2.00 on average' '' miss.awk
# All in one bucket of 4: 3²/3 = 3; α = 0.75, 1 + 0.75 - 0.25 = 1.5.
run 4 a e i | check 'one chain' 0 '3 words in 4 buckets: a load factor α of 0.8
a miss in a bucket chosen at random compares it with α = 0.75 words
a miss that lands where the words land compares it with 3.00 words on average
thrown at random: 1 + α - 1/M = 1.50 on average' '' miss.awk
echo x | check 'no size' 1 '' 'miss.awk: no table size in the input' miss.awk
run 5 | check 'no words' 1 '' 'miss.awk: no words in the input' miss.awk

# chisq.awk: Σ (n - α)²/α over the M buckets, against M - 1 give or take
# √(2(M - 1)(1 - 1/N)).
# 2 buckets, a c e all in bucket 1: α = 1.5, (1.5² + 1.5²)/1.5 = 3;
# (3 - 1)/√(4/3) = 1.73; 3·2/(2·2) = 1.5 pairs expected.
run 2 a c e | check 'within three deviations above' 0 '3 words in 2 buckets: a load factor of 1.5
chi-squared is 3; thrown at random, 1 give or take 1
as a random throw might be: 1.7 standard deviations above' '' chisq.awk
# 8 words in bucket 1 of 2: α = 4, (16 + 16)/4 = 8, (8 - 1)/√(7/4) = 5.29.
run 2 a a a a a a a a | check 'far above' 0 '8 words in 2 buckets: a load factor of 4.0
chi-squared is 8; thrown at random, 1 give or take 1
more uneven than a random throw: 5.3 standard deviations above' '' chisq.awk
# a to t in 20 buckets: 97 to 116 leave 17, 18, 19, 0, ..., 16, one word a
# bucket; χ² = 0, -19/√(38 · 19/20) = -19/6.01 = -3.16.
run 20 {a..t} | check 'far below' 0 '20 words in 20 buckets: a load factor of 1.0
chi-squared is 0; thrown at random, 19 give or take 6
more even than a random throw: 3.2 standard deviations below' '' chisq.awk
# 4 words, one in each of 4 buckets: χ² = 0, -3/√(6 · 3/4) = -1.41.
run 4 a b c d | check 'within three deviations below' 0 '4 words in 4 buckets: a load factor of 1.0
chi-squared is 0; thrown at random, 3 give or take 2
as a random throw might be: 1.4 standard deviations below' '' chisq.awk
# 2 words in 100 buckets, apart: α = 0.02, 98·0.02 + 2·0.98²/0.02 = 98;
# (98 - 99)/√(198/2) = -0.10; 2·1/200 = 0.01 pairs expected, below one.
run 100 a b | check 'an empty table' 0 '2 words in 100 buckets: a load factor of 0.0
chi-squared is 98; thrown at random, 99 give or take 10
as even as a random throw: within one standard deviation
at random, less than one pair of words would share a bucket: a verdict needs a wide margin' '' chisq.awk
echo x | check 'no size' 1 '' 'chisq.awk: no table size in the input' chisq.awk
run 5 | check 'no words' 1 '' 'chisq.awk: no words in the input' chisq.awk
run 1 a | check 'one bucket' 1 '' 'chisq.awk: one bucket has no spread to measure' chisq.awk
run 5 a | check 'one word' 1 '' 'chisq.awk: one word has no spread to measure' chisq.awk

# chains.awk: Poisson counts M e^(-α) α^k / k!.
# 2 buckets, a c in bucket 1: α = 1, 2/e = 0.74 buckets of 0 words and as
# many of 1, 1/e = 0.37 of 2; after 2, 2 - 5/e = 0.16 is left, below a half.
run 2 a c | check 'two buckets' 0 '2 words in 2 buckets: a load factor of 1.0
words in bucket  buckets  at random
              0        1        0.7
              1        0        0.7
              2        1        0.4
      3 or more        0        0.2' '' chains.awk
# 20,000 words, 200 in each of 100 buckets. For a Poisson count of mean 200,
# P(X ≤ 164) = 0.00496 and P(X ≤ 165) = 0.00627: the lengths 0 to 164 give
# 0.496 buckets of 100, the low tail, and from 165 on a row each would not.
# At the top, P(X ≥ 238) = 0.00485 leaves 0.485 buckets. 165 to 237 are 73
# lengths, in 20 rows of 4: the row of 200 is 197 to 200.
mapfile -t many < <(for _ in $(seq 200); do seq 0 99; done)
ids 100 "${many[@]}" | check '100 buckets, 20,000 words' 0 '20000 words in 100 buckets: a load factor of 200.0
words in bucket  buckets  at random
          0-164        0        0.5
        165-168        0        0.6
        169-172        0        1.2
        173-176        0        2.2
        177-180        0        3.6
        181-184        0        5.4
        185-188        0        7.3
        189-192        0        9.2
        193-196        0       10.6
        197-200      100       11.2
        201-204        0       11.0
        205-208        0       10.0
        209-212        0        8.4
        213-216        0        6.5
        217-220        0        4.7
        221-224        0        3.2
        225-228        0        2.0
        229-232        0        1.2
        233-236        0        0.6
            237        0        0.1
    238 or more        0        0.5' '' chains.awk
echo x | check 'no size' 1 '' 'chains.awk: no table size in the input' chains.awk

# probe.awk: linear probing, a word in the first free slot from its bucket.
# 5 slots, c c c: 99 → 4, so slots 4, 0 and 1, at 1, 2 and 3 probes; α = 0.6,
# ½(1 + 1/0.4) = 1.75; the run 4, 0, 1 goes round the end: 3 long.
run 5 c c c | check 'a run round the end' 0 '3 words in 5 slots: a load factor α of 0.60
finding a word probes 2.00 slots on average, 3 at worst
thrown at random: ½(1 + 1/(1 - α)) = 1.75 on average
the longest run of full slots is 3 long' '' probe.awk
# 7 slots: a 97 → 6, b 98 → 0, h 104 → 6 walks 6, 0, to 1 (3 probes),
# c 99 → 1 walks to 2 (2 probes), e 101 → 3: runs 6-0-1-2-3, 5 long, and
# probes 1 + 1 + 3 + 2 + 1 = 8, 1.60 on average; ½(1 + 1/(2/7)) = 2.25.
run 7 a b h c e | check 'runs that meet' 0 '5 words in 7 slots: a load factor α of 0.71
finding a word probes 1.60 slots on average, 3 at worst
thrown at random: ½(1 + 1/(1 - α)) = 2.25 on average
the longest run of full slots is 5 long' '' probe.awk
run 2 a b | check 'no free slot' 1 '' 'probe.awk: 2 words leave none of 2 slots free' probe.awk
echo x | check 'no size' 1 '' 'probe.awk: no table size in the input' probe.awk
run 5 | check 'no words' 1 '' 'probe.awk: no words in the input' probe.awk

# picture.awk: one column a bucket below 800 buckets, each a line from
# 2·fewest - 1 to 2·most + 1 half words. 3 buckets, as above: c in 0, a d
# in 1, b in 2.
keep='[0-9]* words in [^<]*\|stroke-width="1" d="[^"]*'
run 3 a b c d | check 'the columns' 0 '4 words in 3 buckets: 3 used, up to bucket 2; the fullest holds 2, the emptiest 1
stroke-width="1" d="M0 1V3M1 3V5M2 1V3' '' picture.awk
# 1000 buckets in 800 columns: bucket b in column int(800 b / 1000), and
# column c starts at bucket ceil(1.25 c). a b c d d fill buckets 97 to 100,
# alone in columns 77 to 79; column 80 also has bucket 101, empty, so its
# line starts at 0 words.
run 1000 {a..d} d | check 'a column with an empty bucket' 0 '5 words in 1000 buckets: 4 used, up to bucket 100; the fullest holds 2, the emptiest 0
stroke-width="1" d="M77 1V3M78 1V3M79 1V3M80 -1V5' '' picture.awk
# The title is text in the SVG: <, & and > written as entities, quotes as
# they are, and the picture is well-formed XML.
title='x < y & z > "w" '"'v'"
keep='<text x="450" y="28"[^>]*>.*</text>'
run 3 a b c d | check 'a title with <, &, > and quotes' 0 '<text x="450" y="28" text-anchor="middle" font-size="20">x &lt; y &amp; z &gt; "w" '"'v'"'</text>' '' \
    picture.awk -v "title=$title"
keep=
if command -v xmllint > /dev/null; then
    cases=$((cases + 1))
    if ! run 3 a b c d | timeout 60 "$awk" -v "title=$title" -f "$examples/picture.awk" > "$scratch/title.svg" ||
        ! xmllint --noout "$scratch/title.svg"; then
        echo "FAIL: $awk, picture.awk: a title with <, &, > and quotes: not well-formed XML"
        failed=1
    fi
else
    echo "examples_test: xmllint (libxml2-utils) is not installed: the SVG is not checked as XML"
fi
run 3 a b | check 'top too low' 1 '' 'picture.awk: top must be a whole number of at least 1, the words in the fullest bucket, not x' picture.awk -v top=x
echo x | check 'no size' 1 '' 'picture.awk: no table size in the input' picture.awk
run 5 | check 'no words' 1 '' 'picture.awk: no words in the input' picture.awk

echo "examples_test: $awk: $cases cases, $([ $failed = 0 ] && echo all passed || echo some failed)"
exit "$failed"
