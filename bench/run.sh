#!/usr/bin/env bash
# Times simple-hash against bench/floor.cpp, a program that makes only the
# system calls the dialogue needs, and counts calls and peak memory. The
# counts and the memory have targets, and the run fails when one is missed.
#
#   bench/run.sh            1,000,000 words and one 64 MiB word
#   bench/run.sh --small    a quick run that only checks that all of it works
#
# It uses ./build/simple-hash, or the program named in $SIMPLE_HASH, and
# times the libc++ build as well when there is one (cmake --preset libcxx;
# $SIMPLE_HASH_LIBCXX names another).
# It needs strace, GNU time and valgrind (Debian: apt-get install strace time
# valgrind).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
prog=${SIMPLE_HASH:-$here/../build/simple-hash}
libcxx=${SIMPLE_HASH_LIBCXX:-$here/../build-libcxx/simple-hash}
words=1000000
bigword=$((64 << 20))
pairs=11
if [ "${1:-}" = --small ]; then
    words=20000
    bigword=$((1 << 20))
    pairs=3
fi
[ -x "$prog" ] || { echo "run.sh: no program at $prog; build it first" >&2; exit 1; }
for tool in strace /usr/bin/time valgrind; do
    command -v "$tool" > /dev/null ||
        { echo "run.sh: $tool is needed (Debian: apt-get install strace time valgrind)" >&2; exit 1; }
done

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
    "$work/floor" < "$work/$input.txt" > "$work/$input.floor"
    "$prog" < "$work/$input.txt" | cmp - "$work/$input.floor"
    if [ -x "$libcxx" ]; then
        "$libcxx" < "$work/$input.txt" | cmp - "$work/$input.floor"
    fi
done

