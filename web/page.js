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
        limits: kLimits,
    };
}

// A chain's words; past those drawn, a button asks for the rest.
function chainList(id, chain, found, runner = mainRunner) {
    const ol = el("ol", { class: "chain" });
    chain.words.forEach((w, i) => {
        const li = el("li", {}, w);
        if (i === found)
            li.className = "found";
        ol.append(li);
    });
    if (chain.count <= chain.words.length)
        return ol;
    const wrap = el("div", { class: "chain-wrap" });
    const more = el("button", { type: "button", class: "more", "data-more": String(id) },
        `and ${(chain.count - chain.words.length).toLocaleString("en")} more`);
    more.addEventListener("click", () => runner.ask(id, (all) => {
        const list = chainList(id, { count: all.words.length, words: all.words }, found, runner);
        const items = [list];
        if (all.count > all.words.length)
            items.push(el("p", { class: "note" }, `The first ${all.words.length.toLocaleString("en")} ` +
                `of its ${plural(all.count, "word", "words")}.`));
        wrap.replaceChildren(...items);
    }));
    wrap.append(ol, more);
    return wrap;
}

// Words per bucket, with two figures that say something when it is small.
function loadFactor(table) {
    const lf = table.words / table.size;
    return lf >= 0.1 || lf === 0 ? lf.toFixed(1) : lf.toPrecision(2);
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
    box.append(p3);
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
            li.classList.add("looked-up");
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
    const H = 260, top = 28, bottom = 36, left = 8;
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
        `a load factor of ${loadFactor(table)} is drawn as a dashed line.`);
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
                fill: "#0b4f9c" });
    });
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
        box.replaceChildren(el("p", { class: "note" },
            `The buckets are 0 to ${shownTable.size - 1}.`));
        return;
    }
    mainRunner.ask(id, (chain) => {
        const first = { count: chain.count, words: chain.words.slice(0, kLimits.firstWords) };
        box.replaceChildren(bucketDetails(id, first, true));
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
