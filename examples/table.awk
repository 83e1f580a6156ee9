# table.awk - the hash table that a simple-hash run would fill
#
#   echo 10 cat act tac Cat | ./build/simple-hash | awk -f examples/table.awk
#
# Every bucket, with the words that hashed into it in the order they came:
# a table that chains its collisions keeps them so, in a list per bucket.
# Below: the load factor, words per bucket, and what a lookup then costs in
# the fullest bucket, where a word is compared with every word before it.
# Meant for small tables: each bucket takes a line.

/bucket IDs from zero to / { size = $NF + 1 }

# The trace line may follow a prompt on the same line; words hold no blanks.
match($0, /character sum of [^ ]* is /) {
    word = substr($0, RSTART + 17, RLENGTH - 21)
}

/Your word hashed to / {
    id = $NF
    chain[id] = chain[id] " " word
    if (++load[id] > fullest) {
        fullest = load[id]
        fullestId = id
    }
    words++
}

END {
    if (!size) {
        print "table.awk: no table size in the input" > "/dev/stderr"
        exit 1
    }
    for (b = 0; b < size; b++)
        printf "bucket %d:%s\n", b, chain[b]
    printf "%d words in %d buckets: a load factor of %.1f\n", words, size,
        words / size
    if (fullest > 1)
        printf "finding a word in bucket %d compares it with up to %d words\n",
            fullestId, fullest
}
