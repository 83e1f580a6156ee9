// test-open.js - the page's open tables under node: the worker's run of a
// hash program and examples/open.cpp, both compiled to WebAssembly, as the
// page asks for them, against the same pipeline built natively; and
// open-read.js's reading of open.cpp's lines, on cases worked out by hand.
//
//   node tests/web/test-open.js build-web build
"use strict";

const fs = require("fs");
const path = require("path");
const { kRunDeadline, spawn, hashPrograms } = require("./natives.js");
const vm = require("vm");

// Each instance of a program compiled by emscripten listens for node's
// uncaught errors; a test runs many.
process.setMaxListeners(0);
const kDictionary = "/usr/share/dict/words";
if (process.argv.length !== 4) {
    process.stderr.write("test-open: usage: test-open.js build-web build\n");
    process.exit(2);
}
const [webBuild, build] = process.argv.slice(2).map((d) => path.resolve(d));
const web = path.join(__dirname, "..", "..", "web");

// The worker's script as the page's worker runs it, in one scope: the
// programs' factories, figures.js, run.js, open-read.js and worker.js.
const figures = require(path.join(web, "figures.js"));
const { runSimpleHash } = require(path.join(web, "run.js"));
const factory = (name) => require(path.join(webBuild, "web", name));
const scope = vm.createContext({ TextDecoder, TextEncoder, performance, module: { exports: {} },
    ...figures, runSimpleHash, createSimpleHash: factory("simple-hash.js"),
    createSimpleHash31: factory("simple-hash-31.js"), createSimpleHashMix31: factory("simple-hash-mix31.js"),
    createOpen: factory("open.js"), createGrow: factory("grow.js"), runWithBytes: require(path.join(web, "run.js")).runWithBytes });
vm.runInContext(fs.readFileSync(path.join(web, "open-read.js"), "utf8"), scope);
const { OpenReader, slotsAfter, openArgs } = scope.module.exports;
scope.module.exports = {};
vm.runInContext(fs.readFileSync(path.join(web, "grow-run.js"), "utf8"), scope);
const { growSizes } = scope.module.exports;
scope.module.exports = {};
vm.runInContext(fs.readFileSync(path.join(web, "worker.js"), "utf8"), scope);
const { openRun } = scope.module.exports;
// growRun is a declaration of the script, as in the worker.
const growRun = vm.runInContext("growRun", scope);
// The growing table's question, as the page asks it.
const { kGrowAsks, checkAnswer } = require(path.join(web, "asking.js"));

let failures = 0;
let checks = 0;
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
function expect(name, got, want) {
    checks++;
    if (!same(got, want)) {
        failures++;
        process.stderr.write(`test-open: ${name}: ${JSON.stringify(got).slice(0, 600)}, not ` +
            `${JSON.stringify(want).slice(0, 600)}\n`);
    }
}

const natives = hashPrograms(path.join(build, "simple-hash"), path.join(webBuild, "web"));
const nativeOpen = path.join(build, "tests", "example-open");

// open.cpp's output, read as the page reads it.
function read(out, keep = 256) {
    const reader = new OpenReader(keep);
    const lines = out.toString("latin1").split("\n");
    if (lines[lines.length - 1] === "")
        lines.pop();
    for (const l of lines)
        reader.line(l);
    return reader.result();
}

