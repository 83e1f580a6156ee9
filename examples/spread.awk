# spread.awk - how the words of a simple-hash run spread over the buckets
#
#   (echo 1000; cat words) | ./build/simple-hash | awk -f examples/spread.awk
#
# The table is cut into at most 20 equal ranges of buckets, and each range
# gets a bar as long as the number of words that hashed into it. Below the
# bars: how many buckets were used at all, and how full the fullest and the
# emptiest are.

/bucket IDs from zero to / { size = $NF + 1 }

/Your word hashed to / {
    id = $NF
    if (load[id]++ == 0)
        used++
    if (load[id] > fullest)
        fullest = load[id]
    words++
    range[int(id * rows() / size)]++
}

function rows() { return size < 20 ? size : 20 }

# The first bucket of range r.
function first(r) { return int((r * size + rows() - 1) / rows()) }

END {
    for (r = 0; r < rows(); r++)
        if (range[r] > most)
            most = range[r]
    emptiest = used < size ? 0 : fullest
    for (id in load)
        if (load[id] < emptiest)
            emptiest = load[id]
    for (r = 0; r < rows(); r++) {
        printf "%11s %7d ", first(r) "-" (first(r + 1) - 1), range[r]
        bar = most ? int(range[r] * 50 / most + 0.5) : 0
        if (bar == 0 && range[r] > 0)
            bar = 1
        for (i = 0; i < bar; i++)
            printf "#"
        printf "\n"
    }
    printf "%d words in %d of %d buckets; the fullest holds %d, the emptiest %d\n",
        words, used, size, fullest, emptiest
}
