// open-read.js - the open tables of the lessons, examples/open.cpp compiled
// to WebAssembly, given what a hash program printed, as the workbook pipes
// one into the other; and open.cpp's output read back, line by line. Every
// slot, probe and figure the page shows for an open table is one of these
// lines': nothing here hashes or probes. It needs no page, so that node
// tests it (tests/web/test-open.js); the worker runs it after figures.js.

const kSequences = ["linear", "quadratic", "double"];
const openText = new TextDecoder("utf-8");
// open.cpp's output is kept to be saved up to this many bytes.
const kOpenSaved = 16 << 20;

// open.cpp's command line for what the page asks: a trace of every word
// while its slots are drawn, or for a lookup or a deletion at any size; the
// runs of full slots always.
function openArgs({ sequence, traced, find, deletion, doomed }) {
    const args = [sequence];
    const tracing = traced || find || doomed.length > 0;
    if (tracing)
        args.push("trace");
    if (find)
        args.push("find");
    if (doomed.length)
        args.push(deletion === "shift" ? "shift" : "tombstones");
    args.push("clusters");
    // Every argument after delete is a word.
    if (doomed.length)
        args.push("delete", ...doomed);
    return args;
}

// A trace line's start: what is done, the word (a field, since the
// program's words hold no blanks, kept as its bytes: a character a byte),
// its bucket and the slots probed in order; then how it ended.
const kTraced = /^(insert|find|delete) ([^ ]+) \(bucket (\d+)\): probes ((?:\d+ )*\d+), (.*)$/;
const kMoved = /^move ([^ ]+) \(bucket (\d+)\): from slot (\d+) to slot (\d+), slot \d+ becomes free$/;
const kEnds = [
    [/^in slot (\d+)$/, "in"],
    [/^no free slot$/, "none"],
    [/^found in slot (\d+)$/, "found"],
    [/^not found, slot (\d+) is free$/, "free"],
    [/^not found, no free slot in its sequence$/, "endless"],
    [/^slot (\d+) becomes a tombstone$/, "tomb"],
    [/^slot (\d+) becomes free$/, "freed"],
];

// open.cpp's lines, each as a binary string. Keeps up to `keep` insertions
// whole (the page draws no more slots than that) and counts the rest; the
// lookups, deletions and moves, and the figures, all.
function OpenReader(keep) {
    const r = { steps: [], inserts: 0, lines: [], figures: {}, runs: null };
    const number = (s) => Number(s);
    this.line = function (binary) {
        let m = kTraced.exec(binary);
        if (m) {
            let end = null, slot = null;
            for (const [re, name] of kEnds) {
                const e = re.exec(m[5]);
                if (e) {
                    end = name;
                    slot = e[1] === undefined ? null : number(e[1]);
                    break;
                }
            }
            if (end === null)
                return r.lines.push(openText.decode(bytesOf(binary)));
            if (m[1] === "insert" && r.inserts++ >= keep)
                return;
            r.steps.push({ op: m[1], word: m[2], bucket: number(m[3]),
                probes: m[4].split(" ").map(number), end, slot });
            return;
        }
        m = kMoved.exec(binary);
        if (m) {
            r.steps.push({ op: "move", word: m[1], bucket: number(m[2]), probes: [],
                from: number(m[3]), slot: number(m[4]), end: "moved" });
            return;
        }
        if (binary === "")
            return;
        const text = openText.decode(bytesOf(binary));
        r.lines.push(text);
        const f = r.figures;
        if ((m = /^(\d+) words in (\d+) slots: a load factor α of ([\d.]+), by (.+)$/.exec(text)))
            Object.assign(f, { words: number(m[1]), slots: number(m[2]), load: m[3], by: m[4] });
        else if ((m = /^finding a word probes ([\d.]+) slots on average, (\d+) at worst$/.exec(text)))
            Object.assign(f, { average: m[1], worst: number(m[2]) });
        else if ((m = /^a miss probes ([\d.]+) slots on average$/.exec(text)))
            f.miss = m[1];
        else if ((m = /^(\d+) misses never end/.exec(text)))
            f.endless = number(m[1]);
        else if ((m = /^runs of full slots: (\d+), the longest (\d+) long, from slot (\d+)$/.exec(text)))
            r.runs = { count: number(m[1]), longest: number(m[2]), from: number(m[3]), ranges: [] };
        else if (r.runs && (m = /^runs (\d+)(?: to (\d+))? long: (\d+), (\d+) slots in all$/.exec(text)))
            r.runs.ranges.push({ low: number(m[1]), high: number(m[2] ?? m[1]),
                runs: number(m[3]), slots: number(m[4]) });
    };
    this.result = () => r;
}

// The slots after the first `upTo` steps of a trace, as open.cpp filled
// them: each "free", "full" or "tomb", with the word it holds (a binary
// string). Only what the lines say: an insertion fills the slot it names,
// a deletion leaves the tombstone or the free slot it names, a move
// empties one slot and fills another.
function slotsAfter(size, steps, upTo = steps.length) {
    const slots = Array.from({ length: size }, () => ({ state: "free", word: null }));
    for (let i = 0; i < upTo && i < steps.length; i++)
        applyStep(slots, steps[i]);
    return slots;
}

// What one step of the trace did to the slots.
function applyStep(slots, s) {
    if (s.op === "insert" && s.end === "in")
        slots[s.slot] = { state: "full", word: s.word };
    else if (s.op === "delete" && s.end === "tomb")
        slots[s.slot] = { state: "tomb", word: null };
    else if (s.op === "delete" && s.end === "freed")
        slots[s.slot] = { state: "free", word: null };
    else if (s.op === "move") {
        slots[s.slot] = { state: "full", word: s.word };
        slots[s.from] = { state: "free", word: null };
    }
}

// The input of a run given again from the blocks it was kept in.
function blocksReader(blocks) {
    let b = 0, at = 0;
    return (buf) => {
        while (b < blocks.length && at === blocks[b].length) {
            b++;
            at = 0;
        }
        if (b === blocks.length)
            return 0;
        const n = Math.min(buf.length, blocks[b].length - at);
        buf.set(blocks[b].subarray(at, at + n));
        at += n;
        return n;
    };
}

// open.cpp run on a hash program's output, kept as blocks, with the command
// line args. Resolves to what OpenReader read, with the status and the
// program's messages (its refusals, as it gives them).
function runOpen(createOpen, blocks, args, keep) {
    const reader = new OpenReader(keep);
    const lines = new LineSplitter((b) => reader.line(binaryOf(b)));
    // The output itself, while it is short, to be saved as it is.
    const kept = [];
    let keptBytes = 0;
    let err = "";
    const errDecoder = new TextDecoder("utf-8");
    const write = (fd, bytes) => {
        if (fd === 1) {
            lines.push(bytes);
            keptBytes += bytes.length;
            if (keptBytes <= kOpenSaved)
                kept.push(bytes.slice());
        }
        else
            err += errDecoder.decode(bytes, { stream: true });
    };
    return runSimpleHash(createOpen, blocksReader(blocks), write, null, args).then((status) => {
        lines.end();
        err += errDecoder.decode();
        return { ...reader.result(), args, status, output: keptBytes <= kOpenSaved ? kept : null,
            errors: err.split("\n").filter((l) => l !== "") };
    });
}

if (typeof module === "object" && module.exports)
    module.exports = { kSequences, openArgs, OpenReader, slotsAfter, applyStep, blocksReader, runOpen };