// 1. Lines read by hand.
{
    const r = read(Buffer.from([
        "insert cat (bucket 0): probes 0, in slot 0",
        "insert act (bucket 0): probes 0 1, in slot 1",
        "3 words in 13 slots: a load factor α of 0.23, by linear probing",
        "finding a word probes 2.00 slots on average, 3 at worst",
        "a miss probes 1.46 slots on average",
        "runs of full slots: 1, the longest 3 long, from slot 0",
        "runs 1 long: 0, 0 slots in all",
        "runs 2 to 3 long: 1, 3 slots in all",
        "delete act (bucket 0): probes 0 1, slot 1 becomes free",
        "move tac (bucket 0): from slot 2 to slot 1, slot 2 becomes free",
        "find <b>&amp; (bucket 7): probes 7 8, not found, slot 8 is free",
        "find x (bucket 2): probes 2 3 1 1 3, not found, no free slot in its sequence",
    ].join("\n") + "\n"));
    expect("lines: the steps", r.steps, [
        { op: "insert", word: "cat", bucket: 0, probes: [0], end: "in", slot: 0 },
        { op: "insert", word: "act", bucket: 0, probes: [0, 1], end: "in", slot: 1 },
        { op: "delete", word: "act", bucket: 0, probes: [0, 1], end: "freed", slot: 1 },
        { op: "move", word: "tac", bucket: 0, probes: [], from: 2, slot: 1, end: "moved" },
        { op: "find", word: "<b>&amp;", bucket: 7, probes: [7, 8], end: "free", slot: 8 },
        { op: "find", word: "x", bucket: 2, probes: [2, 3, 1, 1, 3], end: "endless", slot: null },
    ]);
    expect("lines: the figures", r.figures, { words: 3, slots: 13, load: "0.23", by: "linear probing",
        average: "2.00", worst: 3, miss: "1.46" });
    expect("lines: the runs", r.runs, { count: 1, longest: 3, from: 0, ranges: [
        { low: 1, high: 1, runs: 0, slots: 0 }, { low: 2, high: 3, runs: 1, slots: 3 }] });
    // Kept: one insertion of two, both counted.
    expect("lines: insertions past the kept", read(Buffer.from("insert a (bucket 1): probes 1, in slot 1\n" +
        "insert b (bucket 1): probes 1 2, in slot 2\n"), 1).inserts, 2);
    // The slots after each step: cat in 0, act in 1; act's slot freed; tac,
    // never put in by a line here, moved into 1 from 2, which is freed.
    const state = (k) => slotsAfter(4, r.steps, k).map((s) => s.state + (s.word ? " " + s.word : ""));
    expect("slots after 2 steps", state(2), ["full cat", "full act", "free", "free"]);
    expect("slots after 4 steps", state(4), ["full cat", "full tac", "free", "free"]);
    expect("slots after a tombstone", slotsAfter(2, [r.steps[0], { op: "delete", end: "tomb", slot: 0 }])
        .map((s) => s.state), ["tomb", "free"]);
    // The command lines: a trace while slots are drawn, the deleted words last.
    expect("args: drawn", openArgs({ sequence: "linear", traced: true, find: false, deletion: "tombstones",
        doomed: [] }), ["linear", "trace", "clusters"]);
    expect("args: the dictionary", openArgs({ sequence: "double", traced: false, find: false,
        deletion: "tombstones", doomed: [] }), ["double", "clusters"]);
    expect("args: find and shift", openArgs({ sequence: "linear", traced: false, find: true, deletion: "shift",
        doomed: ["find", "act"] }), ["linear", "trace", "find", "shift", "clusters", "delete", "find", "act"]);
}

// 2. The worker's run, as the page asks for it, against the native
// pipeline: the same lines read, the same status and messages.
async function pageRun(hash, size, words, { sequence, find = "", doomed = [], deletion = "tombstones" }) {
    const message = { type: "open", program: hash, sizeLine: size + "\n", words: Buffer.concat([Buffer.from(words), Buffer.from("\n")]),
        file: null, after: find ? Buffer.from(find + "\n") : null,
        tables: [{ sequence, deletion, find: find !== "", doomed }],
        limits: { rowsUpTo: 256, openBytes: 48 << 20, errorLines: 100 } };
    const r = await openRun(message, () => {});
    return { size: r.size, ...r.tables[0] };
}
function nativeRun(hash, size, words, { sequence, find = "", doomed = [], deletion = "tombstones" }, traced) {
    const input = Buffer.concat([Buffer.from(`${size}\n`), Buffer.from(words), Buffer.from(`\n${find ? find + "\n" : ""}`)]);
    const out = spawn(natives[hash], [], input).stdout;
    const args = openArgs({ sequence, traced, find: find !== "", deletion, doomed });
    const r = spawn(nativeOpen, args, out);
    return { ...read(r.stdout), status: r.status,
        errors: r.stderr.toString("utf8").split("\n").filter((l) => l !== "") };
}
const view = (r) => ({ steps: r.steps, inserts: r.inserts, lines: r.lines, figures: r.figures, runs: r.runs,
    status: r.status, errors: r.errors });
const slotWords = (r, n) => slotsAfter(n, r.steps).map((s) => (s.state === "full" ? s.word : s.state));
const free = "free";

