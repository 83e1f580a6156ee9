// test-figures.js - what the page works out without a page, under node:
// printf's roundings, the output's last lines, the words as bytes, the
// table saved as text and CSV from the worker's reader, the fields of a
// link and the link offered, and what the page's questions need (asking.js):
// a challenge's link, an answer checked, the score, the line to copy. Every
// expected value is worked out by hand.
//
//   node tests/web/test-figures.js
"use strict";

const fs = require("fs");
const path = require("path");
const vm = require("vm");

const web = path.join(__dirname, "..", "..", "web");
const figures = require(path.join(web, "figures.js"));
const { kAskTables, askFields, askLinkFields, checkAnswer, scoreLine, copyText, codeCells } =
    require(path.join(web, "asking.js"));
// worker.js, as the worker runs it: after figures.js, in one scope.
const scope = vm.createContext({ TextDecoder, TextEncoder, module: { exports: {} }, ...figures });
vm.runInContext(fs.readFileSync(path.join(web, "worker.js"), "utf8"), scope);
const { TableReader } = scope.module.exports;
const { printfFixed, printfG, loadFactor, percentOf, shownWord, shownLine, binaryOf, Tail,
    linkFields, shareLink } = figures;

let failures = 0;
let checks = 0;
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
function expect(name, got, want) {
    checks++;
    if (!same(got, want)) {
        failures++;
        process.stderr.write(`test-figures: ${name}: ${JSON.stringify(got)}, not ${JSON.stringify(want)}\n`);
    }
}

// printf("%.1f") and ("%.2g"), as glibc writes them: the double's exact
// value rounded, a tie to the even digit.
const roundings = [
    // 1 / 4 = 0.25 exactly, a tie between 0.2 and 0.3: even, 0.2.
    [() => printfFixed(1 / 4, 1), "0.2"],
    // 3 / 4 = 0.75, a tie: 0.8, the even one.
    [() => printfFixed(3 / 4, 1), "0.8"],
    // 0.15 is not a double: the nearest is 0.1499999999999999944..., so 0.1.
    [() => printfFixed(3 / 20, 1), "0.1"],
    // 0.35 is 0.34999999999999997779...: 0.3. 0.45 is 0.4500000000000000111: 0.5.
    [() => printfFixed(7 / 20, 1), "0.3"],
    [() => printfFixed(9 / 20, 1), "0.5"],
    // 1 / 10 is 0.1000000000000000055...: "0.1", never "0.10".
    [() => printfFixed(1 / 10, 1), "0.1"],
    // 5 / 2 = 2.5, a tie: 2. 7 / 2 = 3.5: 4. 19 / 2 at no decimal: 9.5 to 10.
    [() => printfFixed(5 / 2, 0), "2"],
    [() => printfFixed(7 / 2, 0), "4"],
    [() => printfFixed(19 / 2, 0), "10"],
    // 0.96 rounds up into a new digit: 1.0.
    [() => printfFixed(24 / 25, 1), "1.0"],
    // 1 / 16 = 0.0625 exactly, a tie at three places: 0.062, as printf.
    [() => printfG(1 / 16, 2), "0.062"],
    // 3 / 16 = 0.1875: to two figures, 0.19, since 0.0075 is above half of 0.01.
    [() => printfG(3 / 16, 2), "0.19"],
    // 1 / 20 = 0.05000000000000000277: 0.05, its trailing zero dropped.
    [() => printfG(1 / 20, 2), "0.05"],
    // 0.0996 rounds to 0.10, which %g writes 0.1.
    [() => printfG(0.0996, 2), "0.1"],
    // 2 / 2147483647 = 9.31322575e-10: below 0.0001, so 9.3e-10.
    [() => printfG(2 / 2147483647, 2), "9.3e-10"],
    // 1 / 100000 = 1e-05: glibc writes two exponent digits.
    [() => printfG(1 / 100000, 2), "1e-05"],
    // The load factor: one decimal from 0.1, two figures below.
    [() => loadFactor(1, 16), "0.062"],
    [() => loadFactor(1, 10), "0.1"],
    [() => loadFactor(1, 4), "0.2"],
    [() => loadFactor(0, 7), "0.0"],
    [() => loadFactor(4, 10), "0.4"],
    [() => loadFactor(1, 2147483647), "4.7e-10"],
    // A share of the table: 9762 of 10007 is 97.55 %, 98 %; all but one of
    // 2147483647 is never 100 %, one of 10007 never 0 %.
    [() => percentOf(9762, 10007), "98 %"],
    [() => percentOf(2147483334, 2147483647), "more than 99 %"],
    [() => percentOf(1, 10007), "less than 1 %"],
    [() => percentOf(10007, 10007), "100 %"],
];
for (const [f, want] of roundings)
    expect(f.toString().slice(6), f(), want);

