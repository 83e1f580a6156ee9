# chisq.awk - how far the spread of a simple-hash run is from a random throw
#
#   (echo 10007; cat /usr/share/dict/words) | ./build/simple-hash | awk -f examples/chisq.awk
#
# The chi-squared statistic adds up, over every bucket, the square of how
# far its count is from the load factor α, divided by α. N words thrown
# into M buckets at random give M - 1 on average, give or take
# sqrt(2(M - 1)(1 - 1/N)), whatever the load; a count far above that is
# more uneven than chance
# makes it, one far below more even. In a table so empty that less than
# one pair of words would share a bucket at random, chi-squared moves by
# whole collisions, and a collision or two more than that pushes it three
# give-or-takes up: then only a wide margin says much.

/bucket IDs from zero to / { size = $NF + 1 }

/Your word hashed to / {
    if (load[$NF]++ == 0)
        used++
    words++
}

END {
    if (!size) {
        print "chisq.awk: no table size in the input" > "/dev/stderr"
        exit 1
    }
    if (!words) {
        print "chisq.awk: no words in the input" > "/dev/stderr"
        exit 1
    }
    if (size < 2) {
        print "chisq.awk: one bucket has no spread to measure" > "/dev/stderr"
        exit 1
    }
    # One word always gives M - 1 exactly.
    if (words < 2) {
        print "chisq.awk: one word has no spread to measure" > "/dev/stderr"
        exit 1
    }
    alpha = words / size
    # The empty buckets count too: each adds (0 - α)² / α = α.
    chi = (size - used) * alpha
    for (b in load)
        chi += (load[b] - alpha) ^ 2 / alpha
    mean = size - 1
    sd = sqrt(2 * mean * (1 - 1 / words))
    z = (chi - mean) / sd
    printf "%d words in %d buckets: a load factor of %.1f\n", words, size,
        alpha
    printf "chi-squared is %.0f; thrown at random, %.0f give or take %.0f\n",
        chi, mean, sd
    away = z < 0 ? -z : z
    side = z < 0 ? "below" : "above"
    if (away <= 1)
        print "as even as a random throw: within one standard deviation"
    else if (away <= 3)
        printf "as a random throw might be: %.1f standard deviations %s\n",
            away, side
    else
        printf "%s than a random throw: %s standard deviations %s\n",
            z < 0 ? "more even" : "more uneven",
            sprintf(away < 10 ? "%.1f" : "%.0f", away), side
    # The pairs of words that a random throw puts in one bucket.
    if (words * (words - 1) / (2 * size) < 1)
        print "at random, less than one pair of words would share a " \
            "bucket: a verdict needs a wide margin"
}