async function handCases() {
    // cat, act and tac have the one sum 99 + 97 + 116 = 312 = 24 * 13, so
    // bucket 0 at 13 slots for all three.
    const words = "cat act tac";
    // Linear probing: 0, then 0 1, then 0 1 2.
    let r = await pageRun("sum", 13, words, { sequence: "linear" });
    expect("13 linear: slots", slotWords(r, 13), ["cat", "act", "tac", ...Array(10).fill(free)]);
    expect("13 linear: tac's probes", r.steps[2].probes, [0, 1, 2]);
    // The lookup of the last word, tac: 0 1 2, found in 2.
    expect("13 linear: the lookup", r.steps[3], { op: "find", word: "tac", bucket: 0, probes: [0, 1, 2],
        end: "found", slot: 2 });
    // Quadratic: h, h + 1, h - 1 = 12.
    r = await pageRun("sum", 13, words, { sequence: "quadratic" });
    expect("13 quadratic: slots", slotWords(r, 13), ["cat", "act", ...Array(10).fill(free), "tac"]);
    // Deleting act leaves a tombstone in 1; tac's lookup walks past it.
    r = await pageRun("sum", 13, words, { sequence: "linear", doomed: ["act"] });
    expect("13 tombstone: slots", slotWords(r, 13), ["cat", "tomb", "tac", ...Array(10).fill(free)]);
    expect("13 tombstone: the lookup", r.steps[r.steps.length - 1].probes, [0, 1, 2]);
    // Shifting back: tac's home 0 is not after the gap at 1, so it moves
    // back from 2 to 1, and 2 is free; its lookup is 0 1.
    r = await pageRun("sum", 13, words, { sequence: "linear", doomed: ["act"], deletion: "shift" });
    expect("13 shift: slots", slotWords(r, 13), ["cat", "tac", ...Array(11).fill(free)]);
    expect("13 shift: the lookup", r.steps[r.steps.length - 1], { op: "find", word: "tac", bucket: 0,
        probes: [0, 1], end: "found", slot: 1 });
    // &find=tac after cat and act: not put in; a miss from 0 probes 0 1 and
    // stops at 2, the first free slot.
    r = await pageRun("sum", 13, "cat act", { sequence: "linear", find: "tac" });
    expect("13 find a miss", r.steps[r.steps.length - 1], { op: "find", word: "tac", bucket: 0,
        probes: [0, 1, 2], end: "free", slot: 2 });
    // Four a's at 5 slots, quadratic: 97 = 19 * 5 + 2, bucket 2. Slots 2,
    // 3 (2 + 1), 1 (2 - 1); the fourth tries 2, 3, 1, 1 (2 + 4), 3 (2 - 4)
    // and finds no free slot: open.cpp says so and stops.
    r = await pageRun("sum", 5, "a a a a", { sequence: "quadratic" });
    expect("5 quadratic a's: the program's message", [r.status, r.errors],
        [1, ["open: no free slot in the probe sequence of a, word 4"]]);
    expect("5 quadratic a's: the last probes", r.steps[3].probes, [2, 3, 1, 1, 3]);
    // Double hashing at 13 by the sum: a (97 = 7 * 13 + 6), n (110) and T
    // (84) all have bucket 6. The step is 1 + g mod 12, g the hash of 37
    // of the word: 97 mod 12 = 1, 110 mod 12 = 2, 84 mod 12 = 0, so steps
    // 2, 3 and 1. a takes 6; n probes 6, then 9; T probes 6, then 7.
    r = await pageRun("sum", 13, "a n T", { sequence: "double" });
    expect("13 double: the probes", r.steps.slice(0, 3).map((s) => [s.word, s.probes, s.slot]),
        [["a", [6], 6], ["n", [6, 9], 9], ["T", [6, 7], 7]]);
    expect("13 double: by", r.figures.by, "double hashing");
    // Two words leave no free slot of two: refused.
    r = await pageRun("sum", 2, "a a", { sequence: "linear" });
    expect("2 slots full: the refusal", [r.status, r.errors, r.steps], [1, ["open: 2 words leave none of 2 slots free"], []]);
}