// The output's last lines, oldest first: 7 lines into a ring of 3 leave 5,
// 6 and 7; fewer than the ring holds stay as they came.
const tail = new Tail(3);
for (let i = 1; i <= 7; i++)
    tail.push(i);
expect("the ring of the last lines", tail.items(), [5, 6, 7]);
const short = new Tail(3);
short.push("a");
short.push("b");
expect("a ring not yet full", short.items(), ["a", "b"]);
const full = new Tail(3);
for (const x of ["a", "b", "c"])
    full.push(x);
expect("a ring just full", full.items(), ["a", "b", "c"]);

// Lengths in bytes, cut where no character is split. é is 2 bytes, each
// emoji 4: é and 49 emoji are 198 bytes, the 50th would end at 202, so a
// cut at 200 keeps 198 bytes, and the word is 2 + 150 * 4 = 602 bytes.
const emoji = "\u00e9" + "\u{1F600}".repeat(150);
const bin = (s) => binaryOf(Buffer.from(s));
expect("a long word cut whole", shownWord(bin(emoji), 200),
    "\u00e9" + "\u{1F600}".repeat(49) + "\u2026 (602 bytes)");
expect("a short word", shownWord(bin("caf\u00e9"), 200), "caf\u00e9");
// A line of 2,001 x's at 2,000: 1 more byte; of 1,999 x's then é: the cut
// would split é, so it keeps 1,999 bytes and 2 more.
expect("a long line", shownLine(Buffer.from("x".repeat(2001)), 2000), "x".repeat(2000) + "\u2026 (1 more bytes)");
expect("a line cut before a character", shownLine(Buffer.from("x".repeat(1999) + "\u00e9"), 2000),
    "x".repeat(1999) + "\u2026 (2 more bytes)");

// The worker's reader, fed the program's lines by hand.
const kLimits = { rowsUpTo: 256, chartFrom: 20, columns: 500, firstWords: 12, keptAChain: 1000,
    keptBytes: 1 << 20, firstBytes: 1 << 20, countedBuckets: 1 << 20, fullest: 10, headLines: 200, tailLines: 200, lineBytes: 2000,
    wordBytes: 200, errorLines: 100 };
const prompt = "Enter a word (string) to insert: ";
// The output of the program for `size` and these words with their sums
// and buckets, as main.cpp prints them.
function output(size, turns) {
    let out = "Hash Function - Simple (Practice - solved)\nEnter an INTEGER SIZE for your hash table: " +
        `Your hash function will create bucket IDs from zero to ${size - 1}\n\n`;
    for (const [w, sum, id] of turns)
        out += `${prompt}character sum of ${w} is ${sum}(before modulo)\nYour word hashed to ${id}\n\n`;
    return Buffer.concat([Buffer.from(out, "latin1"), Buffer.from(prompt)]);
}
function read(out, limits = kLimits, blocks = 7) {
    const t = new TableReader(limits);
    for (let at = 0; at < out.length; at += blocks)
        t.push(out.subarray(at, at + blocks));
    t.end();
    return t;
}

// Words as bytes: fe and ff both decode to U+FFFD, but are two words. At
// size 1, fe (254) then ff (255): the lookup of ff compares it with fe,
// then itself, 2 comparisons.
{
    const t = read(output(1, [["\xfe", 254, 0], ["\xff", 255, 0]]));
    const r = t.result();
    expect("bytes fe then ff: comparisons", r.last.comparisons, 2);
    expect("bytes fe then ff: drawn", r.rows[0].words, ["\ufffd", "\ufffd"]);
}

