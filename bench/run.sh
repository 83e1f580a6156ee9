#!/usr/bin/env bash
# Times simple-hash against bench/floor.cpp, a program that makes only the
# system calls the dialogue needs, and counts calls and peak memory.
#
#   bench/run.sh            1,000,000 words and one 64 MiB word
#   bench/run.sh --small    a quick run that only checks that all of it works
#
# It uses ./build/simple-hash, or the program named in $SIMPLE_HASH.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
prog=${SIMPLE_HASH:-$here/../build/simple-hash}
words=1000000
bigword=$((64 << 20))
pairs=7
if [ "${1:-}" = --small ]; then
    words=20000
    bigword=$((1 << 20))
    pairs=3
fi
[ -x "$prog" ] || { echo "run.sh: no program at $prog; build it first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
c++ -std=c++17 -O2 -o "$work/floor" "$here/floor.cpp"

# Random lowercase words of 1 to 12 letters, the same every run.
make_words() {
    echo 1000003
    awk -v n="$1" 'BEGIN {
        srand(20261220)
        letters = "abcdefghijklmnopqrstuvwxyz"
        for (i = 0; i < n; i++) {
            len = 1 + int(rand() * 12); w = ""
            for (j = 0; j < len; j++) w = w substr(letters, 1 + int(rand() * 26), 1)
            print w
        }
    }'
}
make_words "$words" > "$work/words.txt"
{ echo 1000003; head -c "$bigword" /dev/zero | tr '\0' z; echo; echo cat; } > "$work/big.txt"

for input in words big; do
    "$prog" < "$work/$input.txt" > "$work/$input.prog"
    "$work/floor" < "$work/$input.txt" > "$work/$input.floor"
    cmp "$work/$input.prog" "$work/$input.floor"
done

seconds() { # command input: wall time of one run, output discarded
    local start=$EPOCHREALTIME
    "$1" < "$2" > /dev/null
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Alternating runs, so that a slow spell of the machine hits both alike.
race() { # input: prints "median-prog median-floor median-ratio"
    local p f
    : > "$work/p"; : > "$work/f"; : > "$work/r"
    for _ in $(seq "$pairs"); do
        p=$(seconds "$prog" "$1")
        f=$(seconds "$work/floor" "$1")
        echo "$p" >> "$work/p"
        echo "$f" >> "$work/f"
        awk -v a="$p" -v b="$f" 'BEGIN { print a / b }' >> "$work/r"
    done
    echo "$(median < "$work/p") $(median < "$work/f") $(median < "$work/r")"
}

read -r wp wf wr <<< "$(race "$work/words.txt")"
read -r bp bf br <<< "$(race "$work/big.txt")"

peak() { # command input: peak resident memory in KiB
    /usr/bin/time -f %M -o "$work/mem" "$1" < "$2" > /dev/null
    tail -1 "$work/mem"
}
mp=n/a mf=n/a
if [ -x /usr/bin/time ]; then
    mp=$(peak "$prog" "$work/big.txt")
    mf=$(peak "$work/floor" "$work/big.txt")
fi
mlimit=$(awk -v w="$bigword" 'BEGIN { print (2.1 * w + 8 * 1048576) / 1024 }')

# Calls on the program's own input and output only, not the loader's.
calls=no
if command -v strace > /dev/null; then
    make_words 20000 > "$work/strace.txt"
    kib=$(awk -v b="$(stat -c %s "$work/strace.txt")" 'BEGIN { print b / 1024 }')
    count() { # command: "writes-per-word reads-per-KiB"
        strace -e trace=read,write -o "$work/calls" "$1" < "$work/strace.txt" > /dev/null
        awk -v kib="$kib" '
            /^write\(1,/ { w++ }
            /^read\(0,/ { r++ }
            END { printf "%.4f %.4f", w / 20000, r / kib }' "$work/calls"
    }
    read -r pw pr <<< "$(count "$prog")"
    read -r fw fr <<< "$(count "$work/floor")"
    calls=yes
fi

mib() { [ "$1" = n/a ] && echo n/a || awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }'; }
printf '%d words and one word of %d MiB; medians of %d alternating pairs\n\n' \
    "$words" $((bigword >> 20)) "$pairs"
printf '| measure | simple-hash | floor | simple-hash / floor | target |\n'
printf '|---|---|---|---|---|\n'
printf '| %d words, wall time | %.3f s | %.3f s | %.2f | ≤ 1.5 |\n' "$words" "$wp" "$wf" "$wr"
printf '| %d MiB word, wall time | %.3f s | %.3f s | %.2f | ≤ 3 |\n' $((bigword >> 20)) "$bp" "$bf" "$br"
printf '| %d MiB word, peak memory | %s | %s | | ≤ %s |\n' $((bigword >> 20)) "$(mib "$mp")" "$(mib "$mf")" "$(mib "$mlimit")"
if [ "$calls" = yes ]; then
    printf '| writes per word (20,000 words) | %s | %s | | 3 |\n' "$pw" "$fw"
    printf '| reads per KiB of input | %s | %s | | ≤ 0.25 |\n' "$pr" "$fr"
fi