// The same runs natively: each case's every line, status and message.
const cases = [
    ["sum", 13, "cat act tac", { sequence: "linear" }],
    ["sum", 13, "cat act tac", { sequence: "quadratic", doomed: ["act", "cat"] }],
    ["31", 13, "cat act tac", { sequence: "double", find: "tca" }],
    ["mix31", 17, "the quick brown fox jumps over the lazy dog", { sequence: "linear", doomed: ["the", "fox"],
        deletion: "shift" }],
    ["31", 8, "a b c d e f g h", { sequence: "double" }],
    ["sum", 12, "ab ba cc dd ee ff gg hh", { sequence: "double", find: "zz" }],
    ["sum", 256, Array.from({ length: 200 }, (_, i) => "w" + i * 7).join(" "), { sequence: "quadratic" }],
    ["mix31", 300, Array.from({ length: 250 }, (_, i) => "w" + i).join(" "), { sequence: "linear", find: "w3" }],
    ["sum", 5, "a a a a", { sequence: "quadratic" }],
    ["sum", 13, "cat act tac", { sequence: "quadratic", doomed: ["nope"] }],
];

// The table that grows, as the worker runs it.
function growPage(hash, words) {
    return growRun({ type: "grow", program: hash, sizeLine: "", words: Buffer.concat([Buffer.from(words),
        Buffer.from("\n")]), file: null, after: null,
    limits: { rowsUpTo: 256, wordBytes: 200, errorLines: 100, growBytes: 32 << 20 } }, () => {});
}
// The buckets of `words` at `size`, by the native program.
function nativeBuckets(hash, size, words) {
    const out = spawn(natives[hash], [], Buffer.from(`${size}\n${words.join("\n")}\n`)).stdout.toString("latin1");
    return [...out.matchAll(/Your word hashed to (\d+)/g)].map((m) => Number(m[1]));
}
// The sums the native program printed, in order.
function nativeSums(hash, size, words) {
    const out = spawn(natives[hash], [], Buffer.from(`${size}\n${words.join("\n")}\n`)).stdout.toString("latin1");
    return [...out.matchAll(/character sum of \S+ is (\d+)/g)].map((m) => m[1]);
}
// A doubling's words as the page asks about them.
const growAsked = (d) => d.words.map(([word, before, after, sum]) => ({ word, from: d.from, to: d.to,
    before, after, sum }));

