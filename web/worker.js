// worker.js - the page's programs run in a Web Worker, off the page's
// thread, and their output is read there as it comes: the page gets the
// table's figures, the first and last lines of the output, and the words
// of a bucket when it asks. This script is the end of the one emscripten
// writes into the page; the worker runs that same script again.

// In the page: the text of the script this is part of, for the worker.
if (typeof document !== "undefined" && document.currentScript)
    window.simpleHashScript = document.currentScript.textContent;

// The lines of the program's output, as bytes: line(view, stable) is called
// for each, the view valid until it returns unless stable, when it is a
// view of a block pushed. What follows the last newline is a line too, as
// "a\n".split("\n") gives two.
function LineSplitter(line) {
    let partial = new Uint8Array(4096);
    let partialLength = 0;
    const keep = (bytes) => {
        if (partialLength + bytes.length > partial.length) {
            let size = partial.length * 2;
            while (size < partialLength + bytes.length)
                size *= 2;
            const more = new Uint8Array(size);
            more.set(partial.subarray(0, partialLength));
            partial = more;
        }
        partial.set(bytes, partialLength);
        partialLength += bytes.length;
    };
    this.push = function (bytes) {
        let from = 0;
        for (let nl = bytes.indexOf(10); nl !== -1; nl = bytes.indexOf(10, from)) {
            if (partialLength) {
                keep(bytes.subarray(from, nl));
                line(partial.subarray(0, partialLength), false);
                partialLength = 0;
            } else
                line(bytes.subarray(from, nl), true);
            from = nl + 1;
        }
        if (from < bytes.length)
            keep(bytes.subarray(from));
    };
    this.end = function () {
        line(partial.subarray(0, partialLength), false);
        partialLength = 0;
    };
}

const asciiOf = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));
const kTraceEnd = asciiOf("(before modulo)");
const kTraceStart = asciiOf("character sum of ");
const kIs = asciiOf(" is ");
const kResult = asciiOf("Your word hashed to ");
const kAnnounce = "bucket IDs from zero to ";

const bytesAt = (b, at, what) => {
    if (at < 0 || at + what.length > b.length)
        return false;
    for (let i = 0; i < what.length; i++)
        if (b[at + i] !== what[i])
            return false;
    return true;
};
const isDigit = (c) => c >= 48 && c <= 57;
// The number the digits from..to spell; exact below 2^53, which a bucket
// always is (a sum of more digits is kept as its text).
const numberAt = (b, from, to) => {
    let x = 0;
    for (let i = from; i < to; i++)
        x = x * 10 + (b[i] - 48);
    return x;
};

// The program's turns, read from its lines as examples/table.awk reads
// them: the announcement gives the size, each trace line a word and its
// number, the result line after it that word's bucket. turn(id, word, sum)
// gets the word's bytes (a view valid until it returns) and the number's.
function TurnReader(turn, size, other) {
    let word = new Uint8Array(256);
    let wordLength = -1; // -1: no trace line waits for its result
    let sum = null;
    this.line = function (b) {
        const n = b.length;
        if (n > kTraceEnd.length && bytesAt(b, n - kTraceEnd.length, kTraceEnd)) {
            // The trace line may follow a prompt; words hold no blanks.
            const digitsEnd = n - kTraceEnd.length;
            let d = digitsEnd;
            while (d > 0 && isDigit(b[d - 1]))
                d--;
            const wordEnd = d - kIs.length;
            if (d === digitsEnd || !bytesAt(b, wordEnd, kIs))
                return other && other(b);
            const wordStart = b.lastIndexOf(32, wordEnd - 1) + 1;
            if (wordStart === 0 || !bytesAt(b, wordStart - kTraceStart.length, kTraceStart))
                return other && other(b);
            if (word.length < wordEnd - wordStart)
                word = new Uint8Array(2 * (wordEnd - wordStart));
            word.set(b.subarray(wordStart, wordEnd));
            wordLength = wordEnd - wordStart;
            sum = digitsEnd - d < 16 ? String(numberAt(b, d, digitsEnd))
                : String.fromCharCode.apply(null, b.subarray(d, digitsEnd));
        } else if (bytesAt(b, 0, kResult)) {
            let ok = n > kResult.length;
            for (let i = kResult.length; ok && i < n; i++)
                ok = isDigit(b[i]);
            if (ok && wordLength >= 0)
                turn(numberAt(b, kResult.length, n), word.subarray(0, wordLength), sum);
            wordLength = -1;
        } else {
            // Any other line is a blank, or short and rare: the banner, the
            // prompts, the size's announcement, which ends in a digit.
            if (size && n > kAnnounce.length && n < 4096 && isDigit(b[n - 1])) {
                const m = /bucket IDs from zero to (\d+)$/.exec(binaryOf(b));
                if (m && binaryOf(b).includes(kAnnounce))
                    size(Number(m[1]) + 1);
            }
            if (other)
                other(b);
        }
    };
}