// The table saved, as examples/table.awk prints it. At 5 buckets: a is 97,
// bucket 2; b 98, 3; g 103, 3; k 107, 2. Buckets 2 and 3 tie at 2 words;
// 3 reached 2 first (g, the third word), so table.awk names bucket 3, the
// first of the tied fullest as the words came.
{
    const t = read(output(5, [["a", 97, 2], ["b", 98, 3], ["g", 103, 3], ["k", 107, 2]]));
    expect("saved as text, the fullest tied", Buffer.from(t.saved("text")).toString("latin1"),
        "bucket 0:\nbucket 1:\nbucket 2: a k\nbucket 3: b g\nbucket 4:\n" +
        "4 words in 5 buckets: a load factor of 0.8\n" +
        "finding a word in bucket 3 compares it with up to 2 words\n");
    expect("saved as CSV", Buffer.from(t.saved("csv", "sum")).toString("latin1"),
        "bucket,position,word,sum\r\n2,1,a,97\r\n2,2,k,107\r\n3,1,b,98\r\n3,2,g,103\r\n");
    // The summary's fullest: the most words, the lower number among equals.
    expect("the summary's fullest", t.result().fullest.slice(0, 2).map((c) => c.id), [2, 3]);
    // 4 / 5 = 0.8; a word with a comma and quotes is quoted, its quotes doubled.
    const q = read(output(4, [["a,\"b\"", 97 + 44 + 34 + 98 + 34, 3]]));
    expect("CSV quoting", Buffer.from(q.saved("csv", "sum")).toString("latin1"),
        "bucket,position,word,sum\r\n3,1,\"a,\"\"b\"\"\",307\r\n");
    // A load factor at a tie: 1 word in 4 buckets is 0.2.
    expect("saved at a tie", Buffer.from(q.saved("text")).toString("latin1").split("\n")[4],
        "1 words in 4 buckets: a load factor of 0.2");
}

// A table whose words are not all kept cannot be saved, and a lookup past
// the words kept is left for a second pass (null). 13 words into bucket 0
// at 1 bucket, 2 kept a chain and none past the budget: the 13th is new.
{
    const turns = Array.from({ length: 13 }, (_, i) => ["w" + i, 0, 0]);
    const t = read(output(1, turns), { ...kLimits, firstWords: 2, keptAChain: 2 });
    expect("not all kept: not saved", t.saved("text"), null);
    expect("not all kept: the lookup left for a second pass", t.lookupKept(), null);
    // The last word repeated at the start: found at comparison 1.
    const again = read(output(1, [["w12", 0, 0], ...turns]), { ...kLimits, firstWords: 2, keptAChain: 2 });
    expect("a repeated last word is found among those kept", again.lookupKept(), 1);
}

// Past the budget for first words, a bucket drawn keeps none, and the
// second run is asked for its first words: at 3 buckets, with no bytes for
// words at all, a (97, bucket 1) and b (98, 2) leave rows 1 and 2 wanting.
{
    const t = read(output(3, [["a", 97, 1], ["b", 98, 2]]), { ...kLimits, keptBytes: 0, firstBytes: 0 });
    const needs = t.needs();
    expect("rows not kept are asked for", [...needs.buckets], [1, 2]);
    expect("and the lookup of b too", [needs.lookup, needs.id], [true, 2]);
    t.fill(2, ["b"], ["98"]);
    expect("a bucket filled by the second run", t.result(1).rows[2].words, ["b"]);
    expect("the fill makes nothing saveable while a is missing", t.saved("text"), null);
    t.fill(1, ["a"], ["97"]);
    expect("every word filled: saveable", Buffer.from(t.saved("text")).toString("latin1").split("\n")[1], "bucket 1: a");
}

// Past limits.countedBuckets, the counts come from a sorted log of every
// word's bucket. At 5 buckets, words in buckets 1, 2, 3, 2, 1 (sums 1, 2,
// 3, 7, 6), counted in a Map up to 2 buckets: 3 used, 1 and 2 the fullest
// with 2 words each (the lower first), then 3 with 1; rows of 0, 2, 2, 1,
// 0 words. Words kept before the switch stay; bucket 3, new after it,
// keeps none, and is asked of the second run.
{
    const t = read(output(5, [["\x01", 1, 1], ["\x02", 2, 2], ["\x03", 3, 3], ["\x07", 7, 2], ["\x06", 6, 1]]),
        { ...kLimits, countedBuckets: 2 });
    const r = t.result();
    expect("counted from the log: used", r.used, 3);
    expect("counted from the log: the fullest", r.fullest.map((c) => [c.id, c.count]), [[1, 2], [2, 2], [3, 1]]);
    expect("counted from the log: rows", r.rows.map((c) => c.count), [0, 2, 2, 1, 0]);
    expect("counted from the log: kept", r.rows.map((c) => c.words.length), [0, 2, 2, 0, 0]);
    expect("counted from the log: asked of a second run", [...t.needs().buckets], [3]);
    expect("counted from the log: not saveable", t.saved("text"), null);
}