async function growCases() {
    // 8, 16, 32: the first that holds 17 words is 32.
    expect("grow: sizes for 17", growSizes(17), [8, 16, 32]);
    expect("grow: sizes for 8", growSizes(8), [8]);
    // a to j and a again: 10 words, the repeat skipped. The doubling from 8
    // to 16 comes with the 9th, i, and moves the 8 held, a to h. By the sum,
    // a to g (97 to 103) are 1 to 7 at 8 and at 16; h, 104 = 13 * 8 =
    // 6 * 16 + 8, goes from 0 to 8: one word changes bucket; its sum is 104.
    let r = await growPage("sum", "a b c d e f g h i j a");
    expect("grow a to j: the figures", [r.words, r.repeats, r.size, r.moves, r.doublings.length],
        [10, 1, 16, 8, 1]);
    expect("grow a to j: the doubling", [r.doublings[0].at, r.doublings[0].changed,
        r.doublings[0].words[7]], [9, 1, ["h", 0, 8, "104"]]);
    // grow.cpp's own line, on the same words.
    expect("grow a to j: grow.cpp", r.grow.lines[0], "10 words; doubling from 8 buckets: 16 buckets, 8 moves, 0.800 a word");
    // By the hash of 31 and mix31, each doubling's buckets are the native
    // program's at both sizes.
    const words = Array.from({ length: 40 }, (_, i) => "word" + i * 13);
    for (const hash of ["31", "mix31"]) {
        r = await growPage(hash, words.join(" "));
        for (const d of r.doublings) {
            const held = words.slice(0, d.from);
            expect(`grow by ${hash}: ${d.from} to ${d.to}`, d.words.map(([, b, b2]) => [b, b2]),
                nativeBuckets(hash, d.from, held).map((b, i) => [b, nativeBuckets(hash, d.to, held)[i]]));
        }
    }
    // The question at each doubling: cat, a, ..., g held at 8, h the 9th
    // word, doubles the table. cat is 99 + 97 + 116 = 312 = 39 * 8, bucket
    // 0 at 8; 312 = 19 * 16 + 8, bucket 8 at 16. a is 97 = 12 * 8 + 1 =
    // 6 * 16 + 1: bucket 1 at both.
    const move = kGrowAsks.questions.moved;
    r = await growPage("sum", "cat a b c d e f g h");
    const [cat, a] = growAsked(r.doublings[0]);
    expect("grow's question: cat at 8 and 16", [cat.before, move.figure(cat), cat.sum], [0, "8", "312"]);
    expect("grow's question: a at 8 and 16", [a.before, move.figure(a)], [1, "1"]);
    expect("grow's question: 8 right, 0 and 9 wrong", ["8", "0", "9"].map((g) => checkAnswer(g, move.figure(cat)).right),
        [true, false, false]);
    expect("grow's question: why", move.why(cat, 16, "sum"),
        "a word of bucket 0 at 8 goes to 0 or 0 + 8 at 16: 312 mod 16 = 8");
    expect("grow's question: the line", move.line(cat), "Your word hashed to 8");
    // Every word of every doubling, by each hash: the answer taken as right
    // is the native program's bucket at 2M, its sum the native one, and
    // one off is wrong.
    for (const hash of ["sum", "31", "mix31"]) {
        r = await growPage(hash, words.join(" "));
        for (const d of r.doublings) {
            const held = words.slice(0, d.from);
            const want = nativeBuckets(hash, d.to, held);
            const asked = growAsked(d);
            expect(`grow's question by ${hash}: ${d.from} to ${d.to}`, asked.map((n) =>
                [checkAnswer(String(want[asked.indexOf(n)]), move.figure(n)).right,
                    checkAnswer(String(want[asked.indexOf(n)] + 1), move.figure(n)).right]),
            want.map(() => [true, false]));
            if (hash === "sum")
                expect(`grow's sums: ${d.from} to ${d.to}`, asked.map((n) => n.sum), nativeSums(hash, d.to, held));
        }
    }
    if (!fs.existsSync(kDictionary))
        return;
    // The dictionary: doublings from 8 to 131072 move 8 + 16 + ... + 65536
    // = 131072 - 8 = 131064 words, grow.cpp's count natively too.
    const t = Date.now();
    r = await growPage("sum", fs.readFileSync(kDictionary));
    process.stdout.write(`test-open: the dictionary grown in ${Date.now() - t} ms\n`);
    const native = spawn(path.join(build, "tests", "example-grow"), [], fs.readFileSync(kDictionary))
        .stdout.toString("utf8").split("\n")[0];
    expect("grow the dictionary: the moves", [r.moves, r.size], [131064, 131072]);
    expect("grow the dictionary: grow.cpp's line as natively", r.grow.lines[0], native);
}

async function main() {
    await handCases();
    await growCases();
    for (const [hash, size, words, ask] of cases) {
        const got = await pageRun(hash, size, words, ask);
        const want = nativeRun(hash, size, words, ask, got.size > 0 && got.size <= 256);
        expect(`native: ${hash} ${size} ${JSON.stringify(ask)}`, view(got), view(want));
    }
    if (fs.existsSync(kDictionary)) {
        // The workbook's figures: the dictionary at 115931 slots by the hash
        // of 31 and linear probing, 9.65 probes on average and 2727 at worst.
        const whole = fs.readFileSync(kDictionary);
        const dict = whole.subarray(0, whole[whole.length - 1] === 10 ? whole.length - 1 : whole.length);
        const t = Date.now();
        const got = await pageRun("31", 115931, dict, { sequence: "linear" });
        process.stdout.write(`test-open: the dictionary at 115931 ran in ${Date.now() - t} ms\n`);
        expect("the dictionary: the workbook's figures", [got.figures.average, got.figures.worst], ["9.65", 2727]);
        expect("the dictionary: as natively", view(got), view(nativeRun("31", 115931, dict, { sequence: "linear" }, false)));
        const found = await pageRun("31", 115931, dict, { sequence: "linear", find: "zzz" });
        expect("the dictionary with a lookup: as natively", view(found),
            view(nativeRun("31", 115931, dict, { sequence: "linear", find: "zzz" }, false)));
    } else {
        failures++;
        process.stderr.write(`test-open: ${kDictionary} is missing (Debian: apt-get install wamerican)\n`);
    }
    process.stdout.write(`test-open: ${checks - failures} passed, ${failures} failed\n`);
    process.exitCode = failures ? 1 : 0;
}
main().catch((e) => {
    process.stderr.write(`test-open: ${e.stack}\n`);
    process.exit(1);
});