seconds() { # command input [pipe]: wall time of one run, output discarded
    local start=$EPOCHREALTIME
    if [ -n "${3:-}" ]; then
        "$1" < "$2" | cat > /dev/null
    else
        "$1" < "$2" > /dev/null
    fi
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Alternating runs, so that a slow spell of the machine hits both alike.
race() { # program input [pipe]: prints "median-prog median-floor median-ratio"
    local p f
    : > "$work/p"; : > "$work/f"; : > "$work/r"
    for _ in $(seq "$pairs"); do
        p=$(seconds "$1" "$2" "${3:-}")
        f=$(seconds "$work/floor" "$2" "${3:-}")
        echo "$p" >> "$work/p"
        echo "$f" >> "$work/f"
        awk -v a="$p" -v b="$f" 'BEGIN { print a / b }' >> "$work/r"
    done
    echo "$(median < "$work/p") $(median < "$work/f") $(median < "$work/r")"
}

read -r wp wf wr <<< "$(race "$prog" "$work/words.txt")"
read -r pp pf pr <<< "$(race "$prog" "$work/words.txt" pipe)"
read -r bp bf br <<< "$(race "$prog" "$work/big.txt")"
if [ -x "$libcxx" ]; then
    read -r lwp lwf lwr <<< "$(race "$libcxx" "$work/words.txt")"
    read -r lpp lpf lpr <<< "$(race "$libcxx" "$work/words.txt" pipe)"
    read -r lbp lbf lbr <<< "$(race "$libcxx" "$work/big.txt")"
fi

peak() { # command input: peak resident memory in KiB
    /usr/bin/time -f %M -o "$work/mem" "$1" < "$2" > /dev/null
    tail -1 "$work/mem"
}
mp=$(peak "$prog" "$work/big.txt")
mf=$(peak "$work/floor" "$work/big.txt")
mlimit=$(awk -v w="$bigword" 'BEGIN { print int((2.1 * w + 8 * 1048576) / 1024) }')

# Calls on the program's own input and output only, not the loader's.
make_words 20000 > "$work/strace.txt"
bytes=$(stat -c %s "$work/strace.txt")
count() { # command: "writes reads"
    strace -e trace=read,write -o "$work/calls" "$1" < "$work/strace.txt" > /dev/null
    awk '/^write\(1,/ { w++ } /^read\(0,/ { r++ } END { print w + 0, r + 0 }' "$work/calls"
}
read -r pw pk <<< "$(count "$prog")"
read -r fw fk <<< "$(count "$work/floor")"

# Flushes of std::cout and instructions, as callgrind counts them: unlike
# times, the same on every run.
flushes() { # program: "flushes instructions"
    valgrind --tool=callgrind --compress-strings=no --compress-pos=no \
        --callgrind-out-file="$work/cg" "$1" < "$work/strace.txt" > /dev/null 2> "$work/cg.log"
    awk '/^cfn=/ { f = $0 ~ /(std::ostream|std::__1::basic_ostream<char, std::__1::char_traits<char> >)::flush\(\)/ }
        /^calls=/ && f { split($0, a, /[= ]/); n += a[2]; f = 0 } END { print n + 0 }' "$work/cg"
    awk '/Collected :/ { print $NF }' "$work/cg.log"
}
{ read -r cf; read -r ci; } <<< "$(flushes "$prog")"
{ read -r _; read -r floori; } <<< "$(flushes "$work/floor")"
if [ -x "$libcxx" ]; then
    { read -r lcf; read -r lci; } <<< "$(flushes "$libcxx")"
fi
# Three a word (prompt, trace line, result line), and four more: the
# banner with the size prompt, the announcement, the last word prompt and
# the final newline. libstdc++ reads its input in blocks of 8191 bytes, and
# then once or twice more to meet its end. A flush for each of those
# writes, and a few at start and exit; a std::cin tied to std::cout would
# add one before every read.
wlimit=$((3 * 20000 + 4))
flimit=$((3 * 20000 + 8))
rlimit=$(((bytes + 8190) / 8191 + 2))

mib() { awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }'; }
printf '%d words and one word of %d MiB; medians of %d alternating pairs\n\n' \
    "$words" $((bigword >> 20)) "$pairs"
printf '| measure | simple-hash | floor | simple-hash / floor | target |\n'
printf '|---|---|---|---|---|\n'
printf '| %d words, wall time, output to /dev/null | %.3f s | %.3f s | %.2f | |\n' "$words" "$wp" "$wf" "$wr"
printf '| %d words, wall time, output into a pipe | %.3f s | %.3f s | %.2f | |\n' "$words" "$pp" "$pf" "$pr"
printf '| %d MiB word, wall time | %.3f s | %.3f s | %.2f | |\n' $((bigword >> 20)) "$bp" "$bf" "$br"
printf '| %d MiB word, peak memory | %s | %s | | ≤ %s |\n' $((bigword >> 20)) "$(mib "$mp")" "$(mib "$mf")" "$(mib "$mlimit")"
printf '| writes for 20,000 words | %d | %d | | %d |\n' "$pw" "$fw" "$wlimit"
printf '| reads for %d KiB of input | %d | %d | | ≤ %d |\n' $((bytes >> 10)) "$pk" "$fk" "$rlimit"
printf '| flushes of std::cout for 20,000 words | %d | | | ≤ %d |\n' "$cf" "$flimit"
printf '| instructions for 20,000 words | %d | %d | %.2f | |\n' "$ci" "$floori" "$(awk -v a="$ci" -v b="$floori" 'BEGIN { print a / b }')"
if [ -x "$libcxx" ]; then
    printf '| libc++ build: %d words, output to /dev/null | %.3f s | %.3f s | %.2f | |\n' "$words" "$lwp" "$lwf" "$lwr"
    printf '| libc++ build: %d words, output into a pipe | %.3f s | %.3f s | %.2f | |\n' "$words" "$lpp" "$lpf" "$lpr"
    printf '| libc++ build: %d MiB word | %.3f s | %.3f s | %.2f | |\n' $((bigword >> 20)) "$lbp" "$lbf" "$lbr"
    printf '| libc++ build: flushes for 20,000 words | %d | | | ≤ %d |\n' "$lcf" "$flimit"
    printf '| libc++ build: instructions for 20,000 words | %d | %d | %.2f | |\n' "$lci" "$floori" "$(awk -v a="$lci" -v b="$floori" 'BEGIN { print a / b }')"
fi

# The counts and the memory are the same on every machine; times are not,
# so only the counts and the memory can fail the run.
failed=0
fail() { echo "run.sh: $*" >&2; failed=1; }
((pw == wlimit)) || fail "$pw writes for 20,000 words, want $wlimit"
((pk <= rlimit)) || fail "$pk reads for $bytes bytes of input, want at most $rlimit"
((mp <= mlimit)) || fail "peak memory $mp KiB for the big word, want at most $mlimit KiB"
((cf <= flimit)) || fail "$cf flushes for 20,000 words, want at most $flimit"
if [ -x "$libcxx" ]; then
    ((lcf <= flimit)) || fail "libc++ build: $lcf flushes for 20,000 words, want at most $flimit"
fi
exit "$failed"
