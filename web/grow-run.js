// grow-run.js - the table that grows, as examples/grow.cpp's chained table
// does: 8 buckets at first, doubled whenever the load factor would pass 1,
// every word it holds moved at each doubling; a word it holds already is
// not put in again. Every bucket is the hash program's: it is run at each
// size the table passes through, given the words the table holds at that
// size, at its fullest. grow.cpp itself, given the same words one a line,
// counts the moves. No page here: the worker runs it, node tests it.

const kGrowFrom = 8;

// The sizes a table passes through for n words: 8, 16, ... up to the
// first that holds them all.
function growSizes(n) {
    const sizes = [kGrowFrom];
    while (sizes[sizes.length - 1] < n)
        sizes.push(sizes[sizes.length - 1] * 2);
    return sizes;
}

// The words of the input as the program read them, from a first run at 8
// buckets; then a run at each size with the table's words. post(progress)
// as runs go. Resolves to the figures, and each doubling's words, their
// buckets before and after, while the table has at most `drawnUpTo`
// buckets after it.
function growRun(message, post) {
    const limits = message.limits;
    const distinct = []; // binary strings, in the order they first came
    const seen = new Set();
    const all = []; // every word as read, repeats too, for grow.cpp
    let allBytes = 0;
    let tooMany = false;
    const first = new TurnReader((id, w) => {
        const word = binaryOf(w);
        allBytes += word.length + 1;
        if (tooMany || allBytes > limits.growBytes) {
            tooMany = true;
            return;
        }
        all.push(word);
        if (!seen.has(word)) {
            seen.add(word);
            distinct.push(word);
        }
    });
    const lines = new LineSplitter(first.line);
    let pass = 1;
    const start = performance.now();
    let lastPost = start;
    const progress = (input) => {
        const now = performance.now();
        if (now - lastPost < 100)
            return;
        lastPost = now;
        post({ type: "progress", read: input.read, total: input.total, pass, words: distinct.length,
            ms: now - start });
    };
    return runProgram({ ...message, sizeLine: kGrowFrom + "\n" }, (b) => lines.push(b), progress).then((run) => {
        lines.end();
        const result = { status: run.status, errors: run.errors, tooMany, words: distinct.length,
            repeats: all.length - distinct.length, doublings: [], sizes: [] };
        if (tooMany || distinct.length === 0)
            return result;
        const sizes = growSizes(distinct.length);
        result.sizes = sizes;
        // The buckets at each size, of the words the table holds there.
        const buckets = new Map();
        const sums = new Map(); // the program's sums, for why a word went where it did
        let chain = Promise.resolve();
        for (const size of sizes)
            chain = chain.then(() => {
                pass = `at ${size}`;
                const held = distinct.slice(0, Math.min(size, distinct.length));
                const ids = new Int32Array(held.length);
                const said = size <= limits.rowsUpTo ? [] : null;
                let k = 0;
                const reader = new TurnReader((id, w, sum) => {
                    if (k < ids.length) {
                        if (said)
                            said.push(sum);
                        ids[k++] = id;
                    }
                });
                const split = new LineSplitter(reader.line);
                const words = bytesOf(held.join("\n") + "\n");
                return runProgram({ ...message, sizeLine: size + "\n", words, file: null, after: null },
                    (b) => split.push(b), progress).then(() => {
                    split.end();
                    buckets.set(size, ids.subarray(0, k));
                    sums.set(size, said);
                });
            });
        // grow.cpp on the words as read, one a line: its own count.
        chain = chain.then(() => {
            let out = "";
            const input = bytesOf(all.join("\n") + "\n");
            return runWithBytes(createGrow, input).then((r) => {
                out = openText.decode(r.out);
                result.grow = { status: r.status, lines: out.split("\n").filter((l) => l !== ""),
                    errors: openText.decode(r.err).split("\n").filter((l) => l !== "") };
            });
        });
        return chain.then(() => {
            // A doubling from M to 2M comes with word M + 1 and moves the M
            // words held, each from its bucket at M to its bucket at 2M.
            let moves = 0;
            for (let i = 0; i + 1 < sizes.length; i++) {
                const m = sizes[i];
                const before = buckets.get(m), after = buckets.get(2 * m);
                let changed = 0;
                for (let w = 0; w < m; w++)
                    changed += before[w] !== after[w];
                moves += m;
                const d = { from: m, to: 2 * m, moves: m, changed, at: m + 1 };
                // Each word held: as shown, its bucket at M and at 2M, and
                // the sum the program printed at 2M.
                if (2 * m <= limits.rowsUpTo)
                    d.words = Array.from({ length: m }, (_, w) => [shownWord(distinct[w], limits.wordBytes),
                        before[w], after[w], sums.get(2 * m)[w]]);
                result.doublings.push(d);
            }
            result.moves = moves;
            const last = sizes[sizes.length - 1];
            result.size = last;
            // The table at the end, while its buckets are drawn.
            if (last <= limits.rowsUpTo) {
                const ids = buckets.get(last);
                result.rows = Array.from({ length: last }, () => []);
                ids.forEach((id, w) => result.rows[id].push(shownWord(distinct[w], limits.wordBytes)));
            }
            result.ms = performance.now() - start;
            return result;
        });
    });
}

if (typeof module === "object" && module.exports)
    module.exports = { growSizes, growRun };