// The output's first and last lines: 3 words at 1 bucket are the banner,
// the size's line and a blank, 3 for each word, and the last prompt, 3 + 9
// + 1 = 13 lines; the last 3 are the third word's result, its blank line
// and the prompt.
{
    const t = read(output(1, [["a", 97, 0], ["b", 98, 0], ["c", 99, 0]]),
        { ...kLimits, headLines: 4, tailLines: 3 });
    const r = t.result();
    expect("lines", r.lines, 13);
    expect("the last lines, in order", r.tail, ["Your word hashed to 0", "", prompt]);
}

// The chart's columns: 10007 buckets in 500 columns, column c holding the
// buckets b with c <= 500 b / 10007 < c + 1, that is from ceil(10007 c / 500):
// column 0 is buckets 0 to 20 (21 buckets), column 1 is 21 to 40 (20). A
// word in bucket 1 and one in 30: means 1/21 and 1/20.
{
    const r = read(output(10007, [["\x01", 1, 1], ["\x1e", 30, 30]])).result();
    expect("the chart's columns 0 and 1", [r.columns[0], r.columns[1]], [1 / 21, 1 / 20]);
}

// A link's fields: a size that is not digits only is refused, with why;
// a hash is one of the page's own, never an object's (toString).
const fields = [
    ["?size=10%0A20&words=cat", { size: "", words: "cat", hash: "sum", refused: true }],
    ["?size=13&words=cat+act&hash=31", { size: "13", words: "cat act", hash: "31", refused: false }],
    ["?hash=toString", { size: undefined, words: undefined, hash: "sum", refused: false }],
    ["?hash=__proto__&size=5", { size: "5", words: "", hash: "sum", refused: false }],
    ["?hash=both", { size: undefined, words: undefined, hash: "both", refused: false }],
    ["?size=-3", { size: "", words: "", hash: "sum", refused: true }],
];
for (const [search, want] of fields) {
    const f = linkFields(search);
    expect(`the link ${search}`, { size: f.size, words: f.words, hash: f.hash, refused: f.error !== null }, want);
}
expect("the reason given", /not digits only/.test(linkFields("?size=10.5").error), true);

// The link offered keeps to its limit: at 40 characters, ?size=7&words=cat
// (17) fits; 600 words do not, so the size alone; a size as long as the
// limit is dropped for the choices alone.
const link = (size, words, limit, more = {}) => shareLink({ size, words, hash: "sum", step: null, file: false, ...more }, limit);
expect("a link that fits", link("7", "cat", 40), { href: "?size=7&words=cat", kind: "full" });
expect("a link too long", link("7", "w ".repeat(600).trim(), 40).href, "?size=7");
expect("a size too long for a link", link("0".repeat(50), "cat", 40).href, "?");
expect("the hash and step kept", link("13", "cat", 60, { hash: "both", step: 2 }).href,
    "?size=13&hash=both&words=cat&step=2");
// Words with markup stay words: <b>, &amp; and " are encoded.
expect("markup in a link", linkFields(link("10", "<b> &amp; \"q\"", 200).href).words, "<b> &amp; \"q\"");

// The word asked about: while the page steps, the worker reads the turn
// after the first limits.turns as the program printed it. At 10 buckets,
// cat (99 + 97 + 116 = 312, bucket 2), act (312, 2), cat again, dog (100 +
// 111 + 103 = 314, bucket 4).
{
    const turns = [["cat", 312, 2], ["act", 312, 2], ["cat", 312, 2], ["dog", 314, 4]];
    const at = (n, hold) => read(output(10, turns), { ...kLimits, turns: n, hold }).result();
    const asked = (n) => {
        const x = at(n).next;
        return [x.word, x.id, x.sum, x.comparisons, x.already, x.before, x.bytes];
    };
    // Nothing in yet: cat is the first word of bucket 2, one comparison.
    expect("asked: the first word", asked(0), ["cat", 2, "312", 1, false, [], [99, 97, 116]]);
    // After cat: act meets cat first, then itself, 2.
    expect("asked: a word after another", asked(1), ["act", 2, "312", 2, false, ["cat"], [97, 99, 116]]);
    // After cat and act: cat again is found at the first, 1.
    expect("asked: a word already in", asked(2), ["cat", 2, "312", 1, true, [], [99, 97, 116]]);
    expect("asked: into an empty bucket", asked(3), ["dog", 4, "314", 1, false, [], [100, 111, 103]]);
    expect("asked: none after the last word", at(4).next, undefined);
    // The output held back: the banner's 3 lines and 3 for each of the 2
    // words in are shown, 9 lines, the last a blank; the held word's trace
    // line (index 9) is held from, or with the trace shown its result line
    // (index 10).
    const trace = at(2, "trace");
    expect("held from the trace line", [trace.lines, trace.head.length, trace.heldBack, trace.tail],
        [9, 9, true, []]);
    expect("the last line shown", trace.head[8], "");
    const result = at(2, "result");
    expect("held from the result line", [result.lines, result.head[9]],
        [10, prompt + "character sum of cat is 312(before modulo)"]);
    expect("nothing held without asking", at(2).heldBack, undefined);
}

