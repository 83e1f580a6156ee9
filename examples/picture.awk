# picture.awk - a picture, in SVG, of how a simple-hash run spreads its words
#
#   (echo 10007; cat /usr/share/dict/words) | ./build/simple-hash |
#       awk -v top=350 -v title='The character sum' -f examples/picture.awk > spread.svg
#
# Every bucket, from left to right: each column of the picture stands for
# one bucket or a few neighbours, and its line spans the fewest to the most
# words among them, the view that 20 text bars (spread.awk) average away. A
# grey band behind shows what the same words give thrown into buckets at
# random, by spread.awk's throw: the fewest to the most words a bucket then
# holds. A dashed line marks the load factor. The words axis reaches top
# (just above the fullest bucket unless given), and title heads the picture:
# two pictures given the same top compare at a glance.

/bucket IDs from zero to / { size = $NF + 1 }

/Your word hashed to / {
    if (load[$NF]++ == 0)
        used++
    if (load[$NF] > fullest)
        fullest = load[$NF]
    if ($NF + 0 > last)
        last = $NF + 0
    words++
}

function fail(message) {
    print "picture.awk: " message > "/dev/stderr"
    exit 1
}

# The largest of 1, 2 and 5 times a power of ten that is at most v, or 1.
function step(v,    p) {
    for (p = 1; p * 10 <= v; p *= 10)
        ;
    return 5 * p <= v ? 5 * p : 2 * p <= v ? 2 * p : p
}

# The first bucket of column c.
function first(c) { return int((c * size + cols - 1) / cols) }

# A label or a title, as text in the SVG: the characters XML gives a
# meaning to are written as entities; quotes need none outside attributes.
function text(x, y, anchor, size, s) {
    gsub(/&/, "\\&amp;", s)
    gsub(/</, "\\&lt;", s)
    gsub(/>/, "\\&gt;", s)
    printf "<text x=\"%d\" y=\"%d\" text-anchor=\"%s\" font-size=\"%d\">%s</text>\n",
        x, y, anchor, size, s
}

END {
    if (!size)
        fail("no table size in the input")
    if (!words)
        fail("no words in the input")
    # Room above the fullest bucket, whose line ends half a word higher.
    if (top == "")
        top = fullest + 1
    if (top !~ /^[0-9]+$/ || top + 0 < fullest)
        fail("top must be a whole number of at least " fullest \
            ", the words in the fullest bucket, not " top)
    ystep = step(top / 4)
    top = int((top + ystep - 1) / ystep) * ystep

    # Bucket b is drawn in column int(b * cols / size).
    cols = size < 800 ? size : 800
    width = 800 / cols
    for (b in load) {
        c = int(b * cols / size)
        if (!(c in most) || load[b] > most[c])
            most[c] = load[b]
        if (!(c in least) || load[b] < least[c])
            least[c] = load[b]
        inColumn[c]++
    }

    # Park and Miller's generator, seeded as in spread.awk.
    x = 20261221
    for (i = 0; i < words; i++) {
        x = (16807 * x) % 2147483647
        b = x % size
        if (thrown[b]++ == 0)
            reached++
        if (thrown[b] > mostThrown)
            mostThrown = thrown[b]
    }
    leastThrown = reached < size ? 0 : mostThrown
    for (b in thrown)
        if (thrown[b] < leastThrown)
            leastThrown = thrown[b]
    fewest = used < size ? 0 : fullest
    for (b in load)
        if (load[b] < fewest)
            fewest = load[b]

    # The plot is 800 by 400 pixels, its lower left corner at (80, 480).
    print "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"900\" height=\"540\"" \
        " viewBox=\"0 0 900 540\" font-family=\"sans-serif\" fill=\"#222\">"
    print "<rect width=\"900\" height=\"540\" fill=\"#fff\"/>"
    if (title == "")
        title = "How the words spread over the buckets"
    text(450, 28, "middle", 20, title)
    text(450, 52, "middle", 15, sprintf("%d words in %d buckets: %d used, " \
        "up to bucket %d; the fullest holds %d, the emptiest %d",
        words, size, used, last, fullest, fewest))

    for (v = 0; v <= top; v += ystep) {
        y = 480 - v * 400 / top
        printf "<path d=\"M75 %.1fH880\" stroke=\"%s\"/>\n", y,
            v ? "#e4e4e4" : "#222"
        text(70, y + 5, "end", 14, v)
    }
    xstep = step(size / 4)
    for (v = 0; v < size; v += xstep) {
        x = 80 + (v + 0.5) * 800 / size
        printf "<path d=\"M%.1f 480v6\" stroke=\"#222\"/>\n", x
        text(x, 502, "middle", 14, v)
    }
    text(480, 530, "middle", 15, "bucket ID")
    printf "<text transform=\"translate(22 280) rotate(-90)\" " \
        "text-anchor=\"middle\" font-size=\"15\">words in the bucket</text>\n"

    # In columns and half words, so that every end is a whole number: a
    # bucket of n words covers n - 1/2 to n + 1/2.
    printf "<g transform=\"translate(%.4f 480) scale(%.4f %.6f)\">\n",
        80 + width / 2, width, -200 / top
    printf "<rect x=\"-0.5\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#d6d6d6\"/>\n",
        2 * leastThrown - 1, cols, 2 * (mostThrown - leastThrown) + 2
    printf "<path stroke=\"#1c5fa8\" stroke-width=\"1\" d=\""
    for (c = 0; c < cols; c++) {
        if (!(c in most))
            continue
        # A column that misses some of its buckets has an empty one.
        lo = inColumn[c] < first(c + 1) - first(c) ? 0 : least[c]
        printf "M%d %dV%d", c, 2 * lo - 1, 2 * most[c] + 1
    }
    print "\"/>"
    print "</g>"
    printf "<path d=\"M80 %.1fH880\" stroke=\"#222\" stroke-dasharray=\"4 3\"/>\n",
        480 - words / size * 400 / top

    # The legend, top right, where neither picture has anything to draw.
    per = int(size / cols)
    per = cols == size ? "one bucket" : per " or " (per + 1) " buckets"
    print "<path d=\"M520 84h24v12h-24z\" fill=\"#d6d6d6\"/>"
    text(552, 95, "start", 14, sprintf("thrown at random: %d to %d words a bucket",
        leastThrown, mostThrown))
    print "<path d=\"M520 112h24\" stroke=\"#222\" stroke-dasharray=\"4 3\"/>"
    text(552, 117, "start", 14, sprintf("load factor: %.1f words a bucket",
        words / size))
    print "<path d=\"M532 128v12\" stroke=\"#1c5fa8\" stroke-width=\"3\"/>"
    text(552, 139, "start", 14, "this hash: fewest to most words")
    text(552, 157, "start", 14, "in each column of " per)
    print "</svg>"
}
