# probe.awk - what finding a word costs in a table filled by linear probing
#
#   (echo 200003; cat /usr/share/dict/words) | ./build/simple-hash | awk -f examples/probe.awk
#
# A table with open addressing holds one word a slot, the table size being
# the number of slots. Linear probing puts a word in the slot of its bucket
# ID if that is free, else in the next free one after it, wrapping round
# at the end; finding the word later probes the same slots, one after
# another, from its bucket to where it lies. This gives what finding each
# word once costs on average and at worst, beside the textbook's average
# for a random hash, ½(1 + 1/(1 - α)) probes at a load factor α, and the
# longest run of full slots, which every word hashed into it must walk.

/bucket IDs from zero to / { size = $NF + 1 }

/Your word hashed to / {
    # A search for a word the table lacks ends at a free slot.
    if (++words >= size) {
        printf "probe.awk: %d words leave none of %d slots free\n", words,
            size > "/dev/stderr"
        failed = 1
        exit 1
    }
    slot = free($NF)
    probes = (slot - $NF + size) % size + 1
    cost += probes
    if (probes > worst)
        worst = probes
    skip[slot] = (slot + 1) % size
}

# The first free slot from s on. A full slot keeps in skip a slot at or
# before the first free one after it, and the walk points every slot it
# passed straight at the free one it found: a later word jumps over the
# run this one walked. Walking slot by slot instead would take the
# character sum's words five billion steps.
function free(s,    f, t) {
    f = s
    while (f in skip)
        f = skip[f]
    while (s != f) {
        t = skip[s]
        skip[s] = f
        s = t
    }
    return f
}

END {
    if (failed)
        exit 1
    if (!size) {
        print "probe.awk: no table size in the input" > "/dev/stderr"
        exit 1
    }
    if (!words) {
        print "probe.awk: no words in the input" > "/dev/stderr"
        exit 1
    }
    alpha = words / size
    # A run may wrap round from the last slot to the first: the count goes
    # on past the end to the first free slot.
    for (i = 0; i < size || ((i - size) in skip); i++)
        if ((i % size) in skip) {
            if (++run > longest)
                longest = run
        } else
            run = 0
    printf "%d words in %d slots: a load factor α of %.2f\n", words, size,
        alpha
    printf "finding a word probes %.2f slots on average, %d at worst\n",
        cost / words, worst
    printf "thrown at random: ½(1 + 1/(1 - α)) = %.2f on average\n",
        (1 + 1 / (1 - alpha)) / 2
    printf "the longest run of full slots is %d long\n", longest
}
