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
// gets the word's bytes (a view valid until it returns) and the number's;
// traced(), if given, is called at each trace line.
function TurnReader(turn, size, other, traced) {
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
            if (traced)
                traced();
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

// The table a run fills. Memory follows what is shown, not the input:
// each bucket has its count, and keeps its first words, as binary strings
// (a character a byte): limits.firstWords while the words kept stay under
// limits.firstBytes, up to limits.keptAChain while they stay under
// limits.keptBytes. While every word is kept, the table can be saved; the
// words a bucket shown did not keep are read from a second run (replay).
function TableReader(limits) {
    // Each bucket's count: in a Map while it holds fewer than
    // limits.countedBuckets, then in a log of every word's bucket, 4 bytes a
    // word, sorted once the output has ended; then no bucket starts keeping
    // words, as none can know it has had none before.
    let counts = new Map(); // bucket -> its words' count
    let log = null;
    let logLength = 0;
    const kept = new Map(); // bucket -> { words, sums }, its first words
    const head = [];
    const tail = new Tail(limits.tailLines);
    let keptBytes = 0;
    let dropped = 0; // words not kept
    let lastBytes = new Uint8Array(256);
    let lastLength = 0;
    let lastWord = null; // as a binary string, once the output has ended
    let lastSum = null;
    const fullest = { id: 0, count: 0 }; // table.awk's: the first to reach the most
    // turns: every word the program answered; words: those in the table,
    // the first limits.turns while the page steps through them.
    const table = { size: 0, words: 0, turns: 0, lastUsed: null, lines: 0, bytes: 0, cut: false, last: null };
    let lastId = -1;
    // While the page asks about the word after the first limits.turns, its
    // figures, read here as the others are, and the output line it starts
    // at, from which the output is held back (limits.hold: "trace" or
    // "result", the line of the word's that is held first).
    let next = null;
    let holdFrom = null;

    const shown = (b) => {
        if (b.length > limits.lineBytes)
            table.cut = true;
        return shownLine(b, limits.lineBytes);
    };

    const toLog = (id) => {
        if (logLength === log.length) {
            const more = new Int32Array(Math.ceil(log.length * 1.5));
            more.set(log);
            log = more;
        }
        log[logLength++] = id;
    };

    // The word asked about: its bucket and sum as the program printed them,
    // and what a lookup of it would compare once it is in, from the chain
    // the program's lines built (null past the words kept whole).
    function nextTurn(id, word, sum) {
        const chain = kept.get(id) || { words: [], broken: false };
        const count = counts ? counts.get(id) || 0 : null;
        const w = binaryOf(word);
        const at = chain.words.indexOf(w);
        const whole = count !== null && !chain.broken && chain.words.length === count;
        const upTo = at !== -1 ? at : whole ? count : null;
        next = { word: drawn(w), id, sum, length: word.length, bytes: Array.from(word.subarray(0, 64)),
            comparisons: upTo === null ? null : upTo + 1, already: at !== -1,
            before: upTo === null ? [] : chain.words.slice(0, upTo).map(drawn),
            trace: `character sum of ${drawn(w)} is ${sum}(before modulo)`,
            result: `Your word hashed to ${id}` };
        if (limits.hold === "result" && holdFrom === null)
            holdFrom = table.lines - 1;
    }

    function add(id, word, sum) {
        if (table.turns++ >= (limits.turns ?? Infinity)) {
            if (table.turns - 1 === limits.turns)
                nextTurn(id, word, sum);
            return;
        }
        if (counts && counts.size >= limits.countedBuckets) {
            log = new Int32Array(Math.max(1 << 20, Math.ceil(table.words * 1.5)));
            for (const [b, n] of counts)
                for (let i = 0; i < n; i++)
                    log[logLength++] = b;
            counts = null;
        }
        const chain = kept.get(id);
        const n = chain ? chain.words.length : 0;
        let count;
        if (counts) {
            count = (counts.get(id) || 0) + 1;
            counts.set(id, count);
        } else {
            toLog(id);
            // Not known here; a chain kept whole so far goes on.
            count = chain && !chain.broken ? n + 1 : 0;
        }
        // The last word's bytes, for its lookup; made a string at the end.
        if (lastBytes.length < word.length)
            lastBytes = new Uint8Array(2 * word.length);
        lastBytes.set(word);
        lastLength = word.length;
        if (n === count - 1 && ((n < limits.firstWords && keptBytes + word.length < limits.firstBytes) ||
            (n < limits.keptAChain && keptBytes + word.length < limits.keptBytes))) {
            if (chain) {
                chain.words.push(binaryOf(word));
                chain.sums.push(sum);
            } else
                kept.set(id, { words: [binaryOf(word)], sums: [sum] });
            // A string's own bytes, and about as many again for the arrays.
            keptBytes += word.length + sum.length + 48;
        } else {
            dropped++;
            if (chain)
                chain.broken = true;
        }
        if (count > fullest.count) {
            fullest.count = count;
            fullest.id = id;
        }
        lastId = id;
        lastSum = sum;
        table.words++;
        if (table.lastUsed === null || id > table.lastUsed)
            table.lastUsed = id;
    }

    const turns = new TurnReader(add, (s) => {
        table.size = s;
    }, null, () => {
        if (limits.hold === "trace" && holdFrom === null && table.turns === limits.turns)
            holdFrom = table.lines - 1;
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
        if (log)
            log = log.subarray(0, logLength).sort();
    };
    // Every bucket with words, and how many, in no particular order.
    const eachCount = function* () {
        if (counts) {
            yield* counts;
            return;
        }
        for (let i = 0; i < log.length;) {
            let j = i + 1;
            while (j < log.length && log[j] === log[i])
                j++;
            yield [log[i], j - i];
            i = j;
        }
    };
    const countOf = (id) => {
        if (counts)
            return counts.get(id) || 0;
        const bound = (x) => {
            let lo = 0, hi = log.length;
            while (lo < hi) {
                const mid = (lo + hi) >> 1;
                if (log[mid] < x)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            return lo;
        };
        return bound(id + 1) - bound(id);
    };
    let used = null;
    const usedCount = () => {
        if (counts)
            return counts.size;
        if (used === null) {
            used = 0;
            for (let i = 0; i < log.length; i++)
                if (i === 0 || log[i] !== log[i - 1])
                    used++;
        }
        return used;
    };
    this.wordsAnswered = () => table.words;
    // Every word kept: the table can be saved.
    this.complete = () => dropped === 0;

    const drawn = (w) => shownWord(w, limits.wordBytes);
    const wordsOf = (id) => kept.get(id) || { words: [], sums: [] };
    // All of a bucket's words kept, or as many as it ever keeps.
    const whole = (id, upTo) => wordsOf(id).words.length >= Math.min(countOf(id), upTo);
    const firstOf = (id) => {
        const c = wordsOf(id);
        return { count: countOf(id), words: c.words.slice(0, limits.firstWords).map(drawn),
            sums: c.sums.slice(0, limits.firstWords) };
    };
    // The fullest first, the lower number among equals, picked in one pass.
    const fullestIds = () => {
        const top = [];
        for (const [id, n] of eachCount()) {
            if (top.length === limits.fullest && n < top[top.length - 1][1])
                continue;
            top.push([id, n]);
            top.sort((a, b) => b[1] - a[1] || a[0] - b[0]);
            if (top.length > limits.fullest)
                top.pop();
        }
        return top.map(([id]) => id);
    };

    // What the result needs from a second run: where the last word first is
    // in its chain, if past the words kept; the first words of the buckets
    // drawn (the rows, the fullest) that were not kept.
    this.needs = function () {
        const buckets = new Set();
        const drawnIds = table.size > 0 && table.size <= limits.rowsUpTo
            ? Array.from({ length: table.size }, (_, b) => b) : fullestIds();
        for (const id of drawnIds)
            if (!whole(id, limits.firstWords))
                buckets.add(id);
        return { lookup: table.words > 0 && this.lookupKept() === null, id: lastId, word: lastWord,
            buckets, upTo: limits.firstWords };
    };
    // A bucket's words read by a second run, in place of those kept.
    this.fill = function (id, words, sums) {
        const c = wordsOf(id);
        if (words.length > c.words.length) {
            dropped -= words.length - c.words.length;
            kept.set(id, { words, sums });
        }
    };

    // The last word's place in its chain, comparing bytes, if it is among
    // the words kept; null if not.
    this.lookupKept = function () {
        const at = wordsOf(lastId).words.indexOf(lastWord);
        return at === -1 ? null : at + 1;
    };

    // Every figure the page shows, worked out once here. comparisons: where
    // the last word first is in its chain, when the words kept could not say.
    this.result = function (comparisons) {
        const r = { ...table, used: usedCount(), fullest: fullestIds().map((id) => ({ id, ...firstOf(id) })),
            head, tail: tail.items().map((l) => (typeof l === "string" ? l : shown(l))),
            loadFactor: table.size ? loadFactor(table.words, table.size) : null,
            complete: this.complete() };
        if (table.words) {
            const at = comparisons ?? this.lookupKept();
            r.last = { word: drawn(lastWord), id: lastId, comparisons: at,
                before: wordsOf(lastId).words.slice(0, Math.min(at, 6)).map(drawn), sum: lastSum,
                trace: `character sum of ${drawn(lastWord)} is ${lastSum}(before modulo)`,
                result: `Your word hashed to ${lastId}` };
        }
        if (next) {
            r.next = next;
            // Nothing of the word asked about is shown until it is answered.
            if (holdFrom !== null) {
                r.head = head.slice(0, holdFrom);
                r.tail = [];
                r.lines = holdFrom;
                r.heldBack = true;
            }
        }
        if (table.size > 0 && table.size <= limits.rowsUpTo)
            r.rows = Array.from({ length: table.size }, (_, b) => firstOf(b));
        // The chart's columns: each the mean of the buckets it stands for.
        // Column c holds the buckets b with c <= b * cols / size < c + 1.
        if (table.size > limits.chartFrom) {
            const cols = Math.min(table.size, limits.columns);
            const first = (c) => Math.ceil((c * table.size) / cols);
            const sums = new Float64Array(cols);
            for (const [id, n] of eachCount())
                sums[Math.floor((id * cols) / table.size)] += n;
            r.columns = Array.from(sums, (x, c) => x / (first(c + 1) - first(c)));
            r.bucketsAColumn = table.size / cols;
        }
        return r;
    };

    // A bucket's words, as many as kept; whole: no more are to be had.
    this.bucket = function (id) {
        const c = wordsOf(id);
        return { count: countOf(id), words: c.words.map(drawn), sums: c.sums,
            whole: whole(id, limits.keptAChain) };
    };
    this.drawn = drawn;

    // The table saved, from the words read: as table.awk prints it, or as
    // CSV. Both are bytes, the program's own.
    this.saved = function (form, sumName) {
        if (!this.complete())
            return null;
        const ids = [...kept.keys()].sort((a, b) => a - b);
        const text = form === "text"
            ? tableText(table.size, (b) => kept.get(b)?.words, table.words, fullest)
            : tableCsv(ids.map((id) => [id, kept.get(id).words, kept.get(id).sums]), sumName);
        return bytesOf(text);
    };
}

// Standard input from bytes, or from a File read a megabyte at a time: the
// program asks for a few hundred bytes a read, and each read of a File
// costs about a millisecond.
// `after`, if given, follows the words or the file: the word an open table
// only looks up.
function inputReader(sizeLine, words, file, after) {
    const kFileBlock = 1 << 20;
    const reader = file ? new FileReaderSync() : null;
    let block = new TextEncoder().encode(sizeLine);
    let at = 0;
    let fileAt = 0;
    let wordsGiven = false;
    let afterGiven = !after;
    const source = {
        read: 0,
        total: block.length + (file ? file.size : words.length) + (after ? after.length : 0),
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
                if (block.length === 0 && !afterGiven) {
                    block = after;
                    afterGiven = true;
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
    const create = message.program === "31" ? createSimpleHash31
        : message.program === "mix31" ? createSimpleHashMix31 : createSimpleHash;
    const input = inputReader(message.sizeLine, message.words, message.file, message.after);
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

// A second run of the program on the same input, for what the first did
// not keep: where the word `word` (a binary string) first is among bucket
// lookupId's words, from 1 (if lookupId is not null), and the first upTo
// words of each bucket in `buckets`, as binary strings, with their sums.
function replay(message, { lookupId = null, word = "", buckets = new Set(), upTo = 0 }, progress) {
    let at = 0;
    let found = null;
    const target = bytesOf(word);
    const same = (w) => w.length === target.length && w.every((c, i) => c === target[i]);
    const words = new Map([...buckets].map((id) => [id, { words: [], sums: [] }]));
    let turns = 0;
    const turnLimit = message.limits.turns ?? Infinity;
    const reader = new TurnReader((id, w, sum) => {
        if (turns++ >= turnLimit)
            return;
        const c = words.get(id);
        if (c && c.words.length < upTo) {
            c.words.push(binaryOf(w));
            c.sums.push(sum);
        }
        if (id === lookupId && found === null) {
            at++;
            if (same(w))
                found = at;
        }
    });
    const lines = new LineSplitter(reader.line);
    return runProgram(message, (bytes) => lines.push(bytes), progress).then(() => {
        lines.end();
        return { found, words };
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
        const needs = table.needs();
        const again = needs.lookup || needs.buckets.size
            ? (pass = 2, replay(message, { lookupId: needs.lookup ? needs.id : null, word: needs.word,
                buckets: needs.buckets, upTo: needs.upTo }, progress))
            : Promise.resolve({ found: undefined, words: new Map() });
        return again.then(({ found, words }) => {
            for (const [id, c] of words)
                table.fill(id, c.words, c.sums);
            const result = table.result(found ?? undefined);
            result.status = run.status;
            result.errors = run.errors;
            result.errorLines = run.errorLines;
            result.readError = run.input.error;
            result.read = run.input.read;
            result.runMs = ran - start;
            if (pass === 2)
                result.secondPassMs = performance.now() - ran;
            result.output = keepAll && !result.heldBack ? new Blob(kept, { type: "text/plain" }) : null;
            return { result, table };
        });
    });
}

// The open tables: the hash program run once, its output kept (up to
// limits.openBytes) and given to examples/open.cpp once for each table
// asked for, each with its own command line. Progress as for a run.
function openRun(message, post) {
    const blocks = [];
    let bytes = 0;
    let tooMuch = false;
    const start = performance.now();
    let lastPost = start;
    let pass = 1;
    const progress = (input) => {
        const now = performance.now();
        if (now - lastPost < 100)
            return;
        lastPost = now;
        post({ type: "progress", read: input.read, total: input.total, pass, words: 0, ms: now - start });
    };
    // The size the program took: up to limits.rowsUpTo slots, each word's
    // probes are traced for the slots drawn.
    let size = 0;
    const sizes = new TurnReader(() => {}, (s) => {
        size = s;
    });
    const lines = new LineSplitter(sizes.line);
    const out = (b) => {
        lines.push(b);
        bytes += b.length;
        if (bytes > message.limits.openBytes)
            tooMuch = true;
        else
            blocks.push(b); // a block of its own: runProgram never reuses one
    };
    return runProgram(message, out, progress).then((run) => {
        lines.end();
        const result = { status: run.status, errors: run.errors, tooMuch, tables: [], size };
        if (tooMuch)
            return result;
        let chain = Promise.resolve();
        for (const t of message.tables)
            chain = chain.then(() => {
                pass = "open";
                post({ type: "progress", read: run.input.read, total: run.input.total, pass: t.sequence,
                    words: 0, ms: performance.now() - start });
                const traced = size > 0 && size <= message.limits.rowsUpTo;
                return runOpen(createOpen, blocks, openArgs({ ...t, traced }), message.limits.rowsUpTo);
            }).then((r) => result.tables.push({ ...t, ...r }));
        return chain.then(() => {
            result.ms = performance.now() - start;
            return result;
        });
    });
}

// In a worker: runs as the page asks, and answers for a bucket's words and
// for the table saved.
if (typeof document === "undefined" && typeof WorkerGlobalScope !== "undefined") {
    let table = null;
    let run = null; // the run's message, for a second run
    self.onmessage = (e) => {
        const m = e.data;
        if (m.type === "grow") {
            growRun(m, (p) => self.postMessage(p)).then(
                (result) => self.postMessage({ type: "done", result }),
                (error) => self.postMessage({ type: "crash", message: String(error) }));
        } else if (m.type === "open") {
            openRun(m, (p) => self.postMessage(p)).then(
                (result) => self.postMessage({ type: "done", result }),
                (error) => self.postMessage({ type: "crash", message: String(error) }));
        } else if (m.type === "run") {
            table = null;
            run = m;
            workerRun(m, (p) => self.postMessage(p)).then(
                (r) => {
                    table = r.table;
                    self.postMessage({ type: "done", result: r.result });
                },
                (error) => self.postMessage({ type: "crash", message: String(error) }));
        } else if (m.type === "bucket" && table) {
            const b = table.bucket(m.id);
            if (b.whole) {
                self.postMessage({ type: "bucket", id: m.id, ...b });
                return;
            }
            // Words this run did not keep: a second run reads them.
            const upTo = run.limits.keptAChain;
            replay(run, { buckets: new Set([m.id]), upTo }, () => {}).then(({ words }) => {
                const c = words.get(m.id);
                self.postMessage({ type: "bucket", id: m.id, count: b.count, words: c.words.map(table.drawn),
                    sums: c.sums });
            }, (error) => self.postMessage({ type: "crash", message: String(error) }));
        }
        else if (m.type === "saved" && table) {
            const bytes = table.saved(m.form, m.sumName);
            self.postMessage({ type: "saved", form: m.form,
                blob: bytes && new Blob([bytes], { type: m.mime }) });
        }
    };
}

if (typeof module === "object" && module.exports)
    module.exports = { LineSplitter, TurnReader, TableReader, runProgram, openRun };
