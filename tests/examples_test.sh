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
if [ "$awk" != c++ ] && [ "$awk" != further ] && ! command -v "$awk" > /dev/null; then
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
    local open=$1 grow=$2 words order list gone more case args doomed last inserted
    # open.cpp, linear: 5 slots, a a (97 → 2) in slots 2 and 3, at 1 and 2
    # probes. A miss from slots 0 to 4 probes 1, 1, 3, 2, 1: 8/5. α = 0.4:
    # ½(1 + 1/0.6) = 1.33 and ½(1 + 1/0.36) = 1.89.
    run 5 a a | check 'linear probing' 0 '2 words in 5 slots: a load factor α of 0.40, by linear probing
finding a word probes 1.50 slots on average, 2 at worst
a miss probes 1.60 slots on average
Knuth'\''s linear probing: 1.33 for a word, 1.89 for a miss' '' "$open" linear
    # Quadratic: 7 slots, a a a a (97 → 6): from 6 the slots 6, 7 → 0, 5,
    # 10 → 3, ...; the words take 6, 0, 5 and 3 at 1 to 4 probes. Slots 1, 2
    # and 4 stay free, and misses from 0 to 6 probe 2, 1, 1, 2, 1, 3 (5, 6,
    # 4) and 5 (6, 0, 5, 3, 2): 15/7. α = 4/7: 1 - ln(3/7) - 2/7 = 1.56 and
    # 7/3 - 4/7 - ln(3/7) = 2.61.
    run 7 a a a a | check 'quadratic probing' 0 '4 words in 7 slots: a load factor α of 0.57, by quadratic probing
finding a word probes 2.50 slots on average, 4 at worst
a miss probes 2.14 slots on average
Knuth'\''s secondary clustering: 1.56 for a word, 2.61 for a miss' '' "$open" quadratic
    # Double: 7 slots, a 97 → 6 with the step 1 + 97 mod 6 = 2, h 104 → 6
    # with the step 3, o 111 → 6 with the step 4: a in 6, h in 6 + 3 → 2, o
    # in 6 + 4 → 3 at 1, 2 and 2 probes. Misses from 0 to 6 take the steps
    # 2, 3, 4, 2, 3, 4, 2: 1, 1, 4 (2, 6, 3, 0), 2 (3, 5), 1, 1, 2 (6, 1):
    # 12/7. α = 3/7: ln(7/4)/(3/7) = 1.31 and 7/4.
    run 7 a h o | check 'double hashing' 0 '3 words in 7 slots: a load factor α of 0.43, by double hashing
finding a word probes 1.67 slots on average, 2 at worst
a miss probes 1.71 slots on average
Knuth'\''s uniform probing: 1.31 for a word, 1.75 for a miss' '' "$open" double
    # A search that never ends: 4 slots, so M - 1 = 3. c 99 → 3 with the
    # step 1 + 99 mod 3 = 1, then a 97 → 1 with the step 1 + 97 mod 3 = 2:
    # each in its home, at 1 probe. Misses from 0 to 3 take the steps of c,
    # a, c, a: from 0 and 2, 1 probe each, slots free; from 1 and 3 the
    # step 2 comes back round after 1, 3 (4 / gcd(2, 4) = 2 probes), both
    # full: never ending, counted apart, not charged. α = 0.5: ln 2 / 0.5 =
    # 1.39 and 1 / 0.5 = 2.
    run 4 c a | check 'misses that never end' 0 "2 words in 4 slots: a load factor α of 0.50, by double hashing
finding a word probes 1.00 slots on average, 1 at worst
a miss probes 1.00 slots on average
2 misses never end: no slot of their sequence is free
Knuth's uniform probing: 1.39 for a word, 2.00 for a miss" '' "$open" double
    # Thrown at random: one word in 4 slots, wherever it lands and whatever
    # its step (1 to 3, never back to its own slot at once), costs 1 probe
    # found; a miss costs 2 from its slot, 1 from the other 3: 5/4, in
    # every throw, so no spread, and the run is as every throw. a 97 → 1,
    # and the run's own measurement gives the same; α = 0.25: ½(1 + 1/0.75) = 1.17, ½(1 + 1/0.75²) = 1.39;
    # ln(4/3)/0.25 = 1.15, 4/3 = 1.33.
    for sequence in 'linear:linear:1.17:1.39' 'double:uniform:1.15:1.33'; do
        IFS=: read -r how model word miss <<< "$sequence"
        run 4 a | check "thrown at random, $how" 0 "1 words in 4 slots: a load factor α of 0.25, by $([ "$how" = double ] && echo double hashing || echo "$how probing")
