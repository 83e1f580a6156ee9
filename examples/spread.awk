# spread.awk - how the words of a simple-hash run spread over the buckets
#
#   (echo 1000; cat words) | ./build/simple-hash | awk -f examples/spread.awk
#
# The table is cut into at most 20 equal ranges of buckets, and each range
# gets a bar as long as the number of words that hashed into it. Below the
# bars: the load factor, words per bucket; how many buckets were used at
# all, and how full the fullest and the emptiest are; what the same words
# would give if each were thrown into a bucket at random, the even spread a
# good hash comes close to; and which words share the fullest bucket.

/bucket IDs from zero to / { size = $NF + 1 }

# The trace line may follow a prompt on the same line; words hold no blanks.
match($0, /character sum of [^ ]* is /) {
    word = substr($0, RSTART + 17, RLENGTH - 21)
}

/Your word hashed to / {
    id = $NF
    if (load[id]++ == 0)
        used++
    if (load[id] <= 8)
        members[id] = members[id] " " word
    if (load[id] > fullest) {
        fullest = load[id]
        fullestId = id
    }
    words++
    range[int(id * rows() / size)]++
}

function rows() { return size < 20 ? size : 20 }

# The first bucket of range r.
function first(r) { return int((r * size + rows() - 1) / rows()) }

END {
    if (!size) {
        print "spread.awk: no table size in the input" > "/dev/stderr"
        exit 1
    }
    for (r = 0; r < rows(); r++)
        if (range[r] > most)
            most = range[r]
    emptiest = used < size ? 0 : fullest
    for (id in load)
        if (load[id] < emptiest)
            emptiest = load[id]
    for (r = 0; r < rows(); r++) {
        printf "%11s %7d", first(r) "-" (first(r + 1) - 1), range[r]
        bar = most ? int(range[r] * 50 / most + 0.5) : 0
        if (bar == 0 && range[r] > 0)
            bar = 1
        if (bar > 0)
            printf " "
        for (i = 0; i < bar; i++)
            printf "#"
        printf "\n"
    }
    printf "%d words in %d buckets: a load factor of %.1f\n", words, size,
        words / size
    if (!words)
        exit
    printf "used %d of %d buckets; the fullest holds %d, the emptiest %d\n",
        used, size, fullest, emptiest

    # Park and Miller's generator: every product stays below 2^53, so each
    # awk computes it exactly and the throw is the same everywhere.
    x = 20261221
    for (i = 0; i < words; i++) {
        x = (16807 * x) % 2147483647
        b = x % size
        if (thrown[b]++ == 0)
            reached++
        if (thrown[b] > mostThrown)
            mostThrown = thrown[b]
    }
    printf "thrown at random: %d of %d buckets; the fullest would hold %d\n",
        reached, size, mostThrown
    more = fullest > 8 ? " ..." : ""
    printf "bucket %d holds %d words:%s%s\n", fullestId, fullest,
        members[fullestId], more
}