// The table a run fills. Memory follows what is shown, not the input: each
// bucket keeps its first words (limits.firstWords always, up to
// limits.keptAChain while the words kept stay under limits.keptBytes), as
// binary strings, a character a byte. While every word is kept, the table
// can be saved.
function TableReader(limits) {
    const chains = new Map(); // bucket -> { count, words, sums }
    const head = [];
    const tail = new Tail(limits.tailLines);
    let keptBytes = 0;
    let dropped = 0; // words not kept
    let lastBytes = new Uint8Array(256);
    let lastLength = 0;
    let lastWord = null; // as a binary string, once the output has ended
    const fullest = { id: 0, count: 0 }; // table.awk's: the first to reach the most
    // turns: every word the program answered; words: those in the table,
    // the first limits.turns while the page steps through them.
    const table = { size: 0, words: 0, turns: 0, lastUsed: null, lines: 0, bytes: 0, cut: false, last: null };

    const shown = (b) => {
        if (b.length > limits.lineBytes)
            table.cut = true;
        return shownLine(b, limits.lineBytes);
    };

    function add(id, word, sum) {
        if (table.turns++ >= (limits.turns ?? Infinity))
            return;
        let chain = chains.get(id);
        if (!chain)
            chains.set(id, (chain = { count: 0, words: [], sums: [] }));
        chain.count++;
        const n = chain.words.length;
        // The last word's bytes, for its lookup; made a string at the end.
        if (lastBytes.length < word.length)
            lastBytes = new Uint8Array(2 * word.length);
        lastBytes.set(word);
        lastLength = word.length;
        if (n === chain.count - 1 && (n < limits.firstWords ||
            (n < limits.keptAChain && keptBytes + word.length < limits.keptBytes))) {
            chain.words.push(binaryOf(word));
            chain.sums.push(sum);
            // A string's own bytes, and about as many again for the arrays.
            keptBytes += word.length + sum.length + 48;
        } else
            dropped++;
        if (chain.count > fullest.count) {
            fullest.count = chain.count;
            fullest.id = id;
        }
        table.last = { id, sum };
        table.words++;
        if (table.lastUsed === null || id > table.lastUsed)
            table.lastUsed = id;
    }

    const turns = new TurnReader(add, (s) => {
        table.size = s;
    });
    // A line in a block pushed is a view of it, kept as it is, since the
    // blocks are never reused; one pieced together from two is a copy's.
    const lines = new LineSplitter((b, stable) => {
        table.lines++;
        if (head.length < limits.headLines)
            head.push(shown(b));
        else if (limits.tailLines)
            tail.push(b.length > limits.lineBytes ? shown(b) : stable ? b : b.slice());
        turns.line(b);
    });

    this.push = function (bytes) {
        table.bytes += bytes.length;
        lines.push(bytes);
    };
    this.end = () => {
        lines.end();
        lastWord = binaryOf(lastBytes.subarray(0, lastLength));
    };
    this.wordsAnswered = () => table.words;
    // Every word kept: the table can be saved.
    this.complete = () => dropped === 0;

    const drawn = (w) => shownWord(w, limits.wordBytes);
    const firstOf = (c) => ({ count: c.count, words: c.words.slice(0, limits.firstWords).map(drawn),
        sums: c.sums.slice(0, limits.firstWords) });

    // The last word's place in its chain, comparing bytes, if it is among
    // the words kept; null if not, for a second pass to find.
    this.lookupKept = function () {
        const chain = chains.get(table.last.id);
        const at = chain.words.indexOf(lastWord);
        return at === -1 ? null : at + 1;
    };
    this.lastWord = () => lastWord;

    // Every figure the page shows, worked out once here. comparisons: where
    // the last word first is in its chain, when the table's own words
    // could not say.
    this.result = function (comparisons) {
        // The fullest first, the lower number among equals.
        const byCount = (a, b) => b[1].count - a[1].count || a[0] - b[0];
        const top = [...chains.entries()].sort(byCount).slice(0, limits.fullest)
            .map(([id, c]) => ({ id, ...firstOf(c) }));
        const tailShown = tail.items().map((l) => (typeof l === "string" ? l : shown(l)));
        const r = { ...table, used: chains.size, fullest: top, head, tail: tailShown,
            loadFactor: table.size ? loadFactor(table.words, table.size) : null,
            complete: this.complete() };
        if (table.last) {
            const chain = chains.get(table.last.id);
            const at = comparisons ?? this.lookupKept();
            r.last = { word: drawn(lastWord), id: table.last.id, comparisons: at,
                before: chain.words.slice(0, Math.min(at, 6)).map(drawn), sum: table.last.sum,
                trace: `character sum of ${drawn(lastWord)} is ${table.last.sum}(before modulo)`,
                result: `Your word hashed to ${table.last.id}` };
        }
        if (table.size > 0 && table.size <= limits.rowsUpTo)
            r.rows = Array.from({ length: table.size }, (_, b) => {
                const c = chains.get(b);
                return c ? firstOf(c) : { count: 0, words: [], sums: [] };
            });
        // The chart's columns: each the mean of the buckets it stands for.
        // Column c holds the buckets b with c <= b * cols / size < c + 1.
        if (table.size > limits.chartFrom) {
            const cols = Math.min(table.size, limits.columns);
            const first = (c) => Math.ceil((c * table.size) / cols);
            const sums = new Float64Array(cols);
            for (const [id, c] of chains)
                sums[Math.floor((id * cols) / table.size)] += c.count;
            r.columns = Array.from(sums, (s, c) => s / (first(c + 1) - first(c)));
            r.bucketsAColumn = table.size / cols;
        }
        return r;
    };

    this.bucket = function (id) {
        const c = chains.get(id);
        return c ? { count: c.count, words: c.words.map(drawn), sums: c.sums } : { count: 0, words: [], sums: [] };
    };

    // The table saved, from the words read: as table.awk prints it, or as
    // CSV. Both are bytes, the program's own.
    this.saved = function (form, sumName) {
        if (!this.complete())
            return null;
        const ids = [...chains.keys()].sort((a, b) => a - b);
        const text = form === "text"
            ? tableText(table.size, (b) => chains.get(b)?.words, table.words, fullest)
            : tableCsv(ids.map((id) => [id, chains.get(id).words, chains.get(id).sums]), sumName);
        return bytesOf(text);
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

// The program given by name, fed its input, its standard output handed to
// out(bytes) in blocks of 64 KiB as it comes, progress(read, total) called
// as it reads. Resolves to { status, errors, errorLines, input }.
function runProgram(message, out, progress) {
    const create = message.program === "31" ? createSimpleHash31 : createSimpleHash;
    const input = inputReader(message.sizeLine, message.words, message.file);
    const kBlock = 1 << 16;
    let block = new Uint8Array(kBlock);
    let filled = 0;
    const errors = [];
    let errorLines = 0;
    let errPartial = "";
    const errDecoder = new TextDecoder("utf-8");
    const flush = () => {
        if (filled)
            out(block.subarray(0, filled));
        filled = 0;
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
                progress(input);
            }
        }
    };
    const read = (buf) => {
        progress(input);
        return input.fill(buf);
    };
    return runSimpleHash(create, read, write, (program) => {
        input.ErrnoError = program.FS.ErrnoError;
    }).then((status) => {
        flush();
        const rest = errPartial + errDecoder.decode();
        if (rest !== "") {
            errorLines++;
            if (errors.length < message.limits.errorLines)
                errors.push(rest);
        }
        return { status, errors, errorLines, input };
    });
}

