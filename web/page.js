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
    const table = { size: 0, chains: new Map(), words: 0, last: null };
    let word = null;
    for (const line of text.split("\n")) {
        let m = /bucket IDs from zero to (\d+)$/.exec(line);
        if (m) {
            table.size = Number(m[1]) + 1;
            continue;
        }
        m = /character sum of ([^ ]*) is (\d+)\(before modulo\)$/.exec(line);
        if (m) {
            word = m[1];
            continue;
        }
        m = /^Your word hashed to (\d+)$/.exec(line);
        if (m && word !== null) {
            const id = Number(m[1]);
            if (!table.chains.has(id))
                table.chains.set(id, []);
            table.chains.get(id).push(word);
            table.last = { word, id };
            table.words++;
            word = null;
        }
    }
    return table;
}

function chainList(words, found) {
    const ol = el("ol", { class: "chain" });
    words.forEach((w, i) => {
        const li = el("li", {}, w);
        if (i === found)
            li.className = "found";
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
        el("strong", {}, String(id)));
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
        li.append(chainList(words, found));
        if (b === lastId)
            li.classList.add("looked-up");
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
    const H = 260, top = 28, bottom = 36, left = 8;
    const w = (W - 2 * left) / cols;
    const y = (v) => H - bottom - (most ? (v * (H - top - bottom)) / most : 0);
    const ns = "http://www.w3.org/2000/svg";
    const svg = document.createElementNS(ns, "svg");
    svg.setAttribute("viewBox", `0 0 ${W} ${H}`);
    svg.setAttribute("role", "img");
    const lf = table.words / table.size;
    const [top1] = fullestOf(table, 1);
    svg.setAttribute("aria-label", `Words per bucket over the ${table.size} buckets, ` +
        `in ${cols} columns: ${table.chains.size} buckets are used, the fullest, ` +
        `bucket ${top1 ? top1[0] : 0}, holds ${top1 ? top1[1].length : 0}; ` +
        `a load factor of ${loadFactor(table)} is drawn as a dashed line.`);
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
    add("path", { d, fill: "#0b4f9c" });
    add("line", { x1: left, x2: W - left, y1: H - bottom, y2: H - bottom, stroke: "#4a4a4a" });
    if (lf <= most)
        add("line", { x1: left, x2: W - left, y1: y(lf), y2: y(lf), stroke: "#c25400",
            "stroke-width": 2, "stroke-dasharray": "8 6" });
    add("text", { x: left, y: H - 12, class: "axis" }, "bucket 0");
    add("text", { x: W - left, y: H - 12, class: "axis", "text-anchor": "end" },
        `bucket ${table.size - 1}`);
    add("text", { x: left, y: 20, class: "axis" },
        `${most.toFixed(Number.isInteger(most) ? 0 : 1)} word${most === 1 ? "" : "s"} a bucket`);
    if (lf <= most)
        add("text", { x: W - left, y: y(lf) - 6, class: "axis", "text-anchor": "end" },
            `load factor ${loadFactor(table)}`);
    const per = table.size / cols;
    const caption = el("figcaption", {}, "Words per bucket, from bucket 0 on the left " +
        `to bucket ${table.size - 1} on the right` + (per > 1 ? `, each column the ` +
        `average of ${per.toFixed(Number.isInteger(per) ? 0 : 1)} buckets` : "") +
        ". The dashed line is the load factor: where every bucket would be if " +
        "the words were spread evenly.");
    const figure = el("figure");
    figure.append(svg, caption);
    $("chart").replaceChildren(figure);
}

function bucketDetails(id, words, open) {
    const d = el("details", { class: "bucket", "data-bucket": String(id) });
    d.open = open;
    d.append(el("summary", {}, `bucket ${id}: ` + plural(words.length, "word", "words")),
        chainList(words, -1));
    return d;
}

let shownTable = null;

function drawSpread(table) {
    const fullest = fullestOf(table, kFullestShown);
    $("fullest").replaceChildren(...fullest.map(([id, words]) => bucketDetails(id, words, false)));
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
        box.replaceChildren(el("p", { class: "note" },
            `The buckets are 0 to ${shownTable.size - 1}.`));
        return;
    }
    box.replaceChildren(bucketDetails(id, shownTable.chains.get(id) || [], true));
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

function draw(run) {
    const text = decoder.decode(run.out);
    const table = readTable(text);
    drawMessages(run, table);
    drawOutput(text, run);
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