// What a link asks. ask=1 the chained table's bucket and comparisons; ask=sum
// the sum first; a list in the table's order; first= bounded to 1..90; an
// unknown table or question asks nothing.
const asks = [
    ["?ask=1", { table: "chains", asked: ["bucket", "comparisons"], first: 20, hideSums: false }],
    ["?ask=sum&first=5&hide=sums", { table: "chains", asked: ["sum", "bucket", "comparisons"], first: 5, hideSums: true }],
    ["?ask=comparisons,bucket", { table: "chains", asked: ["bucket", "comparisons"], first: 20, hideSums: false }],
    ["?ask=1&first=0", { table: "chains", asked: ["bucket", "comparisons"], first: 1, hideSums: false }],
    ["?ask=1&first=1000", { table: "chains", asked: ["bucket", "comparisons"], first: 90, hideSums: false }],
    ["?ask=1&first=x", { table: "chains", asked: ["bucket", "comparisons"], first: 20, hideSums: false }],
    // The chained table by the name ?table= gives it beside the open ones.
    ["?ask=1&table=chains", { table: "chains", asked: ["bucket", "comparisons"], first: 20, hideSums: false }],
    ["?ask=1&table=linear", { table: "linear", asked: ["slot", "probes"], first: 20, hideSums: false }],
    // The growing table asks where each word goes when it doubles.
    ["?ask=1&table=grow", { table: "grow", asked: ["moved"], first: 20, hideSums: false }],
    ["?ask=0", null],
    ["?size=10", null],
    ["?ask=slot", null],
    ["?ask=1&table=toString", null],
];
for (const [search, want] of asks)
    expect(`asked by ${search}`, askFields(search), want);
// Back to a link: ask=sum, first=5, hide=sums read as they were written.
for (const search of ["?ask=sum&first=5&hide=sums", "?ask=1", "?ask=bucket"])
    expect(`the link of ${search}`, askFields("?" + new URLSearchParams(askLinkFields(askFields(search)))),
        askFields(search));
expect("a challenge's link", link("10", "cat", 200, { more: [["ask", "sum"], ["hide", "sums"]] }).href,
    "?size=10&words=cat&ask=sum&hide=sums");
// A kind of table adds its questions by a hook: a slot, asked by ask=1.
{
    const tables = { ...kAskTables, linear: { plain: ["slot"], questions: { slot: {}, probes: {} } } };
    expect("another table's questions", askFields("?ask=1&table=linear", tables).asked, ["slot"]);
    expect("its link", askLinkFields({ table: "linear", asked: ["slot", "probes"], first: 20, hideSums: false }, tables),
        [["ask", "slot,probes"], ["table", "linear"]]);
}

// An answer against the program's figure, as decimal text: leading zeros
// and blanks do not matter, one more or less is wrong, and a sum past 2^53
// (9007199254740993 is 2^53 + 1, which a double rounds to 2^53) is compared
// digit by digit.
const answers = [
    ["2", "2", true], [" 02 ", "2", true], ["3", "2", false], ["1", "2", false], ["0", "0", true],
    ["00", "0", true], ["9007199254740992", "9007199254740993", false],
    ["9007199254740993", "9007199254740993", true], ["12", "1", false], ["1", "12", false],
];
for (const [given, figure, right] of answers)
    expect(`${JSON.stringify(given)} against ${figure}`, checkAnswer(given, figure).right, right);
for (const given of ["", "two", "-1", "2.0", "1e1", "+2"])
    expect(`${JSON.stringify(given)} is not an answer`, checkAnswer(given, "2").valid, false);
expect("the score", scoreLine(3, 4), "3 of 4 right");
// The line to copy: the link, the score, each answer, with the program's
// where it differs.
expect("the line to copy", copyText("index.html?size=10&words=cat+act&ask=1", 1, 2, [
    { word: "cat", label: "bucket", given: "2", figure: "2", right: true },
    { word: "cat", label: "comparisons", given: "2", figure: "1", right: false }]),
"simple-hash challenge index.html?size=10&words=cat+act&ask=1 : 1 of 2 right; cat bucket 2 right, " +
    "cat comparisons 2 wrong (the program: 1)");
