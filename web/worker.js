// worker.js - the page's programs run in a Web Worker, off the page's
// thread, and their output is read there as it comes: the page gets the
// table's figures, the first and last lines of the output, and the words
// of a bucket when it asks. This script is the end of the one emscripten
// writes into the page; the worker runs that same script again.

// In the page: the text of the script this is part of, for the worker.
if (typeof document !== "undefined" && document.currentScript)
    window.simpleHashScript = document.currentScript.textContent;

// The table a run fills, read from the program's lines as
// examples/table.awk reads them: the announcement gives the size, each
// trace line a word, the result line after it that word's bucket.
function TableReader(limits) {
    const decoder = new TextDecoder("utf-8");
    const chains = new Map(); // bucket -> { count, words: the first kept }
    const firstAt = new Map(); // word -> where it first is in its chain, from 1
    const head = [];
    const tail = [];
    let tailAt = 0;
    let pieces = []; // the line under way, in pieces
    let word = null;
    let sum = null; // the word's number and its trace line, as printed
    let trace = null;
    let kept = 0;
    // turns: every word the program answered; words: those in the table,
    // the first limits.turns while the page steps through them.
    const table = { size: 0, words: 0, turns: 0, lastUsed: null, lines: 0, bytes: 0, cut: false, last: null };

    // The shown output keeps whole short lines; a long one is cut.
    const shown = (l) => {
        if (l.length <= limits.lineChars)
            return l;
        table.cut = true;
        return l.slice(0, limits.lineChars) + `\u2026 (${(l.length - limits.lineChars)
            .toLocaleString("en")} more characters)`;
    };

    function line(l) {
        table.lines++;
        if (head.length < limits.headLines)
            head.push(shown(l));
        else if (limits.tailLines) {
            // The last lines, in a ring.
            tail[tailAt] = l;
            tailAt = (tailAt + 1) % limits.tailLines;
        }
        if (l.endsWith("(before modulo)")) {
            const m = /character sum of ([^ ]*) is (\d+)\(before modulo\)$/.exec(l);
            if (m)
                [trace, word, sum] = m;
        } else if (l.startsWith("Your word hashed to ")) {
            const m = /^Your word hashed to (\d+)$/.exec(l);
            if (m && word !== null)
                add(Number(m[1]), word, sum, trace, l);
            word = null;
        } else if (l.includes("bucket IDs from zero to ")) {
            const m = /bucket IDs from zero to (\d+)$/.exec(l);
            if (m)
                table.size = Number(m[1]) + 1;
        }
    }

    // A word too long to draw is kept cut, with its length; firstAt keeps
    // it whole, so that the lookup still finds it.
    const drawn = (w) => w.length <= limits.wordChars ? w
        : w.slice(0, limits.wordChars) + `\u2026 (${w.length.toLocaleString("en")} characters)`;
    const cut = (l) => l.length <= limits.lineChars ? l : l.slice(0, limits.lineChars) + "\u2026";

    function add(id, whole, s, traceLine, resultLine) {
        if (table.turns++ >= (limits.turns ?? Infinity))
            return;
        const w = drawn(whole);
        let chain = chains.get(id);
        if (!chain)
            chains.set(id, (chain = { count: 0, words: [], sums: [] }));
        chain.count++;
        if (chain.words.length < limits.keptAChain && kept < limits.keptWords) {
            chain.words.push(w);
            chain.sums.push(s);
            kept++;
        }
        if (!firstAt.has(whole))
            firstAt.set(whole, chain.count);
        table.last = { word: w, whole, id, sum: s, trace: cut(traceLine), result: resultLine };
        table.words++;
        if (table.lastUsed === null || id > table.lastUsed)
            table.lastUsed = id;
    }

    this.push = function (bytes) {
        table.bytes += bytes.length;
        const text = decoder.decode(bytes, { stream: true });
        let from = 0;
        for (let nl = text.indexOf("\n"); nl !== -1; nl = text.indexOf("\n", from)) {
            pieces.push(text.slice(from, nl));
            line(pieces.length === 1 ? pieces[0] : pieces.join(""));
            pieces = [];
            from = nl + 1;
        }
        if (from < text.length)
            pieces.push(text.slice(from));
    };

    // The output has ended; what follows its last newline is a line too, as
    // "a\n".split("\n") gives two.
    this.end = function () {
        pieces.push(decoder.decode());
        line(pieces.join(""));
        pieces = [];
    };

    this.wordsAnswered = () => table.words;

    // Every figure the page shows, worked out once here.
    this.result = function () {
        const byCount = (a, b) => b[1].count - a[1].count || a[0] - b[0];
        const fullest = [...chains.entries()].sort(byCount).slice(0, limits.fullest)
            .map(([id, c]) => ({ id, count: c.count, words: c.words.slice(0, limits.firstWords),
                sums: c.sums.slice(0, limits.firstWords) }));
        const last = tail.slice(tailAt).concat(tail.slice(0, tailAt)).map(shown);
        const r = { ...table, used: chains.size, fullest, head, tail: last };
        if (table.last) {
            const chain = chains.get(table.last.id);
            const at = firstAt.get(table.last.whole);
            r.last = { word: table.last.word, id: table.last.id, comparisons: at,
                before: chain.words.slice(0, Math.min(at, 6)), sum: table.last.sum,
                trace: table.last.trace, result: table.last.result };
        }
        if (table.size > 0 && table.size <= limits.rowsUpTo)
            r.rows = Array.from({ length: table.size }, (_, b) => {
                const c = chains.get(b);
                return c ? { count: c.count, words: c.words.slice(0, limits.firstWords),
                    sums: c.sums.slice(0, limits.firstWords) } : { count: 0, words: [], sums: [] };
            });
        // The chart's columns: each the mean of the buckets it stands for.
        if (table.size > limits.chartFrom) {
            const cols = Math.min(table.size, limits.columns);
            const first = (c) => Math.ceil((c * table.size) / cols);
            const sums = new Float64Array(cols);
            for (const [id, c] of chains)
                sums[Math.floor((id * cols) / table.size)] += c.count;
            r.columns = Array.from(sums, (s, c) => s / (first(c + 1) - first(c)));
        }
        return r;
    };

    this.bucket = function (id) {
        const c = chains.get(id);
        return c ? { count: c.count, words: c.words, sums: c.sums } : { count: 0, words: [], sums: [] };
    };
}

