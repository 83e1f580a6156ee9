// page.js - the page around simple-hash: what is typed goes to the program
// as its standard input, and the table is drawn from what it prints. No
// hash and no bucket is worked out here: every bucket is the program's.
(function () {
"use strict";

// Up to this many buckets each gets a row; beyond, the spread is drawn.
const kRowsUpTo = 256;
// Output past this many lines is shown cut in the middle.
const kShownLines = 400;
const kFullestShown = 10;

const $ = (id) => document.getElementById(id);
const sizeBox = $("size");
const wordsBox = $("words");
const fileBox = $("file");
const encoder = new TextEncoder();
const decoder = new TextDecoder("utf-8");

let fileBytes = null; // the chosen word list, fed in place of the words
let pending = 0; // the newest input's number; older runs are dropped
let timer = null;
let savedUrl = null;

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
// Enter, then the end of input.
function standardInput() {
    const words = fileBytes || encoder.encode(wordsBox.value + "\n");
    const size = encoder.encode(sizeBox.value + "\n");
    const input = new Uint8Array(size.length + words.length);
    input.set(size);
    input.set(words, size.length);
    return input;
}

// The table, read from the program's lines: the announcement gives the
// size, each trace line a word, the result line after it that word's
// bucket. A trace line may follow a prompt on the same line.
function readTable(text) {
    const table = { size: 0, chains: new Map(), words: 0, last: null, turns: [] };
    let word = null;
    let sum = null;
    let trace = null;
    for (const line of text.split("\n")) {
        let m = /bucket IDs from zero to (\d+)$/.exec(line);
        if (m) {
            table.size = Number(m[1]) + 1;
            continue;
        }
        m = /character sum of ([^ ]*) is (\d+)\(before modulo\)$/.exec(line);
        if (m) {
            word = m[1];
            sum = m[2];
            trace = m[0];
            continue;
        }
        m = /^Your word hashed to (\d+)$/.exec(line);
        if (m && word !== null) {
            const id = Number(m[1]);
            if (!table.chains.has(id))
                table.chains.set(id, []);
            table.chains.get(id).push(word);
            table.last = { word, id, sum, trace, result: line };
            table.turns.push(table.last);
            table.words++;
            word = null;
        }
    }
    return table;
}

function chainList(words, found, sums) {
    const ol = el("ol", { class: "chain" });
    words.forEach((w, i) => {
        const li = el("li");
        li.append(el("span", { class: "word" }, w));
        if (sums)
            li.append(sumOf(sums[i]));
        if (i === found)
            markFound(li);
        ol.append(li);
    });
    return ol;
}

function fullestOf(table, n) {
    return [...table.chains.entries()]
        .sort((a, b) => b[1].length - a[1].length || a[0] - b[0])
        .slice(0, n);
}

// Words per bucket, with two figures that say something when it is small.
function loadFactor(table) {
    const lf = table.words / table.size;
    return lf >= 0.1 || lf === 0 ? lf.toFixed(1) : lf.toPrecision(2);
}

function drawSummary(table) {
    const box = $("summary");
    box.replaceChildren();
    const shown = loadFactor(table);
    const p1 = el("p");
    p1.append(plural(table.words, "word", "words") + " in " +
        plural(table.size, "bucket", "buckets") + ": a load factor of ",
        el("strong", {}, shown));
    box.append(p1);
    if (!table.words)
        return;
    const [top] = fullestOf(table, 1);
    box.append(el("p", {}, "Used " + table.chains.size.toLocaleString("en") +
        " of " + plural(table.size, "bucket", "buckets") + "; the fullest, bucket " +
        top[0] + ", holds " + plural(top[1].length, "word", "words") + "."));

    // A chained table compares the word with its bucket's words in turn.
    const { word, id } = table.last;
    const chain = table.chains.get(id);
    const n = chain.indexOf(word) + 1;
    const p3 = el("p");
    p3.append("A lookup of ", el("strong", {}, word), " searches bucket ",
        el("strong", {}, String(id)), " (", formula(table, table.last), ")");
    if (n <= 6)
        p3.append(" and compares it with " + chain.slice(0, n).join(", then ") + ": " +
            plural(n, "comparison", "comparisons") + ".");
    else
        p3.append(` and finds it at comparison ${n.toLocaleString("en")}.`);
    box.append(p3);
}

function drawRows(table) {
    const list = $("buckets");
    const items = [];
    const { word, id: lastId } = table.last || {};
    for (let b = 0; b < table.size; b++) {
        const words = table.chains.get(b) || [];
        const li = el("li", { class: "bucket", "data-bucket": String(b) });
        li.append(el("span", { class: "id" }, String(b)));
        const found = b === lastId ? words.indexOf(word) : -1;
        li.append(chainList(words, found, table.sums && table.sums.get(b)));
        if (b === lastId)
            markLookedUp(li);
        items.push(li);
    }
    list.replaceChildren(...items);
}

function drawChart(table) {
    const cols = Math.min(table.size, 500);
    const first = (c) => Math.ceil((c * table.size) / cols);
    const sums = new Float64Array(cols);
    for (const [id, words] of table.chains)
        sums[Math.floor((id * cols) / table.size)] += words.length;
    let most = 0;
    const means = Array.from(sums, (s, c) => {
        const m = s / (first(c + 1) - first(c));
        most = Math.max(most, m);
        return m;
    });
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
    const [top1] = fullestOf(table, 1);
    const lastUsed = lastUsedBucket(table);
    svg.setAttribute("aria-label", `Words per bucket over the ${table.size} buckets, ` +
        `in ${cols} columns: ${table.chains.size} buckets are used, the fullest, ` +
        `bucket ${top1 ? top1[0] : 0}, holds ${top1 ? top1[1].length : 0}; ` +
        `a load factor of ${loadFactor(table)} is drawn as a dashed line. ` + whereWordsAre(table, lastUsed));
    let d = "";
    means.forEach((m, c) => {
        if (m > 0)
            d += `M${(left + c * w).toFixed(2)} ${H - bottom}V${y(m).toFixed(2)}` +
                `h${Math.max(w, 1).toFixed(2)}V${H - bottom}z`;
    });
    const add = (tag, attrs, text) => {
        const e = document.createElementNS(ns, tag);
        for (const k in attrs)
            e.setAttribute(k, attrs[k]);
        if (text !== undefined)
            e.textContent = text;
        svg.append(e);
    };
    // Bars, axis and lines at 3:1 or more against each other and the panel.
    add("path", { d, fill: "#3d7cc9", class: "bars" });
    add("line", { x1: left, x2: W - left, y1: H - bottom, y2: H - bottom, stroke: "#161616",
        class: "axis-line" });
    if (lf <= most)
        add("line", { x1: left, x2: W - left, y1: y(lf), y2: y(lf), stroke: "#161616",
            "stroke-width": 3, "stroke-dasharray": "8 6", class: "load-line" });
    add("text", { x: left, y: H - bottom + fs * 1.5, class: "axis" }, "bucket 0");
    add("text", { x: W - left, y: H - bottom + fs * 1.5, class: "axis", "text-anchor": "end" },
        `bucket ${table.size - 1}`);
    if (lastUsed !== null && lastUsed < table.size - 1) {
        const x = left + (Math.floor((lastUsed * cols) / table.size) + 1) * w;
        add("line", { x1: x, x2: x, y1: top, y2: H - bottom, stroke: "#161616",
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
        "the words were spread evenly. " + whereWordsAre(table, lastUsed));
    const figure = el("figure");
    figure.append(svg, caption);
    $("chart").replaceChildren(figure);
}

function bucketDetails(id, words, open, sums) {
    const d = el("details", { class: "bucket", "data-bucket": String(id) });
    d.open = open;
    d.append(el("summary", {}, `bucket ${id}: ` + plural(words.length, "word", "words")),
        chainList(words, -1, sums));
    return d;
}

let shownTable = null;

function drawSpread(table) {
    const fullest = fullestOf(table, kFullestShown);
    $("fullest").replaceChildren(...fullest.map(([id, words]) =>
        bucketDetails(id, words, false, table.sums && table.sums.get(id))));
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
    const words = shownTable.chains.get(id) || [];
    box.replaceChildren(bucketDetails(id, words, true, shownTable.sums && shownTable.sums.get(id)));
    announce(`Bucket ${id} holds ` + plural(words.length, "word", "words") +
        (words.length ? ": " + words.slice(0, 5).join(", ") + (words.length > 5 ? " and more." : ".") : "."));
});

function drawOutput(text, run) {
    const lines = text.split("\n");
    const pre = $("stdout");
    let note = `exit status ${run.status}. Typed input is not echoed, ` +
        "so each answer follows its prompt on the same line.";
    let shown = lines;
    if (lines.length > kShownLines) {
        const half = kShownLines / 2;
        shown = [...lines.slice(0, half),
            `\u2026 ${(lines.length - kShownLines).toLocaleString("en")} more lines \u2026`,
            ...lines.slice(-half)];
        note = `${plural(run.out.length, "byte", "bytes")} in ` +
            `${lines.length.toLocaleString("en")} lines, cut in the middle; ` + note;
    }
    // A line a block, each but the last with its newline, so that the text
    // is the output's own.
    pre.replaceChildren(...shown.map((l, i) =>
        el("span", {}, i < shown.length - 1 ? l + "\n" : l)));
    if (savedUrl)
        URL.revokeObjectURL(savedUrl);
    savedUrl = URL.createObjectURL(new Blob([run.out], { type: "text/plain" }));
    const noteBox = $("output-note");
    noteBox.replaceChildren(note.charAt(0).toUpperCase() + note.slice(1), " ",
        el("a", { href: savedUrl, download: "simple-hash-output.txt" }, "Save all of it."));
}

function drawMessages(run, table) {
    const box = $("messages");
    const text = decoder.decode(run.err);
    const messages = text.split("\n").filter((l) => l !== "");
    const items = messages.map((m) => el("p", { class: "message" }, m));
    if (!table.size && messages.length > 1 && fileBytes === null && wordsBox.value.trim())
        items.push(el("p", { class: "note" }, "After a refused size the program " +
            "asks again, and reads the next line, your words, as the size."));
    box.replaceChildren(...items);
}

// The page in class: step by step, the presentation mode, what a screen
// reader is told, and the table saved. All of it is drawn from the turns the
// program printed; nothing here hashes.

let fullTable = null; // the newest run's table, every turn of it
let step = null; // how many turns are shown while stepping; null for all
let announceTimer = null;

// The number a trace line shows beside a word, as a reader should hear it.
function sumOf(sum) {
    const s = el("span", { class: "sum" });
    s.append(el("span", { class: "vh" }, ", sum "), sum);
    return s;
}

// "312 mod 13 = 0": the trace line's sum, the announced size, the result
// line's bucket.
function formula(table, turn) {
    return el("span", { class: "formula" }, `${turn.sum} mod ${table.size} = ${turn.id}`);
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
function fieldError(box, note, text) {
    const ids = (box.getAttribute("aria-describedby") || "").split(" ")
        .filter((i) => i && i !== note.id);
    if (text) {
        note.textContent = text;
        note.hidden = false;
        box.setAttribute("aria-invalid", "true");
        ids.push(note.id);
    } else {
        note.hidden = true;
        box.removeAttribute("aria-invalid");
    }
    box.setAttribute("aria-describedby", ids.join(" "));
}

// A refused size is the size box's error: the program's messages describe it.
function markSizeField(table) {
    const messages = $("messages");
    const ids = (sizeBox.getAttribute("aria-describedby") || "").split(" ")
        .filter((i) => i && i !== "messages");
    if (!table.size && messages.childElementCount) {
        sizeBox.setAttribute("aria-invalid", "true");
        ids.push("messages");
    } else {
        sizeBox.removeAttribute("aria-invalid");
    }
    sizeBox.setAttribute("aria-describedby", ids.join(" "));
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
    const errors = [...$("messages").querySelectorAll(".message")].map((p) => p.textContent);
    let text = errors.join(" ");
    if (!table.size)
        text += (text ? " " : "") + "No table: the program has not taken a size.";
    else if (step !== null)
        text = stepSentence(fullTable, Math.min(step, table.turns.length));
    else {
        text += (text ? " " : "") + plural(table.words, "word", "words") + " in " +
            plural(table.size, "bucket", "buckets") + ".";
        if (table.last)
            text += ` The last, ${table.last.word}, has the sum ${table.last.sum}; ` +
                `${table.last.sum} mod ${table.size} = ${table.last.id}: bucket ${table.last.id}.`;
    }
    announce(text, 700);
}

// The highest bucket that holds a word: past it the chart is empty.
function lastUsedBucket(table) {
    let last = null;
    for (const [id, words] of table.chains)
        if (words.length && (last === null || id > last))
            last = id;
    return last;
}

function whereWordsAre(table, last) {
    if (last === null)
        return "No bucket holds a word.";
    if (last === table.size - 1)
        return `Words reach the last bucket, ${last}.`;
    const empty = table.size - 1 - last;
    return `No word reaches past bucket ${last}: the ` +
        `${plural(empty, "bucket", "buckets")} after it, ` +
        `${Math.round((100 * empty) / table.size)} % of the table, hold none.`;
}

// The first n turns, as the program had printed them then.
function tableUpTo(table, n) {
    const part = { size: table.size, chains: new Map(), sums: new Map(), words: 0,
        last: null, turns: table.turns };
    for (let i = 0; i < n; i++) {
        const t = table.turns[i];
        if (!part.chains.has(t.id)) {
            part.chains.set(t.id, []);
            part.sums.set(t.id, []);
        }
        part.chains.get(t.id).push(t.word);
        part.sums.get(t.id).push(t.sum);
        part.last = t;
        part.words++;
    }
    return part;
}

let shownPart = null;

function showTurns(table) {
    fullTable = table;
    const total = table.turns.length;
    const n = step === null ? total : Math.max(0, Math.min(step, total));
    if (step !== null)
        step = n;
    shownPart = tableUpTo(table, n);
    drawTable(shownPart);
    drawSteps(table, n);
    drawExport(shownPart);
    updateStepLink();
}

function stepSentence(table, n) {
    const total = table.turns.length;
    if (n === 0)
        return `Step 0 of ${total}: no word yet.` +
            (total ? ` The next is ${table.turns[0].word}.` : "");
    const t = table.turns[n - 1];
    const before = tableUpTo(table, n - 1).chains.get(t.id) || [];
    return `Step ${n} of ${total}: ${t.word}, sum ${t.sum}; ${t.sum} mod ${table.size} = ${t.id}: ` +
        `bucket ${t.id}` + (before.length ? `, after ${before.join(", ")}.` : ", empty until now.");
}

function drawSteps(table, n) {
    const total = table.turns.length;
    const stepping = step !== null;
    const ready = table.size > 0;
    $("steps").hidden = !ready;
    const set = (id, off) => $(id).setAttribute("aria-disabled", String(off));
    set("step-back", !ready || n === 0);
    set("step-forward", !ready || !stepping || n === total);
    set("step-all", !stepping);
    $("step-where").textContent = !ready ? "" : stepping ? `Step ${n} of ${total}` :
        `All ${plural(total, "word", "words")}`;
    const turn = $("step-turn");
    turn.hidden = !(ready && stepping);
    if (turn.hidden)
        return;
    if (n === 0) {
        turn.replaceChildren(stepSentence(table, 0));
        return;
    }
    const t = table.turns[n - 1];
    turn.replaceChildren(`Step ${n} of ${total}: `, el("code", {}, t.trace), ", then ",
        el("code", {}, t.result), ": ", formula(table, t), ", so ",
        el("strong", {}, t.word), ` goes into bucket ${t.id}.`);
}

function goToStep(n) {
    if (!fullTable || !fullTable.size)
        return;
    const total = fullTable.turns.length;
    step = Math.max(0, Math.min(n, total));
    showTurns(fullTable);
    announce(stepSentence(fullTable, step));
}

function allWords() {
    if (step === null || !fullTable)
        return;
    step = null;
    showTurns(fullTable);
    announceRun(shownPart);
}

function current() {
    return step === null ? (fullTable ? fullTable.turns.length : 0) : step;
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
    if (fullTable)
        showTurns(fullTable);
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

// The words of every bucket, a line each, then the load factor and the
// fullest, as examples/table.awk prints them.
function tableText(table) {
    const lines = [];
    for (let b = 0; b < table.size; b++)
        lines.push(`bucket ${b}:` + (table.chains.get(b) || []).map((w) => " " + w).join(""));
    lines.push(`${table.words} words in ${table.size} buckets: a load factor of ` +
        oneDecimal(table.words, table.size));
    // The fullest is the first bucket to reach the largest count, as the
    // turns came.
    const load = new Map();
    let fullest = 0, fullestId = 0;
    for (const t of table.turns.slice(0, table.words)) {
        const n = (load.get(t.id) || 0) + 1;
        load.set(t.id, n);
        if (n > fullest) {
            fullest = n;
            fullestId = t.id;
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
    const rows = ["bucket,position,word,sum"];
    for (const id of [...table.chains.keys()].sort((a, b) => a - b)) {
        const words = table.chains.get(id);
        const sums = table.sums.get(id);
        words.forEach((w, i) => rows.push(`${id},${i + 1},${csvField(w)},${sums[i]}`));
    }
    return rows.join("\r\n") + "\r\n";
}

// Past a million buckets the text form, a line a bucket, is too long to save.
const kTextUpTo = 1000000;

function drawExport(table) {
    $("export").hidden = !table.size;
    $("export-text").hidden = table.size > kTextUpTo;
}

for (const [id, write, type] of [["export-text", tableText, "text/plain"],
    ["export-csv", tableCsv, "text/csv"]]) {
    // Written when asked for, from the table shown.
    $(id).addEventListener("click", (e) => {
        const a = e.currentTarget;
        if (a.href.startsWith("blob:"))
            URL.revokeObjectURL(a.href);
        a.href = URL.createObjectURL(new Blob([write(shownPart)], { type: type + ";charset=utf-8" }));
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

function draw(run) {
    const text = decoder.decode(run.out);
    const table = readTable(text);
    drawMessages(run, table);
    markSizeField(table);
    drawOutput(text, run);
    showTurns(table);
    announceRun(table);
}

function drawTable(table) {
    const rows = table.size > 0 && table.size <= kRowsUpTo;
    $("summary").replaceChildren();
    if (table.size)
        drawSummary(table);
    else
        $("summary").append(el("p", { class: "note" },
            "No table: the program has not taken a size."));
    if (rows)
        drawRows(table);
    else
        $("buckets").replaceChildren();
    // The spread takes the width of the page, the output below it.
    $("layout").classList.toggle("wide", table.size > kRowsUpTo);
    if (table.size > 20)
        drawChart(table);
    else
        $("chart").replaceChildren();
    $("spread").hidden = !(table.size > kRowsUpTo);
    if (table.size > kRowsUpTo)
        drawSpread(table);
}

function updateLink() {
    const link = $("share");
    const words = wordsBox.value.trim().replace(/\s+/g, " ");
    const query = new URLSearchParams({ size: sizeBox.value });
    if (fileBytes === null && words.length <= 2000)
        query.set("words", words);
    link.href = "?" + query.toString();
    link.textContent = fileBytes === null ? "A link to this table" :
        "A link to this size (the word list stays here)";
}

// Each input gets a fresh instance of the program; only the newest input's
// run is drawn.
function run() {
    const mine = ++pending;
    timer = null;
    document.documentElement.dataset.state = "running";
    updateLink();
    const input = standardInput();
    const start = performance.now();
    runWithBytes(createSimpleHash, input).then((result) => {
        if (mine !== pending)
            return;
        const ran = performance.now();
        draw(result);
        const drawn = performance.now();
        const root = document.documentElement;
        root.dataset.runs = Number(root.dataset.runs || 0) + 1;
        root.dataset.runMs = Math.round(ran - start);
        root.dataset.drawMs = Math.round(drawn - ran);
        $("timing").textContent = `The program ran in ${Math.round(ran - start)} ms; ` +
            `the page drew its answer in ${Math.round(drawn - ran)} ms.`;
        if (timer === null)
            root.dataset.state = "idle";
    }).catch((e) => {
        if (mine !== pending)
            return;
        $("messages").replaceChildren(el("p", { class: "message" },
            "The program stopped: " + e));
        document.documentElement.dataset.state = "idle";
    });
}

function soon() {
    clearTimeout(timer);
    document.documentElement.dataset.state = "typing";
    const large = fileBytes !== null || wordsBox.value.length > 100000;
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
    document.documentElement.dataset.state = "reading";
    file.arrayBuffer().then((buffer) => {
        fileBytes = new Uint8Array(buffer);
        wordsBox.disabled = true;
        $("from-file").hidden = false;
        $("from-file").textContent = `The file \u201c${file.name}\u201d, ` +
            plural(fileBytes.length, "byte", "bytes") + ", goes in place of these words.";
        $("forget-file").hidden = false;
        run();
    });
});

$("forget-file").addEventListener("click", () => {
    fileBytes = null;
    fileBox.value = "";
    wordsBox.disabled = false;
    $("from-file").hidden = true;
    $("forget-file").hidden = true;
    wordsBox.focus();
    run();
});

const query = new URLSearchParams(location.search);
fromLinkForClass(query);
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
