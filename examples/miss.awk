# miss.awk - what looking up a word the table lacks costs, in the chained
# table a simple-hash run would fill
#
#   (echo 10007; cat /usr/share/dict/words) | ./build/simple-hash | awk -f examples/miss.awk
#
# A miss compares the word with every word of the bucket it hashes to, and
# finds none equal. If its bucket is any of the M with the same chance, it
# costs the load factor α on average, whatever the hash. If it lands where
# the run's words land, in the bucket of each word as often as that word
# has, a bucket of n words is hit n times, and a miss costs Σn² / N over
# the N words; thrown at random, 1 + (N - 1)/M = 1 + α - 1/M on average.

/bucket IDs from zero to / { size = $NF + 1 }

/Your word hashed to / {
    load[$NF]++
    words++
}

END {
    if (!size) {
        print "miss.awk: no table size in the input" > "/dev/stderr"
        exit 1
    }
    if (!words) {
        print "miss.awk: no words in the input" > "/dev/stderr"
        exit 1
    }
    for (b in load)
        squares += load[b] * load[b]
    alpha = words / size
    printf "%d words in %d buckets: a load factor α of %.1f\n", words, size,
        alpha
    printf "a miss in a bucket chosen at random compares it with α = %.2f words\n",
        alpha
    printf "a miss that lands where the words land compares it with %.2f words on average\n",
        squares / words
    printf "thrown at random: 1 + α - 1/M = %.2f on average\n",
        1 + alpha - 1 / size
}