// Where the word `word` (a binary string) first is among bucket id's words,
// from 1, read from a second run of the program on the same input: for a
// lookup whose chain was too long to keep.
function secondPass(message, id, word, progress) {
    let at = 0;
    let found = null;
    const target = bytesOf(word);
    const same = (w) => w.length === target.length && w.every((c, i) => c === target[i]);
    let turns = 0;
    const turnLimit = message.limits.turns ?? Infinity;
    const reader = new TurnReader((b, w) => {
        if (turns++ >= turnLimit || found !== null || b !== id)
            return;
        at++;
        if (same(w))
            found = at;
    });
    const lines = new LineSplitter(reader.line);
    return runProgram(message, (bytes) => lines.push(bytes), progress).then(() => {
        lines.end();
        return found;
    });
}

// One run: the program, its output read as it comes, progress posted every
// tenth of a second; the output itself kept while it is short, for saving.
function workerRun(message, post) {
    const table = new TableReader(message.limits);
    const kept = [];
    let keptBytes = 0;
    let keepAll = true;
    const start = performance.now();
    let lastPost = start;
    let pass = 1;
    const out = (bytes) => {
        table.push(bytes);
        if (keepAll) {
            keptBytes += bytes.length;
            if (keptBytes > message.limits.outputBytes) {
                keepAll = false;
                kept.length = 0;
            } else
                kept.push(bytes); // a block of its own: runProgram never reuses one
        }
    };
    const progress = (input) => {
        const now = performance.now();
        if (now - lastPost < 100)
            return;
        lastPost = now;
        post({ type: "progress", read: input.read, total: input.total, pass,
            words: table.wordsAnswered(), ms: now - start });
    };
    return runProgram(message, out, progress).then((run) => {
        table.end();
        const ran = performance.now();
        const found = table.wordsAnswered() && table.lookupKept() === null
            ? (pass = 2, secondPass(message, table.result(0).last.id, table.lastWord(), progress))
            : Promise.resolve(undefined);
        return found.then((comparisons) => {
            const result = table.result(comparisons);
            result.status = run.status;
            result.errors = run.errors;
            result.errorLines = run.errorLines;
            result.readError = run.input.error;
            result.read = run.input.read;
            result.runMs = ran - start;
            if (pass === 2)
                result.secondPassMs = performance.now() - ran;
            result.output = keepAll ? new Blob(kept, { type: "text/plain" }) : null;
            return { result, table };
        });
    });
}

// In a worker: runs as the page asks, and answers for a bucket's words and
// for the table saved.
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
        else if (m.type === "saved" && table) {
            const bytes = table.saved(m.form, m.sumName);
            self.postMessage({ type: "saved", form: m.form,
                blob: bytes && new Blob([bytes], { type: m.mime }) });
        }
    };
}

if (typeof module === "object" && module.exports)
    module.exports = { LineSplitter, TurnReader, TableReader };
