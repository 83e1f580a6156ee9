// page.js - the page around simple-hash: what is typed goes to the program
// as its standard input, and the table is drawn from what it prints. No
// hash and no bucket is worked out here: every bucket is the program's.
(function () {
"use strict";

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
    keptWords: 2000000,
    fullest: kFullestShown,
    headLines: 200, // the output's lines shown, first and last
    tailLines: 200,
    lineChars: 2000,
    wordChars: 200, // a longer word is drawn cut
    errorLines: 100,
    savedBytes: 64 << 20, // output kept to be saved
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
// Which program runs: main.cpp, or its copy with the hash of 31.
const programs = {
    sum: { name: "main.cpp", numbers: "character sum" },
    31: { name: "the hash of 31", numbers: "hash of 31, h = (h \u00b7 31 + c) mod M" },
};
let program = "sum";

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

// What the program reads: the size as typed and Enter, then the words and
// Enter, or the file's bytes, then the end of input.
function runMessage() {
    return {
        type: "run",
        program,
        sizeLine: sizeBox.value + "\n",
        words: chosenFile ? null : encoder.encode(wordsBox.value + "\n"),
        file: chosenFile,
        limits: { ...kLimits, turns: stepLimit() },
    };
}

// A chain's words; past those drawn, a button asks for the rest.
function chainList(id, chain, found, runner = mainRunner) {
    const ol = el("ol", { class: "chain" });
    chain.words.forEach((w, i) => {
        const li = el("li");
        li.append(el("span", { class: "word" }, w),
            sumOf(chain.sums[i], runner === besideRunner ? "31" : mainProgram()));
        if (i === found)
            markFound(li);
        ol.append(li);
    });
    if (chain.count <= chain.words.length)
        return ol;
    const wrap = el("div", { class: "chain-wrap" });
    const more = el("button", { type: "button", class: "more", "data-more": String(id) },
        `and ${(chain.count - chain.words.length).toLocaleString("en")} more`);
    more.addEventListener("click", () => runner.ask(id, (all) => {
        const list = chainList(id, { count: all.words.length, words: all.words, sums: all.sums }, found, runner);
        const items = [list];
        if (all.count > all.words.length)
            items.push(el("p", { class: "note" }, `The first ${all.words.length.toLocaleString("en")} ` +
                `of its ${plural(all.count, "word", "words")}.`));
        wrap.replaceChildren(...items);
    }));
    wrap.append(ol, more);
    return wrap;
}

// Words per bucket, as the examples' scripts print it, with two figures
// when it is small.
function loadFactor(table) {
    const lf = table.words / table.size;
    return lf >= 0.1 || lf === 0 ? oneDecimal(table.words, table.size) : lf.toPrecision(2);
}

function drawSummary(table, box = $("summary"), which = mainProgram()) {
    box.replaceChildren();
    const shown = loadFactor(table);
    const p0 = el("p", { class: "numbers" }, "Bucket numbers by the " +
        programs[which].numbers + ".");
    box.append(p0);
    const p1 = el("p");
    p1.append(plural(table.words, "word", "words") + " in " +
        plural(table.size, "bucket", "buckets") + ": a load factor of ",
        el("strong", {}, shown));
    box.append(p1);
    if (!table.words)
        return;
    const [top] = table.fullest;
    box.append(el("p", {}, "Used " + table.used.toLocaleString("en") +
        " of " + plural(table.size, "bucket", "buckets") + "; the fullest, bucket " +
        top.id + ", holds " + plural(top.count, "word", "words") + "."));

    // A chained table compares the word with its bucket's words in turn.
    const { word, id, comparisons: n, before } = table.last;
    const p3 = el("p");
    p3.append("A lookup of ", el("strong", {}, word), " searches bucket ",
        el("strong", {}, String(id)));
    if (n <= 6)
        p3.append(" and compares it with " + before.join(", then ") + ": " +
            plural(n, "comparison", "comparisons") + ".");
    else
        p3.append(` and finds it at comparison ${n.toLocaleString("en")}.`);
    box.append(p3, whyThisBucket(table, which));
}

// The rows go in a few dozen a task, so that the page answers between
// them; then() is called once all are in, unless a newer input came first.
const kRowsATask = 40;
function drawRows(table, list = $("buckets"), runner = mainRunner, then = () => {}) {
    const mine = pending;
    const { id: lastId } = table.last || {};
    const row = (b) => {
        const chain = table.rows[b];
        const li = el("li", { class: "bucket", "data-bucket": String(b),
            "data-count": String(chain.count) });
        li.append(el("span", { class: "id" }, String(b)));
        const found = b === lastId ? table.last.comparisons - 1 : -1;
        li.append(chainList(b, chain, found, runner));
        if (b === lastId)
            markLookedUp(li);
        return li;
    };
    const part = (from) => {
        if (mine !== pending)
            return;
        const items = [];
        for (let b = from; b < Math.min(table.size, from + kRowsATask); b++)
            items.push(row(b));
        list.append(...items);
        if (from + kRowsATask < table.size)
            setTimeout(() => part(from + kRowsATask), 0);
        else
            then();
    };
    list.replaceChildren();
    part(0);
}

function drawChart(table) {
    const means = table.columns;
    const cols = means.length;
    const most = means.reduce((a, b) => Math.max(a, b), 0);
    // Drawn at the width it is shown at, so that its text is as large as
    // the page's.
    const W = Math.max(400, $("chart").clientWidth || 1000);
    // Room for the labels, whose size is the page's.
    const fs = parseFloat(getComputedStyle(document.documentElement).fontSize) *
        (document.documentElement.classList.contains("present") ? 1.3 : 0.85);
    const top = Math.round(fs * 1.7), bottom = Math.round(fs * 2.2), left = 8;
    const H = Math.round(200 + top + bottom);
    const w = (W - 2 * left) / cols;
    const y = (v) => H - bottom - (most ? (v * (H - top - bottom)) / most : 0);
    const ns = "http://www.w3.org/2000/svg";
    const svg = document.createElementNS(ns, "svg");
    svg.setAttribute("viewBox", `0 0 ${W} ${H}`);
    svg.setAttribute("role", "img");
    const lf = table.words / table.size;
    const [top1] = table.fullest;
    svg.setAttribute("aria-label", `Words per bucket over the ${table.size} buckets, ` +
        `in ${cols} columns: ${table.used} buckets are used, the fullest, ` +
        `bucket ${top1 ? top1.id : 0}, holds ${top1 ? top1.count : 0}; ` +
        `a load factor of ${loadFactor(table)} is drawn as a dashed line. ` + whereWordsAre(table));
    const add = (tag, attrs, text) => {
        const e = document.createElementNS(ns, tag);
        for (const k in attrs)
            e.setAttribute(k, attrs[k]);
        if (text !== undefined)
            e.textContent = text;
        svg.append(e);
    };
    // A column a rectangle, so that each can be read back and checked.
    means.forEach((m, c) => {
        if (m > 0)
            add("rect", { class: "column", "data-column": String(c),
                x: (left + c * w).toFixed(2), y: y(m).toFixed(2),
                width: Math.max(w, 1).toFixed(2), height: (H - bottom - y(m)).toFixed(2),
                fill: kBars });
    });
    // Bars, axis and lines at 3:1 or more against each other and the panel.
    add("line", { x1: left, x2: W - left, y1: H - bottom, y2: H - bottom, stroke: kInk,
        class: "axis-line" });
    if (lf <= most)
        add("line", { x1: left, x2: W - left, y1: y(lf), y2: y(lf), stroke: kInk,
            "stroke-width": 3, "stroke-dasharray": "8 6", class: "load-line" });
    add("text", { x: left, y: H - bottom + fs * 1.5, class: "axis" }, "bucket 0");
    add("text", { x: W - left, y: H - bottom + fs * 1.5, class: "axis", "text-anchor": "end" },
        `bucket ${table.size - 1}`);
    const lastUsed = table.lastUsed;
    if (lastUsed !== null && lastUsed < table.size - 1) {
        const x = left + (Math.floor((lastUsed * cols) / table.size) + 1) * w;
        add("line", { x1: x, x2: x, y1: top, y2: H - bottom, stroke: kInk,
            "stroke-width": 2, "stroke-dasharray": "2 4", class: "last-line" });
        const onLeft = x > W / 2;
        add("text", { x: onLeft ? x - 6 : x + 6, y: top + fs * 1.2, class: "axis last-label",
            "text-anchor": onLeft ? "end" : "start" }, `bucket ${lastUsed}: the last with a word`);
    }
    add("text", { x: left, y: fs * 1.2, class: "axis" },
        `${most.toFixed(Number.isInteger(most) ? 0 : 1)} word${most === 1 ? "" : "s"} a bucket`);
    if (lf <= most)
        add("text", { x: W - left, y: y(lf) - 8, class: "axis", "text-anchor": "end" },
            `load factor ${loadFactor(table)}`);
    const per = table.size / cols;
    const caption = el("figcaption", {}, "Words per bucket, from bucket 0 on the left " +
        `to bucket ${table.size - 1} on the right` + (per > 1 ? `, each column the ` +
        `average of ${per.toFixed(Number.isInteger(per) ? 0 : 1)} buckets` : "") +
        ". The dashed line is the load factor: where every bucket would be if " +
        "the words were spread evenly. " + whereWordsAre(table));
    const figure = el("figure");
    figure.append(svg, caption);
    $("chart").replaceChildren(figure);
}

function bucketDetails(id, chain, open) {
    const d = el("details", { class: "bucket", "data-bucket": String(id),
        "data-count": String(chain.count) });
    d.open = open;
    d.append(el("summary", {}, `bucket ${id}: ` + plural(chain.count, "word", "words")),
        chainList(id, chain, -1));
    return d;
}

let shownTable = null;

function drawSpread(table) {
    $("fullest").replaceChildren(...table.fullest.map((c) => bucketDetails(c.id, c, false)));
    shownTable = table;
    $("shown").replaceChildren();
    if (table.last)
        $("show-bucket").value = String(table.last.id);
}

$("lookup-form").addEventListener("submit", (e) => {
    e.preventDefault();
    const box = $("shown");
    const text = $("show-bucket").value.trim();
    if (!shownTable)
        return;
    const id = /^\d+$/.test(text) ? Number(text) : -1;
    if (id < 0 || id >= shownTable.size) {
        box.replaceChildren();
        fieldError($("show-bucket"), $("shown-error"), `The buckets are 0 to ${shownTable.size - 1}.`);
        announce($("shown-error").textContent);
        return;
    }
    fieldError($("show-bucket"), $("shown-error"), null);
    mainRunner.ask(id, (chain) => {
        const first = { count: chain.count, words: chain.words.slice(0, kLimits.firstWords),
            sums: chain.sums.slice(0, kLimits.firstWords) };
        box.replaceChildren(bucketDetails(id, first, true));
        announceBucket(id, chain);
    });
});

function drawOutput(table) {
    const pre = $("stdout");
    let note = `exit status ${table.status}. Typed input is not echoed, ` +
        "so each answer follows its prompt on the same line.";
    let shown = table.head.concat(table.tail);
    const hidden = table.lines - shown.length;
    if (hidden > 0) {
        shown = [...table.head,
            `\u2026 ${hidden.toLocaleString("en")} more lines \u2026`, ...table.tail];
    }
    if (hidden > 0 || table.cut)
        note = `${plural(table.bytes, "byte", "bytes")} in ` +
            `${table.lines.toLocaleString("en")} lines, cut in the middle; ` + note;
    // A line a block, each but the last with its newline, so that the text
    // is the output's own.
    pre.replaceChildren(...shown.map((l, i) =>
        el("span", {}, i < shown.length - 1 ? l + "\n" : l)));
    if (savedUrl)
        URL.revokeObjectURL(savedUrl);
    savedUrl = table.saved ? URL.createObjectURL(table.saved) : null;
    const noteBox = $("output-note");
    noteBox.replaceChildren(note.charAt(0).toUpperCase() + note.slice(1), " ",
        savedUrl ? el("a", { href: savedUrl, download: "simple-hash-output.txt" }, "Save all of it.")
            : "It is too long to keep here for saving.");
}

function drawMessages(table) {
    const box = $("messages");
    const messages = table.errors.filter((l) => l !== "");
    const items = messages.map((m) => el("p", { class: "message" }, m));
    if (table.errorLines > table.errors.length)
        items.push(el("p", { class: "note" }, `and ${(table.errorLines - table.errors.length)
            .toLocaleString("en")} more lines of messages`));
    if (table.readError)
        items.push(el("p", { class: "message page-message" }, `The file \u201c${chosenFile.name}\u201d ` +
            `could not be read after ${plural(Math.max(0, table.read - runSizeLength), "byte", "bytes")}: ` +
            `${table.readError}. The program was told its input failed.`));
    if (!table.size && messages.length > 1 && chosenFile === null && wordsBox.value.trim())
        items.push(el("p", { class: "note" }, "After a refused size the program " +
            "asks again, and reads the next line, your words, as the size."));
    box.replaceChildren(...items);
}

// The page in class: step by step, the presentation mode, what a screen
// reader is told, and the table saved. All of it comes from the lines the
// program printed; nothing here hashes.

const kBars = "#3d7cc9"; // 3.9:1 on the panel; the ink 4.2:1 on it
const kInk = "#161616";
let lastTable = null; // the newest run's table, as drawn
let step = null; // while stepping, how many of the words are in the table
let stepAsked = false; // the run under way was asked for by a step
let announceTimer = null;

// The number a trace line shows beside a word, as a reader should hear it.
function sumOf(sum, which) {
    const s = el("span", { class: "sum" });
    s.append(el("span", { class: "vh" }, which === "31" ? ", h " : ", sum "), sum);
    return s;
}

// "312 mod 13 = 0": the trace line's sum, the announced size, the result
// line's bucket. The hash of 31 prints h, already reduced at every letter.
function formula(table, turn, which = mainProgram()) {
    return el("span", { class: "formula" }, which === "31" ? `h = ${turn.sum}`
        : `${turn.sum} mod ${table.size} = ${turn.id}`);
}

// Where the looked-up word's bucket comes from, in the program's numbers.
function whyThisBucket(table, which) {
    const { word, id, sum } = table.last;
    const p = el("p", { class: "why" });
    if (which === "31")
        p.append(`Bucket ${id}, since the trace line gives ${word} `, formula(table, table.last, which),
            `: the hash of 31 is taken mod ${table.size} at every letter, so h is the bucket already.`);
    else
        p.append(`Bucket ${id}, since the trace line gives ${word} the sum ${sum}, and `,
            formula(table, table.last), ".");
    return p;
}

// Marked for the eye and, in words, for a screen reader.
function markFound(li) {
    li.classList.add("found");
    li.setAttribute("aria-current", "true");
    li.append(el("span", { class: "vh" }, " (the word looked up)"));
}

function markLookedUp(li) {
    li.classList.add("looked-up");
    li.setAttribute("aria-current", "true");
    li.firstChild.after(el("span", { class: "vh" }, " (the bucket looked up)"));
}

// An error of a field is said with it, not only beside it.
function describedBy(box, id, on) {
    const ids = (box.getAttribute("aria-describedby") || "").split(" ").filter((i) => i && i !== id);
    if (on)
        ids.push(id);
    box.setAttribute("aria-describedby", ids.join(" "));
    if (on)
        box.setAttribute("aria-invalid", "true");
    else
        box.removeAttribute("aria-invalid");
}

function fieldError(box, note, text) {
    note.textContent = text || "";
    note.hidden = !text;
    describedBy(box, note.id, !!text);
}

// A refused size is the size box's error, and a file that cannot be read
// the file field's: the messages describe them.
function markFields(table) {
    describedBy(sizeBox, "messages", !table.size && table.errors.some((l) => l !== ""));
    describedBy(fileBox, "messages", !!table.readError);
}

// One polite sentence, once the page has been quiet for a moment, so that
// typing a word is not read back at every letter.
function announce(text, delay = 100) {
    clearTimeout(announceTimer);
    announceTimer = setTimeout(() => {
        $("announce").textContent = text;
        const root = document.documentElement;
        root.dataset.announced = Number(root.dataset.announced || 0) + 1;
    }, delay);
}

// New input shows all its words again, and nothing of the old run is said.
function inputChanged() {
    clearTimeout(announceTimer);
    step = null;
}

function announceRun(table) {
    const said = table.errors.filter((l) => l !== "");
    if (table.readError)
        said.push(`The file could not be read: ${table.readError}.`);
    if (!table.size)
        said.push("No table: the program has not taken a size.");
    else if (step !== null)
        said.push(stepSentence(table));
    else {
        said.push(plural(table.words, "word", "words") + " in " +
            plural(table.size, "bucket", "buckets") + ".");
        if (table.last)
            said.push(`The last, ${table.last.word}, has the ${mainProgram() === "31" ? "h" : "sum"} ` +
                `${table.last.sum}; ` + formula(table, table.last).textContent +
                `: bucket ${table.last.id}.`);
    }
    announce(said.join(" "), stepAsked ? 100 : 700);
    stepAsked = false;
}

function announceBucket(id, chain) {
    announce(`Bucket ${id} holds ` + plural(chain.count, "word", "words") +
        (chain.count ? ": " + chain.words.slice(0, 5).join(", ") +
            (chain.count > 5 ? " and more." : ".") : "."));
}

function whereWordsAre(table) {
    const last = table.lastUsed;
    if (last === null)
        return "No bucket holds a word.";
    if (last === table.size - 1)
        return `Words reach the last bucket, ${last}.`;
    const empty = table.size - 1 - last;
    return `No word reaches past bucket ${last}: the ` +
        `${plural(empty, "bucket", "buckets")} after it, ` +
        `${Math.round((100 * empty) / table.size)} % of the table, hold none.`;
}

// The worker puts only the first `step` words in the table.
function stepLimit() {
    return step === null ? Infinity : step;
}

function stepSentence(table) {
    const head = `Step ${table.words} of ${table.turns}: `;
    if (!table.last)
        return head + "no word yet.";
    const t = table.last;
    const n = table.rows ? table.rows[t.id].count : null;
    return head + `${t.word}, ${mainProgram() === "31" ? "h" : "sum"} ${t.sum}; ` +
        formula(table, t).textContent + `: bucket ${t.id}` +
        (n === null ? "." : n === 1 ? ", its first word." : `, now ${n} words.`);
}

function drawSteps(table) {
    const stepping = step !== null;
    const ready = table.size > 0;
    $("steps").hidden = !ready;
    const set = (id, off) => $(id).setAttribute("aria-disabled", String(off));
    set("step-back", !ready || table.words === 0);
    set("step-forward", !ready || !stepping || table.words === table.turns);
    set("step-all", !stepping);
    $("step-where").textContent = !ready ? "" : stepping ? `Step ${table.words} of ${table.turns}` :
        `All ${plural(table.turns, "word", "words")}`;
    const turn = $("step-turn");
    turn.hidden = !(ready && stepping);
    if (turn.hidden)
        return;
    if (!table.last) {
        turn.replaceChildren(stepSentence(table));
        return;
    }
    const t = table.last;
    turn.replaceChildren(`Step ${table.words} of ${table.turns}: `, el("code", {}, t.trace),
        ", then ", el("code", {}, t.result), ": ", formula(table, t), ", so ",
        el("strong", {}, t.word), ` goes into bucket ${t.id}.`);
}

function current() {
    return step === null ? (lastTable ? lastTable.turns : 0) : step;
}

function goToStep(n) {
    if (!lastTable || !lastTable.size)
        return;
    const to = Math.max(0, Math.min(n, lastTable.turns));
    if (to === step)
        return;
    step = to;
    stepAsked = true;
    run();
}

function allWords() {
    if (step === null)
        return;
    step = null;
    stepAsked = true;
    run();
}

$("step-back").addEventListener("click", () => goToStep(current() - 1));
$("step-forward").addEventListener("click", () => {
    if (step !== null)
        goToStep(step + 1);
});
$("step-all").addEventListener("click", allWords);

// The link says which step is shown, so that a lesson can open on it.
function updateStepLink() {
    const link = $("share");
    const query = new URLSearchParams(link.search);
    if (step === null)
        query.delete("step");
    else
        query.set("step", String(step));
    link.search = "?" + query.toString();
}

function setPresent(on) {
    document.documentElement.classList.toggle("present", on);
    $("present").setAttribute("aria-pressed", String(on));
    $("form-box").open = !on;
    // The chart is drawn for its width and its labels' size.
    if (lastTable && lastTable.size > 20)
        drawChart(lastTable);
}

$("present").addEventListener("click", () =>
    setPresent(!document.documentElement.classList.contains("present")));

// Arrows step, anywhere but in a field; in the presentation, the keys of a
// presenter's remote too.
document.addEventListener("keydown", (e) => {
    if (e.altKey || e.ctrlKey || e.metaKey || e.shiftKey)
        return;
    if (e.target.closest && e.target.closest("input, textarea, select, pre, [contenteditable]"))
        return;
    const present = document.documentElement.classList.contains("present");
    const n = current();
    let to = null;
    if (e.key === "ArrowLeft" || (present && e.key === "PageUp"))
        to = n - 1;
    else if (e.key === "ArrowRight" || (present && e.key === "PageDown"))
        to = step === null ? null : n + 1;
    else if (present && e.key === "Home")
        to = 0;
    else if (present && e.key === "End") {
        e.preventDefault();
        allWords();
        return;
    } else if (present && e.key === "Escape") {
        setPresent(false);
        return;
    } else
        return;
    e.preventDefault();
    if (to !== null)
        goToStep(to);
});

// Each turn of the saved output, the first `words` of them in the table.
function savedTurns(text, size, words) {
    const table = { size, chains: new Map(), sums: new Map(), words: 0, turns: [] };
    let word = null;
    let sum = null;
    for (const line of text.split("\n")) {
        if (table.words === words)
            break;
        let m = /character sum of ([^ ]*) is (\d+)\(before modulo\)$/.exec(line);
        if (m) {
            [, word, sum] = m;
            continue;
        }
        m = /^Your word hashed to (\d+)$/.exec(line);
        if (m && word !== null) {
            const id = Number(m[1]);
            if (!table.chains.has(id)) {
                table.chains.set(id, []);
                table.sums.set(id, []);
            }
            table.chains.get(id).push(word);
            table.sums.get(id).push(sum);
            table.turns.push(id);
            table.words++;
            word = null;
        }
    }
    return table;
}

// The words of every bucket, a line each, then the load factor and the
// fullest, as examples/table.awk prints them.
function tableText(table) {
    const lines = [];
    for (let b = 0; b < table.size; b++)
        lines.push(`bucket ${b}:` + (table.chains.get(b) || []).map((w) => " " + w).join(""));
    lines.push(`${table.words} words in ${table.size} buckets: a load factor of ` +
        oneDecimal(table.words, table.size));
    // The fullest is the first bucket to reach the largest count, as the
    // words came.
    const load = new Map();
    let fullest = 0, fullestId = 0;
    for (const id of table.turns) {
        const n = (load.get(id) || 0) + 1;
        load.set(id, n);
        if (n > fullest) {
            fullest = n;
            fullestId = id;
        }
    }
    if (fullest > 1)
        lines.push(`finding a word in bucket ${fullestId} compares it with up to ${fullest} words`);
    return lines.join("\n") + "\n";
}

// words / size as C's printf("%.1f") writes it: toFixed rounds the double's
// exact value too, but takes the larger at a tie, where C takes the even.
function oneDecimal(words, size) {
    const x = words / size;
    const gcd = (a, b) => (b ? gcd(b, a % b) : a);
    const d = size / gcd(words, size);
    const exact = (d & (d - 1)) === 0;
    if (exact && (words * 20) % size === 0 && ((words * 20) / size) % 2 === 1) {
        const t = Math.floor(x * 10);
        return ((t % 2 === 0 ? t : t + 1) / 10).toFixed(1);
    }
    return x.toFixed(1);
}

const csvField = (s) => (/[",\r\n]/.test(s) ? `"${s.replace(/"/g, '""')}"` : s);

// A row a word, bucket by bucket in the order of the chain.
function tableCsv(table) {
    const rows = [`bucket,position,word,${mainProgram() === "31" ? "h" : "sum"}`];
    for (const id of [...table.chains.keys()].sort((a, b) => a - b)) {
        const sums = table.sums.get(id);
        table.chains.get(id).forEach((w, i) =>
            rows.push(`${id},${i + 1},${csvField(w)},${sums[i]}`));
    }
    return rows.join("\r\n") + "\r\n";
}

// Past a million buckets the text form, a line a bucket, is too long to save.
const kTextUpTo = 1000000;

function drawExport(table) {
    $("export").hidden = !table.size;
    $("export-links").hidden = !table.saved;
    $("export-none").hidden = !!table.saved;
    $("export-text-part").hidden = table.size > kTextUpTo;
}

for (const [id, write, type] of [["export-text", tableText, "text/plain"],
    ["export-csv", tableCsv, "text/csv"]]) {
    // Written when asked for, from the output kept, then handed over by a
    // second click of the same link.
    $(id).addEventListener("click", (e) => {
        const a = e.currentTarget;
        if (a.dataset.ready === "1") {
            a.dataset.ready = "";
            return;
        }
        e.preventDefault();
        const t = lastTable;
        if (!t || !t.saved)
            return;
        t.saved.text().then((text) => {
            if (a.href.startsWith("blob:"))
                URL.revokeObjectURL(a.href);
            const blob = new Blob([write(savedTurns(text, t.size, t.words))],
                { type: type + ";charset=utf-8" });
            a.href = URL.createObjectURL(blob);
            a.dataset.ready = "1";
            a.dataset.saved = Number(a.dataset.saved || 0) + 1;
            a.click();
        });
    });
}

// Enter in a field keeps what was typed and chosen: the form is never sent.
$("form").addEventListener("submit", (e) => {
    e.preventDefault();
});
sizeBox.addEventListener("input", inputChanged);
wordsBox.addEventListener("input", inputChanged);
fileBox.addEventListener("change", inputChanged);

function fromLinkForClass(query) {
    if (/^\d+$/.test(query.get("step") || ""))
        step = Number(query.get("step"));
    if (query.get("present") === "1")
        setPresent(true);
}

function drawClass(table) {
    lastTable = table;
    if (step !== null)
        step = table.words;
    markFields(table);
    drawSteps(table);
    drawExport(table);
    updateStepLink();
    announceRun(table);
}

function draw(table, then) {
    drawMessages(table);
    drawOutput(table);
    const rows = table.size > 0 && table.size <= kRowsUpTo;
    $("summary").replaceChildren();
    if (table.size)
        drawSummary(table);
    else
        $("summary").append(el("p", { class: "note" },
            "No table: the program has not taken a size."));
    // The spread takes the width of the page, the output below it. The
    // chart reads its width before the rows are drawn, when the layout it
    // forces is still a small one.
    $("buckets").replaceChildren();
    $("layout").classList.toggle("wide", table.size > kRowsUpTo);
    if (table.size > 20)
        drawChart(table);
    else
        $("chart").replaceChildren();
    if (rows)
        drawRows(table, $("buckets"), mainRunner, then);
    $("spread").hidden = !(table.size > kRowsUpTo);
    // Nothing of an earlier run stays, hidden or not.
    $("fullest").replaceChildren();
    $("shown").replaceChildren();
    shownTable = null;
    if (table.size > kRowsUpTo)
        drawSpread(table);
    drawClass(table);
    if (!rows)
        then();
}

// The words as the program splits them, on the C locale's whitespace only:
// a no-break space, say, stays inside its word.
function updateLink() {
    const link = $("share");
    const words = wordsBox.value.split(kBlanks).filter((w) => w !== "").join(" ");
    const query = new URLSearchParams({ size: sizeBox.value });
    if (program !== "sum")
        query.set("hash", program);
    const size = "?" + query.toString();
    if (chosenFile === null)
        query.set("words", words);
    const full = "?" + query.toString();
    if (chosenFile !== null) {
        link.href = size;
        link.textContent = "A link to this size (the word list stays here)";
    } else if (full.length > kLinkChars) {
        link.href = size;
        link.textContent = `A link to this size only: the words would make it ` +
            `${full.length.toLocaleString("en")} characters long, and a link here ` +
            `holds ${kLinkChars.toLocaleString("en")}`;
    } else {
        link.href = full;
        link.textContent = "A link to this table";
    }
}

// The programs run in a worker started from the page's own script. A new
// input while one runs ends that worker, run and all; an idle one is kept,
// with the table it read, to answer for a bucket's words.
const workerUrl = URL.createObjectURL(new Blob([window.simpleHashScript],
    { type: "text/javascript" }));
let runSizeLength = 0;

function Runner() {
    this.worker = null;
    this.busy = false;
    this.asked = new Map(); // bucket -> what to do with its words
}
// Starts a run; handle(message) gets what the worker posts.
Runner.prototype.start = function (message, handle) {
    if (this.worker && this.busy) {
        this.worker.terminate();
        this.worker = null;
        const root = document.documentElement;
        root.dataset.ended = Number(root.dataset.ended || 0) + 1;
    }
    if (!this.worker)
        this.worker = new Worker(workerUrl);
    this.busy = true;
    this.asked = new Map();
    this.worker.onmessage = (e) => {
        const m = e.data;
        if (m.type === "bucket") {
            const then = this.asked.get(m.id);
            this.asked.delete(m.id);
            if (then)
                then(m);
            return;
        }
        if (m.type !== "progress")
            this.busy = false;
        handle(m);
    };
    this.worker.onerror = (e) => {
        e.preventDefault();
        this.busy = false;
        this.worker = null;
        handle({ type: "crash", message: e.message });
    };
    this.worker.postMessage(message);
};
Runner.prototype.ask = function (id, then) {
    if (!this.worker || this.busy)
        return;
    this.asked.set(id, then);
    this.worker.postMessage({ type: "bucket", id });
};
Runner.prototype.stop = function () {
    if (this.worker && this.busy) {
        this.worker.terminate();
        this.worker = null;
        this.busy = false;
    }
};
const mainRunner = new Runner();
const besideRunner = new Runner();

// Side by side, the main table is main.cpp's and the other the hash of 31's.
const mainProgram = () => (program === "both" ? "sum" : program);

function showProgress(m) {
    const box = $("progress");
    box.hidden = false;
    $("layout").classList.add("stale");
    $("layout").setAttribute("aria-busy", "true");
    const bar = $("progress-bar");
    const what = `Running ${program === "both" ? "main.cpp and the hash of 31" : programs[program].name}`;
    if (m) {
        bar.max = m.total;
        bar.value = m.read;
        $("progress-text").textContent = `${what}: ${plural(m.read, "byte", "bytes")} of ` +
            `${m.total.toLocaleString("en")} read, ${plural(m.words, "word", "words")} answered. ` +
            "The table below is the one before.";
    } else
        $("progress-text").textContent = `${what}\u2026 The table below is the one before.`;
}

function hideProgress() {
    $("progress").hidden = true;
    $("layout").classList.remove("stale");
    $("layout").removeAttribute("aria-busy");
}

function run() {
    const mine = ++pending;
    timer = null;
    const root = document.documentElement;
    root.dataset.state = "running";
    updateLink();
    const message = runMessage();
    runSizeLength = encoder.encode(message.sizeLine).length;
    const start = performance.now();
    let slow = false;
    let lastProgress = null;
    let left = program === "both" ? 2 : 1;
    const slowTimer = setTimeout(() => {
        slow = true;
        showProgress(lastProgress);
    }, kProgressAfterMs);
    const finish = () => {
        if (--left)
            return false;
        clearTimeout(slowTimer);
        hideProgress();
        if (timer === null)
            root.dataset.state = "idle";
        return true;
    };
    const stopped = (m) => {
        $("messages").append(el("p", { class: "message" }, "The program stopped: " + m.message));
    };
    mainRunner.start({ ...message, program: mainProgram() }, (m) => {
        if (mine !== pending)
            return;
        if (m.type === "progress") {
            lastProgress = m;
            if (slow)
                showProgress(m);
        } else if (m.type === "done") {
            const ran = performance.now();
            draw(m.result, () => {
                const drawn = performance.now();
                if (finish()) {
                    root.dataset.runs = Number(root.dataset.runs || 0) + 1;
                    root.dataset.runMs = Math.round(ran - start);
                    root.dataset.drawMs = Math.round(drawn - ran);
                }
                $("timing").textContent = `The program ran in ${Math.round(ran - start)} ms; ` +
                    `the page drew its answer in ${Math.round(drawn - ran)} ms.`;
            });
        } else if (m.type === "crash") {
            finish();
            stopped(m);
        }
    });
    $("layout").classList.toggle("both", program === "both");
    $("beside").hidden = program !== "both";
    if (program !== "both") {
        besideRunner.stop();
        $("beside").querySelectorAll(".summary, .buckets, .fullest")
            .forEach((e) => e.replaceChildren());
        return;
    }
    besideRunner.start({ ...message, program: "31" }, (m) => {
        if (mine !== pending)
            return;
        if (m.type === "done") {
            drawBeside(m.result, () => {
                if (finish())
                    root.dataset.runs = Number(root.dataset.runs || 0) + 1;
            });
        } else if (m.type === "crash") {
            finish();
            stopped(m);
        }
    });
}

// The hash of 31's table beside main.cpp's, for the same words: its
// summary, and its rows or its fullest buckets.
function drawBeside(table, then) {
    const box = $("beside");
    const summary = box.querySelector(".summary");
    if (table.size)
        drawSummary(table, summary, "31");
    else
        summary.replaceChildren(el("p", { class: "note" }, "No table: the program has not taken a size."));
    const list = box.querySelector(".buckets");
    if (table.size > 0 && table.size <= kRowsUpTo)
        drawRows(table, list, besideRunner, then);
    else {
        list.replaceChildren();
        then();
    }
    box.querySelector(".fullest").replaceChildren(...(table.size > kRowsUpTo
        ? table.fullest.map((c) => {
            const d = el("details", { class: "bucket", "data-bucket": String(c.id),
                "data-count": String(c.count) });
            d.append(el("summary", {}, `bucket ${c.id}: ` + plural(c.count, "word", "words")),
                chainList(c.id, c, -1, besideRunner));
            return d;
        }) : []));
}

function soon() {
    clearTimeout(timer);
    document.documentElement.dataset.state = "typing";
    const large = chosenFile !== null || wordsBox.value.length > 100000;
    timer = setTimeout(run, large ? 400 : 120);
}

// The words box grows with its words, up to a few lines.
function fit() {
    wordsBox.style.height = "auto";
    wordsBox.style.height = Math.min(wordsBox.scrollHeight + 4, 240) + "px";
}

sizeBox.addEventListener("input", soon);
wordsBox.addEventListener("input", () => {
    fit();
    soon();
});

fileBox.addEventListener("change", () => {
    const file = fileBox.files[0];
    if (!file)
        return;
    // The worker reads the file as the program asks for it.
    chosenFile = file;
    wordsBox.disabled = true;
    $("from-file").hidden = false;
    $("from-file").textContent = `The file \u201c${file.name}\u201d, ` +
        plural(file.size, "byte", "bytes") + ", goes in place of these words.";
    $("forget-file").hidden = false;
    run();
});

$("forget-file").addEventListener("click", () => {
    chosenFile = null;
    fileBox.value = "";
    wordsBox.disabled = false;
    $("from-file").hidden = true;
    $("forget-file").hidden = true;
    wordsBox.focus();
    run();
});

const query = new URLSearchParams(location.search);
fromLinkForClass(query);
if (query.get("hash") in programs || query.get("hash") === "both")
    program = query.get("hash");
$("hash").value = program;
$("hash").addEventListener("change", () => {
    program = $("hash").value;
    run();
});
if (query.has("size") || query.has("words")) {
    sizeBox.value = query.get("size") || "";
    wordsBox.value = query.get("words") || "";
} else {
    sizeBox.value = "10";
    wordsBox.value = "cat act Cat hello";
}
fit();
run();
})();