// The codes: printable ASCII as itself, a blank or a byte past 126 by its number.
expect("the codes", codeCells([99, 32, 195, 126]), [["c", 99], ["byte 32", 32], ["byte 195", 195], ["~", 126]]);
// Why, in the program's numbers: cat at 10 buckets is 312 mod 10 = 2.
{
    const q = kAskTables.chains.questions;
    const cat = { word: "cat", id: 2, sum: "312", length: 3, bytes: [99, 97, 116], comparisons: 2,
        already: false, before: ["act"] };
    expect("why a bucket", q.bucket.why(cat, 10, "sum"), "312 mod 10 = 2");
    expect("why a sum", q.sum.why(cat), "its bytes' codes add up: 99 + 97 + 116 = 312");
    expect("why comparisons", q.comparisons.why(cat),
        "bucket 2 holds act before it, so the lookup meets it at comparison 2");
    expect("the lookup's line", q.comparisons.line(cat), "a lookup compares cat with act, then cat");
}

// The open tables' questions, from the trace step the page gives: at 13
// slots by linear probing tac (bucket 0) probes slots 0, 1 and 2 and ends
// in 2; a word that found no free slot has a probe count but no slot.
{
    const q = kAskTables.linear.questions;
    const tac = { word: "tac", sum: "312", open: { op: "insert", bucket: 0, probes: [0, 1, 2], end: "in", slot: 2 },
        traced: "insert tac (bucket 0): probes 0 1 2, in slot 2" };
    expect("the open tables ask", ["linear", "quadratic", "double"].map((t) => askFields(`?ask=1&table=${t}`).asked),
        [["slot", "probes"], ["slot", "probes"], ["slot", "probes"]]);
    expect("and the sum first", askFields("?ask=sum&table=double").asked, ["sum", "slot", "probes"]);
    expect("a slot, its probes", [q.slot.figure(tac), q.probes.figure(tac), q.slot.line(tac)], ["2", "3", tac.traced]);
    expect("why a slot", q.slot.why(tac), "open.cpp started at its bucket, 0, and probed slots 0, then 1, then 2, " +
        "where it put it: slot 2");
    const full = { word: "a", open: { op: "insert", bucket: 1, probes: [1, 0], end: "none", slot: null } };
    expect("no free slot", [q.slot.figure(full), q.probes.figure(full)], [null, "2"]);
    expect("no trace", q.slot.figure({ word: "a", open: null }), null);
}

// The tables a link asks for: one of the page's, or two of them, never the
// same twice; the table that grows alone. A lookup is one word, the
// deleted words split as the program splits words; shift or tombstones.
const tableLinks = [
    ["?table=linear", ["linear"]],
    ["?table=chains,linear", ["chains", "linear"]],
    ["?table=linear,linear", ["chains"]],
    ["?table=linear,quadratic,double", ["chains"]],
    ["?table=toString", ["chains"]],
    ["?table=grow", ["grow"]],
    ["?table=chains,grow", ["chains"]],
];
for (const [search, want] of tableLinks)
    expect(`the tables of ${search}`, linkFields(search).tables, want);
{
    const f = linkFields("?table=linear&find=tac+x&delete=act+%09cat&deletion=shift");
    expect("find, delete and shift", [f.find, f.doomed, f.deletion], ["tac", ["act", "cat"], "shift"]);
    const g = linkFields("?table=linear&deletion=sideways");
    expect("a deletion not the page's", [g.find, g.doomed, g.deletion], ["", [], "tombstones"]);
    // Offered back: ?size=13&table=linear&find=tac&delete=act+cat&deletion=shift.
    expect("the open table's link", link("13", "cat act", 200, { tables: ["linear"], find: "tac",
        doomed: ["act", "cat"], deletion: "shift" }).href,
    "?size=13&table=linear&find=tac&delete=act+cat&deletion=shift&words=cat+act");
    expect("the open table's link read back", linkFields(link("13", "cat act", 200, { tables: ["chains", "linear"],
        find: "tac", doomed: ["act"] }).href), { ...linkFields("?size=13&words=cat+act&table=chains,linear&find=tac&delete=act") });
}

process.stdout.write(`test-figures: ${checks - failures} passed, ${failures} failed\n`);
process.exitCode = failures ? 1 : 0;
