# cost.awk - what finding a word costs in the table a simple-hash run would fill
#
#   (echo 10007; cat /usr/share/dict/words) | ./build/simple-hash | awk -f examples/cost.awk
#
# A table that chains its collisions keeps each bucket's words in a list in
# the order they came, and finds a word by comparing it with them one after
# another: the first word of a bucket costs one comparison, the second two,
# and so on. This gives what finding each word once costs on average and at
# worst, beside the average a good hash comes close to: for words thrown
# into buckets at random it is 1 + α/2, where α is the load factor.

/bucket IDs from zero to / { size = $NF + 1 }

/Your word hashed to / {
    cost += ++load[$NF]
    if (load[$NF] > worst)
        worst = load[$NF]
    words++
}

END {
    if (!size) {
        print "cost.awk: no table size in the input" > "/dev/stderr"
        exit 1
    }
    if (!words) {
        print "cost.awk: no words in the input" > "/dev/stderr"
        exit 1
    }
    alpha = words / size
    printf "%d words in %d buckets: a load factor α of %.1f\n", words, size,
        alpha
    printf "finding a word compares it with %.2f words on average, %d at worst\n",
        cost / words, worst
    printf "thrown at random: 1 + α/2 = %.2f on average\n", 1 + alpha / 2
}