finding a word probes 1.00 slots on average, 1 at worst
a miss probes 1.25 slots on average
Knuth's $model probing: $word for a word, $miss for a miss
thrown at random 100 times: 1.000 ± 0.000 for a word, 1.250 ± 0.000 for a miss
the run: as every throw for a word, as every throw for a miss" '' "$open" "$how" random
    done
    # Deletion: 11 slots, a to j, whose homes 97 to 106 are 9, 10, 0, ..., 7.
    # The first 8 (a to h) fill 9, 10, 0 to 5; misses from 0 to 10 probe
    # 7, 6, 5, 4, 3, 2, 1, 1, 1, 9, 8: 47/11; ½(1 + (11/3)²) = 7.22. Each
    # round deletes the oldest word and inserts the next of the ten: after
    # 40, a to h again, with tombstones in the homes of i and j, 6 and 7,
    # and only slot 8 free: misses probe 1 to 11, 66/11, and at a load of
    # 10/11, ½(1 + 11²) = 61. Each word is in its home: one probe.
    run 11 {a..j} | check 'tombstones' 0 '8 words in 11 slots: a load factor α of 0.73
a miss probes 4.27 slots on average; Knuth'\''s formula gives 7.22
after 40 rounds of deleting 1 words and inserting 1 others, with tombstones:
8 words and 2 tombstones: a load of 0.91
a miss probes 6.00 slots on average; Knuth'\''s formula at that load gives 61.00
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
a miss probes 4.27 slots on average; Knuth's formula gives 7.22
after 40 rounds of deleting 1 words and inserting 1 others, shifting back:
8 words and 0 tombstones: a load of 0.73
a miss probes 4.27 slots on average; Knuth's formula at that load gives 7.22
finding a word probes ${words#*:} slots on average" '' "$open" linear shift
    done
    run 2 a b | check 'no free slot' 1 '' 'open: 2 words leave none of 2 slots free' "$open" linear
    # 5 slots, a prime that leaves 1 divided by 4: squares leave 0, 1 or 4
    # divided by 5, and from 2, h ± i² reaches 1, 2 and 3 alone.
    run 5 a a a a | check 'a sequence that misses a free slot' 1 '' 'open: no free slot in the probe sequence of a, word 4' "$open" quadratic
    echo x | check 'no size' 1 '' 'open: no table size in the input' "$open" linear
    run 5 | check 'no words' 1 '' 'open: no words in the input' "$open" linear
    local usage='open: usage: open linear|quadratic|double [random] [clusters], open linear tombstones|shift, or open linear|quadratic|double trace [find] [clusters] [tombstones|shift] [delete WORD...]'
    run 5 a | check 'no probe sequence' 1 '' "$usage" "$open"
    run 5 a | check 'deleting at random' 1 '' "$usage" "$open" linear random shift
    run 5 a | check 'tombstones for double hashing' 1 '' "$usage" "$open" double tombstones

    # Traced: each word's bucket, the slots it probed and where it went,
    # then a lookup of the run's last word. 13 slots: cat, act and tac all
    # sum to 312 = 24 · 13, bucket 0. Linear probing: cat takes 0, act
    # probes 0 and 1, tac 0, 1 and 2. Quadratic, h, h + 1, h - 1: tac
    # probes 0, 1 and 0 - 1 → 12.
    keep='^\(insert\|delete\|move\|find\) .*'
    for sequence in linear:2 quadratic:12; do
        IFS=: read -r how third <<< "$sequence"
        run 13 cat act tac | check "traced, $how" 0 "insert cat (bucket 0): probes 0, in slot 0
insert act (bucket 0): probes 0 1, in slot 1
insert tac (bucket 0): probes 0 1 $third, in slot $third
find tac (bucket 0): probes 0 1 $third, found in slot $third" '' "$open" "$how" trace
    done
    # Deleting act by name, linear: its search probes 0 and 1. With a
    # tombstone in 1 (also the default), tac's search walks past it: 0, 1,
    # 2. Shifting back: tac, of home 0, lies after the gap at 1 and its
    # search passes it, so it moves back to 1, and 2 is free.
    for how in '' tombstones; do
        run 13 cat act tac | check "deleting by name, tombstones ${how:-by default}" 0 'insert cat (bucket 0): probes 0, in slot 0
insert act (bucket 0): probes 0 1, in slot 1
insert tac (bucket 0): probes 0 1 2, in slot 2
delete act (bucket 0): probes 0 1, slot 1 becomes a tombstone
find tac (bucket 0): probes 0 1 2, found in slot 2' '' "$open" linear trace $how delete act
    done
    run 13 cat act tac | check 'deleting by name, shifting back' 0 'insert cat (bucket 0): probes 0, in slot 0
insert act (bucket 0): probes 0 1, in slot 1
insert tac (bucket 0): probes 0 1 2, in slot 2
delete act (bucket 0): probes 0 1, slot 1 becomes free
move tac (bucket 0): from slot 2 to slot 1, slot 2 becomes free
find tac (bucket 0): probes 0 1, found in slot 1' '' "$open" linear trace shift delete act
    # Shifting back past a word that stays. 13 slots: h 104 → 0, j 106 → 2.
    # h h j h fill 0, 1, 2, 3. Deleting h empties 0: the h in 1 (home 0)
    # moves to 0; j, home 2, lies after the gap at 1 and at its own slot,
    # and stays; the h in 3 moves to 1, and 3 is free.
    run 13 h h j h | check 'shifting back, a word stays' 0 'insert h (bucket 0): probes 0, in slot 0
insert h (bucket 0): probes 0 1, in slot 1
insert j (bucket 2): probes 2, in slot 2
insert h (bucket 0): probes 0 1 2 3, in slot 3
delete h (bucket 0): probes 0, slot 0 becomes free
move h (bucket 0): from slot 1 to slot 0, slot 1 becomes free
move h (bucket 0): from slot 3 to slot 1, slot 3 becomes free
find h (bucket 0): probes 0, found in slot 0' '' "$open" linear trace shift delete h
    # Round the end: g 103 → 12, h → 0. g h g fill 12, 0 and 1. Deleting g
    # empties 12: h, home 0, is after the gap (which lies before the end)
    # and at its own slot: it stays; the g in 1, home 12, moves back to 12.
    run 13 g h g | check 'shifting back round the end' 0 'insert g (bucket 12): probes 12, in slot 12
insert h (bucket 0): probes 0, in slot 0
insert g (bucket 12): probes 12 0 1, in slot 1
delete g (bucket 12): probes 12, slot 12 becomes free
move g (bucket 12): from slot 1 to slot 12, slot 1 becomes free
find g (bucket 12): probes 12, found in slot 12' '' "$open" linear trace shift delete g
    # find: the last word is only looked up. cat act tac and then act: act
    # is found in 1; deleting it leaves a tombstone there, and a second
    # copy is not in the table: its search walks past the tombstone and
    # tac to the free slot 3, and so does the lookup. cat act and then
    # tac: tac is not in, and its search stops at the free slot 2.
    for case in 'cat act tac act::find act (bucket 0): probes 0 1, found in slot 1' \
        'cat act tac act:act act:delete act (bucket 0): probes 0 1, slot 1 becomes a tombstone|delete act (bucket 0): probes 0 1 2 3, not found, slot 3 is free|find act (bucket 0): probes 0 1 2 3, not found, slot 3 is free' \
        'cat act tac::find tac (bucket 0): probes 0 1 2, not found, slot 2 is free'; do
        IFS=: read -r words doomed last <<< "$case"
        # The words put in are all but the last.
        inserted=$(printf '%s\n' 'insert cat (bucket 0): probes 0, in slot 0' 'insert act (bucket 0): probes 0 1, in slot 1' 'insert tac (bucket 0): probes 0 1 2, in slot 2' | head -n "$(($(wc -w <<< "$words") - 1))")
        read -ra list <<< "$words"
        read -ra gone <<< "${doomed:+delete $doomed}"
        run 13 "${list[@]}" | check "finding the last word, $words${doomed:+, deleting $doomed}" 0 "$inserted
${last//|/$'\n'}" '' "$open" linear trace find "${gone[@]}"
    done
    keep=
    # Double hashing, all of it: 7 a h o as above, a in 6, h probes 6 and
    # 2, o 6 and 3. Deleting a leaves a tombstone in 6, which o's search
    # walks past to 3.
    run 7 a h o | check 'traced, double hashing' 0 "insert a (bucket 6): probes 6, in slot 6
insert h (bucket 6): probes 6 2, in slot 2
insert o (bucket 6): probes 6 3, in slot 3
3 words in 7 slots: a load factor α of 0.43, by double hashing
finding a word probes 1.67 slots on average, 2 at worst
a miss probes 1.71 slots on average
Knuth's uniform probing: 1.31 for a word, 1.75 for a miss
delete a (bucket 6): probes 6, slot 6 becomes a tombstone
find o (bucket 6): probes 6 3, found in slot 3" '' "$open" double trace delete a
    # A lookup that never ends: c and a in 4 slots, as above, with m, 109
    # → 1, looked up: its step is 1 + 109 mod 3 = 2, and from 1 the slots
    # 1 and 3 come back round, both full. m is not put in: 2 words.
    run 4 c a m | check 'a lookup with no free slot' 0 "insert c (bucket 3): probes 3, in slot 3
insert a (bucket 1): probes 1, in slot 1
2 words in 4 slots: a load factor α of 0.50, by double hashing
finding a word probes 1.00 slots on average, 1 at worst
a miss probes 1.00 slots on average
2 misses never end: no slot of their sequence is free
Knuth's uniform probing: 1.39 for a word, 2.00 for a miss
find m (bucket 1): probes 1 3, not found, no free slot in its sequence" '' "$open" double trace find
    # Traced up to the word that finds no slot, from 2 at 5 slots: 2, 3,
    # 2 - 1 = 1, 2 + 4 → 1, 2 - 4 → 3: the whole sequence, and none free.
    run 5 a a a a | check 'traced, a sequence that misses a free slot' 1 'insert a (bucket 2): probes 2, in slot 2
insert a (bucket 2): probes 2 3, in slot 3
insert a (bucket 2): probes 2 3 1, in slot 1
insert a (bucket 2): probes 2 3 1 1 3, no free slot' 'open: no free slot in the probe sequence of a, word 4' "$open" quadratic trace
    # The word looked up takes no slot: a b c in 2 slots leave one free.
    for case in 'a b:' 'a b c:find'; do
        read -ra list <<< "${case%:*}"
        read -ra more <<< "${case#*:}"
        run 2 "${list[@]}" | check "no free slot, traced, ${case%:*}" 1 '' 'open: 2 words leave none of 2 slots free' "$open" linear trace "${more[@]}"
    done
    run 13 cat act tac | check 'deleting a word never read' 1 '' 'open: cannot delete dog: it is not among the words read' "$open" linear trace delete act dog
    run 13 cat | check 'nothing to put in' 1 '' 'open: no words to put in before the one to find' "$open" linear trace find
    for args in 'quadratic trace shift delete a' 'linear delete a' 'linear find' 'linear trace random' 'linear trace delete' 'linear trace trace' 'linear tombstones clusters'; do
        read -ra list <<< "$args"
        run 5 a | check "refused: $args" 1 '' "$usage" "$open" "${list[@]}"
    done

    # Runs of full slots, in ranges of lengths 1, 2 to 3, 4 to 7, ... 13
    # slots: g 103 → 12, h 104 → 0, a 97 → 6, c 99 → 8, d 100 → 9. g h h
    # a c d fill 12, 0, 1 (one run round the end), 6, and 8, 9.
    keep='^runs .*'
    run 13 g h h a c d | check 'runs round the end' 0 'runs of full slots: 3, the longest 3 long, from slot 12
runs 1 long: 1, 1 slots in all
runs 2 to 3 long: 2, 5 slots in all' '' "$open" linear clusters
    # h i a b (i 105 → 1, b 98 → 7) fill 0, 1 and 6, 7: two runs of 2, the
    # first from slot 0 named.
    run 13 h i a b | check 'two runs as long' 0 'runs of full slots: 2, the longest 2 long, from slot 0
runs 1 long: 0, 0 slots in all
runs 2 to 3 long: 2, 4 slots in all' '' "$open" linear clusters
    # probe.awk's 7 slots a b h c e: one run 6, 0, 1, 2, 3; traced too.
    run 7 a b h c e | check 'one run of 5' 0 'runs of full slots: 1, the longest 5 long, from slot 6
runs 1 long: 0, 0 slots in all
runs 2 to 3 long: 0, 0 slots in all
runs 4 to 7 long: 1, 5 slots in all' '' "$open" linear trace clusters
    keep=

    # grow.cpp: doubling from 8 at the 9th and the 17th word moves 8 and 16.
    keep='.* doubling .*\|the fullest .*'
    printf '%s\n' a | check 'one word' 0 '1 words; doubling from 8 buckets: 8 buckets, 0 moves, 0.000 a word
the fullest bucket holds 1; finding a word compares it with 1.00 words on average' '' "$grow"
    keep='.* doubling .*'
    printf '%s\n' {a..q} a b | check 'seventeen words, two again' 0 '17 words; doubling from 8 buckets: 32 buckets, 24 moves, 1.412 a word' '' "$grow"
    keep=
    : | check 'no words' 1 '' 'grow: no words in the input' "$grow"
    # Deleting: a to h fill 8 buckets; i doubles them, moving 8, to 16;
    # deleting i leaves 8 words, half of 16, which is not below a half;
    # deleting h leaves 7: below a half, the table halves to 8, moving 7;
    # h goes back in, 8 in 8. 10 inserts and 2 deletes, 15 moves, 15/12.
    # Below a quarter instead, 7 in 16 stays: 8 moves, 8/12.
    for rule in 'half:1/2:8 buckets, 15 moves, 1.250:1' 'quarter:1/4:16 buckets, 8 moves, 0.667:0'; do
        IFS=: read -r how below result halvings <<< "$rule"
        printf '%s\n' {a..i} -i -h h | check "deleting, halving below $below" 0 "10 inserts and 2 deletes; doubling above 1 and halving below $below: $result an operation, in 1 doublings and $halvings halvings" '' "$grow" "$how"
    done
    # a to i: 16 buckets after the doubling at i; deleting a to f leaves
    # 3, below a quarter of 16: halved to 8, moving 3; g and h leave 2 and
    # 1, but 8 buckets is the least. z was never in, a is gone already:
    # neither counts. 9 inserts, 8 deletes, 8 + 3 moves, 11/17.
    printf '%s\n' {a..i} -{a..f} -z -a -g -h | check 'deleting down to 8 buckets' 0 '9 inserts and 8 deletes; doubling above 1 and halving below 1/4: 8 buckets, 11 moves, 0.647 an operation, in 1 doublings and 1 halvings' '' "$grow" quarter
    # Open: 16 slots take 8 words at a load of 1/2; the 9th doubles them,
    # moving 8: 8/9.
    printf '%s\n' {a..i} | check 'an open table' 0 '9 words; doubling from 16 slots above a load of 1/2: 32 slots, 8 moves, 0.889 a word' '' "$grow" open
    : | check 'a rule it does not know' 1 '' 'grow: usage: grow [half|quarter|open]' "$grow" third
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

# The further topics' C++ examples:
#   examples_test.sh further SIMPLE_HASH DIR
# runs them, built in DIR as example-NAME. Their input is one run of the
# program or several, one after the other, each a hash: hashes SIZE W:B ...
# writes one run's lines, each word W with its bucket B.
hashes() {
    echo "Your hash function will create bucket IDs from zero to $(($1 - 1))"
    shift
    local wb
    for wb; do
        printf 'Enter a word (string) to insert: character sum of %s is 0(before modulo)\n' "${wb%:*}"
        printf 'Your word hashed to %s\n' "${wb#*:}"
    done
}
further() {
    local dir=$1
    # choices.cpp. 2 buckets, a and b both 0 by the first hash and 1 by the
    # second: one choice puts both in 0; two put b in 1, emptier.
    { hashes 2 a:0 b:0; hashes 2 a:1 b:1; } | check 'two choices part two words' 0 '1 choice: the fullest bucket holds 2
2 choices: the fullest bucket holds 1' '' "$dir/example-choices"
    # 3 buckets, a b c at 0, 1, 2 by the three hashes. Two choices: a to 0
    # (0 and 0 words: the first), b to 1 (1 against 0), c to 0 (1 and 1: the
    # first), 2 words. Three: a 0, b 1, c 2, 1 word.
    { hashes 3 a:0 b:0 c:0; hashes 3 a:1 b:1 c:1; hashes 3 a:2 b:2 c:2; } | check 'three choices, ties to the first' 0 '1 choice: the fullest bucket holds 3
2 choices: the fullest bucket holds 2
3 choices: the fullest bucket holds 1' '' "$dir/example-choices"
    # A tie goes to the first hash's bucket: a (0, 1) to 0, b (2, 1) to 2,
    # c (1, 2) to 1, each alone; ties to the second would put a in 1 and c
    # in 2, beside b.
    { hashes 3 a:0 b:2 c:1; hashes 3 a:1 b:1 c:2; } | check 'a tie' 0 '1 choice: the fullest bucket holds 1
2 choices: the fullest bucket holds 1' '' "$dir/example-choices"
    { hashes 3 a:0; hashes 3 b:1; } | check 'other words' 1 '' 'choices: run 2 has other words or another size than run 1' "$dir/example-choices"
    { hashes 3 a:0; hashes 4 a:1; } | check 'another size' 1 '' 'choices: run 2 has other words or another size than run 1' "$dir/example-choices"
    echo x | check 'no size' 1 '' 'choices: no table size in the input' "$dir/example-choices"
    hashes 3 | check 'no words' 1 '' 'choices: no words in the input' "$dir/example-choices"

    # bloom.cpp. 5 bits; a goes in with h1 = 1, h2 = 2, so its bits are
    # 1 + 2i mod 5: k = 1 sets 1; k = 2 sets 1, 3; k = 3 sets 1, 3, 0.
    # Looked up: b (3, 3) has the bits 3, 1, 4; c (1, 1) 1, 2, 3; d (0, 0)
    # 0, 0, 0. k = 1: c passes; k = 2: b; k = 3: d; 1 of 3 each time.
    # Predicted with N = 1: 1 - e^(-0.2) = 18.13 %, (1 - e^(-0.4))² =
    # 0.32968² = 10.87 %, (1 - e^(-0.6))³ = 0.45119³ = 9.18 %.
    { hashes 5 a:1 b:3 c:1 d:0; hashes 5 a:2 b:3 c:1 d:0; } | check 'one word in 5 bits' 0 'k = 1: 1 of 3 words not in the filter pass it, 33.33 %; predicted 18.13 %
k = 2: 1 of 3 words not in the filter pass it, 33.33 %; predicted 10.87 %
k = 3: 1 of 3 words not in the filter pass it, 33.33 %; predicted 9.18 %' '' "$dir/example-bloom" 1 1 2 3
    # Two words in: a's bits 1, 3 and b's 3, 1 (k = 2); c (1, 1) needs 1
    # and 2, d (0, 0) needs 0: none passes, 0.00 %; (1 - e^(-0.8))² =
    # 0.55067² = 30.32 %.
    { hashes 5 a:1 b:3 c:1 d:0; hashes 5 a:2 b:3 c:1 d:0; } | check 'two words in 5 bits' 0 'k = 2: 0 of 2 words not in the filter pass it, 0.00 %; predicted 30.32 %' '' "$dir/example-bloom" 2 2
    { hashes 5 a:1 b:3; hashes 5 a:2 b:3; } | check 'none to look up' 1 '' 'bloom: 2 words leave none to look up after 2' "$dir/example-bloom" 2 7
    { hashes 5 a:1 b:3; } | check 'one run' 1 '' 'bloom: two runs are needed, for h1 and h2' "$dir/example-bloom" 1 7
    { hashes 5 a:1 b:3; hashes 5 a:2 c:3; } | check 'other words' 1 '' 'bloom: run 2 has other words or another size than run 1' "$dir/example-bloom" 1 7
    local args list
    for args in '' 3 '0 7' '3 0'; do
        read -ra list <<< "$args"
        : | check "usage: bloom $args" 1 '' 'bloom: usage: bloom N K [K...], N the words that go in, K the bits a word' "$dir/example-bloom" "${list[@]}"
    done

    # cuckoo.cpp. 3 slots. x (0, 1) takes 0; y (0, 2) takes 0 and x moves
    # to 1; z (0, 1) takes 0 and y moves to 2: full, a load of 3/3.
    { hashes 3 x:0 y:0 z:0; hashes 3 x:1 y:2 z:1; } | check 'each pushed out once' 0 '3 slots, 2 hashes: all 3 words went in, a load of 1.000' '' "$dir/example-cuckoo"
    # a, b and c all have the slots 0 and 1: the third pushes the others
    # round for ever, and gives up with 2 of 3 slots full, 0.667; d never
    # comes.
    { hashes 3 a:0 b:0 c:0 d:2; hashes 3 a:1 b:1 c:1 d:2; } | check 'three words for two slots' 0 '3 slots, 2 hashes: word 3 found no slot after 1000 moves, at a load of 0.667' '' "$dir/example-cuckoo"
    # Three hashes, 3 slots: a (0, 1, 2) takes 0; b (0, 0, 1) takes 0, a
    # moves by its second hash to 1; c (0, 0, 0) takes 0, b by its second
    # to 0, pushing c out to its second, 0, pushing b to its third, 1,
    # pushing a to its third, 2. Each word pushed out must go on to its next
    # hash: with two hashes, b would have only slot 0.
    { hashes 3 a:0 b:0 c:0; hashes 3 a:1 b:0 c:0; hashes 3 a:2 b:1 c:0; } | check 'three hashes' 0 '3 slots, 3 hashes: all 3 words went in, a load of 1.000' '' "$dir/example-cuckoo"
    # Buckets of 2 slots, 2 buckets: a b take bucket 0; c (0, 0) pushes a
    # out of the first slot to 1; d (0, 1) pushes c out of the first slot,
    # c goes to its second bucket, 0, and pushes b out of the second slot;
    # b goes to 1, beside a. 4 of 4 slots.
    { hashes 2 a:0 b:0 c:0 d:0; hashes 2 a:1 b:1 c:0 d:1; } | check 'buckets of 2 slots' 0 '4 slots in 2 buckets of 2, 2 hashes: all 4 words went in, a load of 1.000' '' "$dir/example-cuckoo" 2
    { hashes 2 a:0 b:0 c:0 d:0 e:0; hashes 2 a:1 b:1 c:0 d:1 e:1; } | check 'five words for 4 slots' 0 '4 slots in 2 buckets of 2, 2 hashes: word 5 found no slot after 1000 moves, at a load of 1.000' '' "$dir/example-cuckoo" 2
    # A full bucket pushes out its slots in turn: a b take bucket 1's two
    # slots; c (1, 1) pushes a out of the first, a (1, 1) pushes b out of
    # the second, b (1, 0) goes to bucket 0. Pushing out the first slot
    # every time would send a and c round it for ever.
    { hashes 2 a:1 b:1 c:1; hashes 2 a:1 b:0 c:1; } | check 'slots pushed out in turn' 0 '4 slots in 2 buckets of 2, 2 hashes: all 3 words went in, a load of 0.750' '' "$dir/example-cuckoo" 2
    { hashes 3 a:0; } | check 'one run' 1 '' 'cuckoo: two runs or more are needed, one for each hash' "$dir/example-cuckoo"
    { hashes 3 a:0; hashes 3 a:1; hashes 3 b:1; } | check 'other words' 1 '' 'cuckoo: run 3 has other words or another size than run 1' "$dir/example-cuckoo"
    { hashes 3; hashes 3; } | check 'no words' 1 '' 'cuckoo: no words in the input' "$dir/example-cuckoo"
    : | check 'usage' 1 '' 'cuckoo: usage: cuckoo [SLOTS-A-BUCKET]' "$dir/example-cuckoo" 0

    # robin.cpp. 5 slots, a b c with the homes 0 1 0. Linear probing: a in
    # 0, b in 1, c walks to 2: 1, 1, 3 probes, 5/3, variance 11/3 - 25/9 =
    # 8/9. Robin Hood: c finds b at its home, 0 steps from it, where c has
    # walked 1: c takes 1, b walks on to 2: 1, 2, 2 probes, 5/3, variance
    # 3 - 25/9 = 2/9. Misses x y z from 0 3 1 (a is in the table): linear
    # 4, 1, 3, 8/3; Robin Hood, x stops at b in 2, 1 from home where x has
    # walked 2: 3, 1, 3 (z to the free 3), 7/3.
    { hashes 5 a:0 b:1 c:0; hashes 5 x:0 y:3 a:0 z:1; } | check 'one word pushed on' 0 '3 words in 5 slots: a load factor α of 0.60
finding a word probes 1.67 slots on average, variance 0.9, 3 at worst, by linear probing
finding a word probes 1.67 slots on average, variance 0.2, 2 at worst, by Robin Hood hashing
3 misses probe 2.67 slots on average by linear probing, 2.33 by Robin Hood hashing' '' "$dir/example-robin"
    # Round the end: 4 slots, a b c all at home 2 fill 2, 3 and 0, 1 to 3
    # probes, the same in both; x from 1 finds it free, y from 3 walks to 1.
    { hashes 4 a:2 b:2 c:2; hashes 4 x:1 y:3; } | check 'round the end' 0 '3 words in 4 slots: a load factor α of 0.75
finding a word probes 2.00 slots on average, variance 0.7, 3 at worst, by linear probing
finding a word probes 2.00 slots on average, variance 0.7, 3 at worst, by Robin Hood hashing
2 misses probe 2.00 slots on average by linear probing, 2.00 by Robin Hood hashing' '' "$dir/example-robin"
    # A word pushed out walks on from how far it had come: 7 slots, a b c f
    # e with the homes 0 0 1 2 0. Linear: 0, 1, 2, 3, 4; probes 1 2 2 2 5,
    # 12/5, variance 38/5 - 5.76 = 1.84. Robin Hood: a 0, b 1, c 2, f 3, each
    # 0 or 1 from home; e, 2 steps out at slot 2, pushes c (1 from home),
    # and c, 2 out at slot 3, pushes f (1), which goes to 4, 2 from home:
    # probes 1 2 3 3 3, 12/5, variance 32/5 - 5.76 = 0.64. Had c started
    # again from 0, f would stay and c go to 4, 3 from home.
    { hashes 7 a:0 b:0 c:1 f:2 e:0; hashes 7 x:5; } | check 'pushed on twice' 0 '5 words in 7 slots: a load factor α of 0.71
finding a word probes 2.40 slots on average, variance 1.8, 5 at worst, by linear probing
finding a word probes 2.40 slots on average, variance 0.6, 3 at worst, by Robin Hood hashing
1 misses probe 1.00 slots on average by linear probing, 1.00 by Robin Hood hashing' '' "$dir/example-robin"
    { hashes 4 a:2; hashes 4 a:2; } | check 'no misses' 0 '1 words in 4 slots: a load factor α of 0.25
finding a word probes 1.00 slots on average, variance 0.0, 1 at worst, by linear probing
finding a word probes 1.00 slots on average, variance 0.0, 1 at worst, by Robin Hood hashing' '' "$dir/example-robin"
    { hashes 4 a:2; } | check 'one run' 1 '' 'robin: two runs are needed: the words, then the misses' "$dir/example-robin"
    { hashes 4 a:2; hashes 5 x:1; } | check 'two sizes' 1 '' 'robin: the two runs have other sizes' "$dir/example-robin"
    { hashes 2 a:0 b:1; hashes 2 x:1; } | check 'no free slot' 1 '' 'robin: 2 words leave none of 2 slots free' "$dir/example-robin"
    { hashes 2; hashes 2 x:1; } | check 'no words' 1 '' 'robin: no words in the input' "$dir/example-robin"

    # perfect.cpp. 4 buckets, a b c alone in 0 1 3: the sum of n² is 3,
    # 1.00 a word, and no bucket needs a hash of its own.
    hashes 4 a:0 b:1 c:3 | check 'no bucket of two' 0 '3 words in 4 buckets: the sum of nᵢ² is 3, 1.00 a word
second level: 3 slots; the 0 buckets of two words or more drew 0.000 hashes on average, 0 at most
3 of 3 words found in two probes, one a level' '' "$dir/example-perfect"
    # 2 buckets, a b c in 0 and d in 1: 9 + 1 = 10 slots, 2.50 a word. How
    # many draws bucket 0 needs is chance's; that every word is found is
    # not.
    keep='.* a word$\|^second level: [0-9]* slots; the [0-9]* buckets\|.* found .*'
    hashes 2 a:0 b:0 c:0 d:1 | check 'a bucket of three' 0 '4 words in 2 buckets: the sum of nᵢ² is 10, 2.50 a word
second level: 10 slots; the 1 buckets
4 of 4 words found in two probes, one a level' '' "$dir/example-perfect"
    keep=
    # A word twice has one slot under every hash: no draw parts it.
    hashes 1 a:0 a:0 | check 'a word twice' 1 '2 words in 1 buckets: the sum of nᵢ² is 4, 2.00 a word' 'perfect: no hash parts the words of bucket 0 in 1000 draws: is a word there twice?' "$dir/example-perfect"
    echo x | check 'no size' 1 '' 'perfect: no table size in the input' "$dir/example-perfect"
    # A second run at 8 buckets would put b in bucket 7 of a table of 4.
    { hashes 4 a:0; hashes 8 b:7; } | check 'another size' 1 '' 'perfect: run 2 has another size than run 1' "$dir/example-perfect"
    hashes 3 | check 'no words' 1 '' 'perfect: no words in the input' "$dir/example-perfect"

    # groups.cpp. 4 slots in 2 groups of 2; a b c with the homes 0 1 0 and
    # the tags 5 5 7. a takes 0, b 1 (its group's next free slot), c finds
    # group 0 full and takes 2. Finding a: 1 group; b: a's tag matches, a
    # wrong word, then b; c: no tag of group 0 matches, then group 1: 4/3
    # groups, 2 of 3 at home, 1/3 wrong words. Linear probing: 1, 1, 3
    # probes, 5/3.
    { hashes 4 a:0 b:1 c:0; hashes 128 a:5 b:5 c:7; } | check 'a group filled' 0 '3 words in 2 groups of 2 slots: a load factor α of 0.750
finding a word reads 1.333 groups on average; 66.7 % of the words are in their home group
it compares 0.3333 wrong words whose tags match, on average
linear probing on the same home slots reads 1.67 slots on average' '' "$dir/example-groups" 2
    # Round the end: x y z with the homes 3 2 3, all of tag 1: x 2, y 3, z
    # to group 0, slot 0. Finding x: 1 group; y: x wrong, then y; z: x and
    # y wrong, then group 0: 4/3 groups, 3/3 wrong. Linear probing: 1, 1,
    # 2 (3, then 0), 4/3.
    { hashes 4 x:3 y:2 z:3; hashes 128 x:1 y:1 z:1; } | check 'round the end' 0 '3 words in 2 groups of 2 slots: a load factor α of 0.750
finding a word reads 1.333 groups on average; 66.7 % of the words are in their home group
it compares 1.0000 wrong words whose tags match, on average
linear probing on the same home slots reads 1.33 slots on average' '' "$dir/example-groups" 2
    # A word takes the first free slot of its group, not its home slot: a
    # b c, all at home 1, take 0, 1 and 2 (group 1): 1, 1 and 2 groups, 2
    # of 3 at home; no tags match. Linear probing: 1, 2, 3 probes.
    { hashes 4 a:1 b:1 c:1; hashes 128 a:1 b:2 c:3; } | check 'the first free slot of a group' 0 '3 words in 2 groups of 2 slots: a load factor α of 0.750
finding a word reads 1.333 groups on average; 66.7 % of the words are in their home group
it compares 0.0000 wrong words whose tags match, on average
linear probing on the same home slots reads 2.00 slots on average' '' "$dir/example-groups" 2
    { hashes 5 a:0; hashes 128 a:1; } | check 'not whole groups' 1 '' 'groups: 5 slots are not groups of 2' "$dir/example-groups" 2
    { hashes 4 a:0; hashes 64 a:1; } | check 'tags not at 128' 1 '' 'groups: two runs are needed: the slots, then the tags at 128' "$dir/example-groups" 2
    { hashes 4 a:0; hashes 128 b:1; } | check 'other words' 1 '' 'groups: run 2 has other words than run 1' "$dir/example-groups" 2
    { hashes 2 a:0 b:1; hashes 128 a:1 b:1; } | check 'no free slot' 1 '' 'groups: 2 words leave none of 2 slots free' "$dir/example-groups" 2
    { hashes 4; hashes 128; } | check 'no words' 1 '' 'groups: no words in the input' "$dir/example-groups" 2
    : | check 'usage' 1 '' 'groups: usage: groups WIDTH, the slots of a group' "$dir/example-groups"
}
if [ "$awk" = further ]; then
    further "$3"
    echo "examples_test: further: $cases cases, $([ $failed = 0 ] && echo all passed || echo some failed)"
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
