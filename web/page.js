// page.js - the page around simple-hash: what is typed goes to the program
// as its standard input, and the table is drawn from what it prints. No
// hash and no bucket is worked out here: every bucket is the program's, as
// the worker read it (worker.js). page.html includes, in this order, this
// file (what the others share), draw.js, class.js (steps, presenting and
// what a screen reader is told), export.js, links.js and running.js, which
// starts the first run; figures.js, in the worker's script, has what needs
// no page.

// Up to this many buckets each gets a row; beyond, the spread is drawn.
const kRowsUpTo = 256;
const kFullestShown = 10;
// What a run's worker keeps and sends, so that what the page draws and
// holds follows what it shows, not how many words it is given.
const kLimits = {
    rowsUpTo: kRowsUpTo,
    chartFrom: 20,
    columns: 500,
    firstWords: 12, // a chain's words drawn at first; the rest on demand
    keptAChain: 1000, // a chain's words the worker keeps for that
    keptBytes: 12 << 20, // all words, while they fit: then the table can be saved
    firstBytes: 16 << 20, // a bucket's first words, while they fit; past, a second run
    countedBuckets: 1 << 18, // buckets counted in a Map; past, a log of 4 bytes a word
    fullest: kFullestShown,
    headLines: 200, // the output's lines shown, first and last
    tailLines: 200,
    lineBytes: 2000,
    wordBytes: 200, // a longer word is drawn cut
    errorLines: 100,
    outputBytes: 16 << 20, // output kept to be saved
};
// A run that takes longer than this shows its progress.
const kProgressAfterMs = 300;
// The longest link the page offers; longer, it says so.
const kLinkChars = 2000;
// The program's own whitespace, the C locale's: what separates its words.
const kBlanks = /[ \t\n\v\f\r]+/;

const $ = (id) => document.getElementById(id);
const sizeBox = $("size");
const wordsBox = $("words");
const fileBox = $("file");
const encoder = new TextEncoder();

let chosenFile = null; // the chosen word list, fed in place of the words
let pending = 0; // the newest input's number; older runs are dropped
let timer = null;
let savedUrl = null;
// Which program runs: main.cpp, or its copy with the hash of 31; "both"
// runs the two side by side. Looked up only among these, never by a name
// an object has of its own (toString, __proto__).
const programs = new Map([
    ["sum", { name: "main.cpp", numbers: "character sum" }],
    ["31", { name: "the hash of 31", numbers: "hash of 31, h = (h \u00b7 31 + c) mod M" }],
    // The lessons' good hash, built by the workbook's sed line: the hash of
    // 31, then h · 2654435761 mod M, which scatters neighbouring h.
    ["mix31", { name: "mix31", numbers: "mix31, h = (h \u00b7 31 + c) mod M, then h \u00b7 2654435761 mod M" }],
]);
let program = "sum";

// Text is always set as text: a word like <b> is drawn as its letters.
function el(tag, attrs, text) {
    const e = document.createElement(tag);
    for (const k in attrs || {})
        e.setAttribute(k, attrs[k]);
    if (text !== undefined)
        e.textContent = text;
    return e;
}

const plural = (n, one, many) =>
    n.toLocaleString("en") + " " + (n === 1 ? one : many);