// Standard input from bytes, or from a File read a megabyte at a time: the
// program asks for a few hundred bytes a read, and each read of a File
// costs about a millisecond.
function inputReader(sizeLine, words, file) {
    const kFileBlock = 1 << 20;
    const reader = file ? new FileReaderSync() : null;
    let block = new TextEncoder().encode(sizeLine);
    let at = 0;
    let fileAt = 0;
    let wordsGiven = false;
    const source = {
        read: 0,
        total: block.length + (file ? file.size : words.length),
        error: null,
        ErrnoError: Error,
        fill(buf) {
            if (at === block.length) {
                if (!file) {
                    block = wordsGiven ? new Uint8Array(0) : words;
                    wordsGiven = true;
                } else {
                    const end = Math.min(file.size, fileAt + kFileBlock);
                    try {
                        block = end > fileAt
                            ? new Uint8Array(reader.readAsArrayBuffer(file.slice(fileAt, end)))
                            : new Uint8Array(0);
                    } catch (e) {
                        // The program sees a read that fails, as at a terminal.
                        source.error = e.name ? `${e.name}: ${e.message}` : String(e);
                        throw new source.ErrnoError(29); // EIO
                    }
                    fileAt = end;
                }
                at = 0;
            }
            const n = Math.min(buf.length, block.length - at);
            buf.set(block.subarray(at, at + n));
            at += n;
            source.read += n;
            return n;
        },
    };
    return source;
}

// One run: the program given by name, fed its input, its output read as
// it comes, progress posted every tenth of a second.
function workerRun(message, post) {
    const create = message.program === "31" ? createSimpleHash31 : createSimpleHash;
    const input = inputReader(message.sizeLine, message.words, message.file);
    const table = new TableReader(message.limits);
    const kBlock = 1 << 16;
    let block = new Uint8Array(kBlock);
    let filled = 0;
    const errors = [];
    let errorLines = 0;
    let errPartial = "";
    const errDecoder = new TextDecoder("utf-8");
    const saved = [];
    let savedBytes = 0;
    let keepAll = true;
    const start = performance.now();
    let lastPost = start;

    const flush = () => {
        if (!filled)
            return;
        const bytes = block.subarray(0, filled);
        table.push(bytes);
        if (keepAll) {
            savedBytes += filled;
            if (savedBytes > message.limits.savedBytes) {
                keepAll = false;
                saved.length = 0;
            } else
                saved.push(bytes.slice());
        }
        filled = 0;
    };
    const progress = () => {
        const now = performance.now();
        if (now - lastPost < 100)
            return;
        lastPost = now;
        post({ type: "progress", read: input.read, total: input.total,
            words: table.wordsAnswered(), ms: now - start });
    };
    const write = (fd, bytes) => {
        if (fd === 2) {
            const text = errPartial + errDecoder.decode(bytes, { stream: true });
            const lines = text.split("\n");
            errPartial = lines.pop();
            for (const l of lines) {
                errorLines++;
                if (errors.length < message.limits.errorLines)
                    errors.push(l);
            }
            return;
        }
        for (let at = 0; at < bytes.length;) {
            const n = Math.min(kBlock - filled, bytes.length - at);
            block.set(bytes.subarray(at, at + n), filled);
            filled += n;
            at += n;
            if (filled === kBlock) {
                flush();
                block = new Uint8Array(kBlock);
                progress();
            }
        }
    };
    const read = (buf) => {
        progress();
        return input.fill(buf);
    };
    return runSimpleHash(create, read, write, (program) => {
        input.ErrnoError = program.FS.ErrnoError;
    }).then((status) => {
        flush();
        table.end();
        const rest = errPartial + errDecoder.decode();
        if (rest !== "") {
            errorLines++;
            if (errors.length < message.limits.errorLines)
                errors.push(rest);
        }
        const result = table.result();
        result.status = status;
        result.errors = errors;
        result.errorLines = errorLines;
        result.readError = input.error;
        result.read = input.read;
        result.runMs = performance.now() - start;
        result.saved = keepAll ? new Blob(saved, { type: "text/plain" }) : null;
        return { result, table };
    });
}

// In a worker: runs as the page asks, and answers for a bucket's words.
if (typeof document === "undefined" && typeof WorkerGlobalScope !== "undefined") {
    let table = null;
    self.onmessage = (e) => {
        const m = e.data;
        if (m.type === "run") {
            table = null;
            workerRun(m, (p) => self.postMessage(p)).then(
                (r) => {
                    table = r.table;
                    self.postMessage({ type: "done", result: r.result });
                },
                (error) => self.postMessage({ type: "crash", message: String(error) }));
        } else if (m.type === "bucket" && table)
            self.postMessage({ type: "bucket", id: m.id, ...table.bucket(m.id) });
    };
}
