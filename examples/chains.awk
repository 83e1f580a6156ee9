# chains.awk - how many buckets of a simple-hash run hold 0, 1, 2, ... words
#
#   (echo 10007; cat /usr/share/dict/words) | ./build/simple-hash | awk -f examples/chains.awk
#
# Beside each count stands what words thrown into buckets at random give on
# average: for M buckets and a load factor α, the Poisson count
# M·e^(-α)·α^k/k! of buckets that hold k words. The rows leave out at each
# end the lengths that a random throw gives less than half a bucket of in
# all, and gather them in a first and a last row; between, a row for each
# length, or for each of 20 equal ranges when there are more than 30.

/bucket IDs from zero to / { size = $NF + 1 }

/Your word hashed to / {
    load[$NF]++
    words++
}

END {
    if (!size) {
        print "chains.awk: no table size in the input" > "/dev/stderr"
        exit 1
    }
    alpha = words / size
    # The Poisson counts, from logarithms, since e^(-α) underflows for a
    # large α; a count below e^(-700) is 0. The loop stops where the chains
    # longer than k would fill less than half a bucket, or, should rounding
    # keep that from happening, far past α.
    below = 0
    logp = -alpha
    for (k = 0; ; k++) {
        if (k > 0)
            logp += log(alpha) - log(k)
        expect[k] = logp < -700 ? 0 : size * exp(logp)
        below += expect[k]
        if (below < 0.5)
            low = k + 1
        if (size - below < 0.5 || k > alpha + 40 * sqrt(alpha) + 40)
            break
    }
    high = k
    # Rounded up, so that 20 ranges cover all the lengths.
    width = high - low < 30 ? 1 : int((high - low + 1 + 19) / 20)

    for (b = 0; b < size; b++) {
        k = load[b] + 0
        if (k < low)
            row = -1
        else if (k > high)
            row = "more"
        else
            row = int((k - low) / width)
        count[row]++
    }

    printf "%d words in %d buckets: a load factor of %.1f\n", words, size,
        alpha
    printf "%15s %8s %10s\n", "words in bucket", "buckets", "at random"
    if (low > 0) {
        e = 0
        for (k = 0; k < low; k++)
            e += expect[k]
        printf "%15s %8d %10.1f\n", low == 1 ? 0 : "0-" low - 1, count[-1], e
    }
    for (r = 0; low + r * width <= high; r++) {
        from = low + r * width
        to = from + width - 1 < high ? from + width - 1 : high
        e = 0
        for (k = from; k <= to; k++)
            e += expect[k]
        printf "%15s %8d %10.1f\n", from == to ? from : from "-" to,
            count[r], e
    }
    printf "%15s %8d %10.1f\n", high + 1 " or more", count["more"],
        size - below
}
