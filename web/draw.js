// draw.js - the table drawn from the worker's figures: the summary, a row
// a bucket or the chart and the fullest buckets, the output and the
// messages, and the hash of 31's table beside.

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

function drawSummary(table, box = $("summary"), which = mainProgram()) {
    box.replaceChildren();
    const p0 = el("p", { class: "numbers" }, "Bucket numbers by the " +
        programs.get(which).numbers + ".");
    box.append(p0);
    const p1 = el("p");
    p1.append(plural(table.words, "word", "words") + " in " +
        plural(table.size, "bucket", "buckets") + ": a load factor of ",
        el("strong", {}, table.loadFactor));
    box.append(p1);
    if (!table.words)
        return;
    const [top] = table.fullest;
    box.append(el("p", {}, "Used " + table.used.toLocaleString("en") +
        " of " + plural(table.size, "bucket", "buckets") + "; the fullest, bucket " +
        top.id + ", holds " + plural(top.count, "word", "words") + "."));

    // A chained table compares the word with its bucket's words in turn, as
    // bytes: two words can look alike and differ.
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

// The rows go in as many a task as fit in a few milliseconds, so that the
// page answers between them, and a row off the screen is laid out only
// when it comes into view (content-visibility in page.html); then() is
// called once all are in, unless a newer input came first.
const kRowsTaskMs = 8;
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
        const start = performance.now();
        const items = [];
        let b = from;
        while (b < table.size && (b === from || performance.now() - start < kRowsTaskMs))
            items.push(row(b++));
        list.append(...items);
        if (b < table.size)
            setTimeout(() => part(b), 0);
        else
            then();
    };
    list.replaceChildren();
    part(0);
}

const kBars = "#3d7cc9"; // 3.9:1 on the panel; the ink 4.2:1 on it
const kInk = "#161616";

function drawChart(table) {
    const means = table.columns;
    const cols = means.length;
    const most = means.reduce((a, b) => Math.max(a, b), 0);
    // Drawn at the width it is shown at, so that its text is as large as
    // the page's.
    const W = Math.max(400, $("chart").clientWidth || 1000);
    // Room for the labels, whose size is the page's.
    const fs = parseFloat(getComputedStyle(document.documentElement).fontSize) *
        (document.documentElement.classList.contains("present") ? 1.6 : 0.85);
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
        `a load factor of ${table.loadFactor} is drawn as a dashed line. ` + whereWordsAre(table));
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
    // The tallest column's mean, as many figures as it needs: in a sparse
    // table it is far below one word.
    const per = table.bucketsAColumn;
    const tallest = Number.isInteger(most) ? String(most) : most >= 0.1 ? printfFixed(most, 1) : printfG(most, 2);
    add("text", { x: left, y: fs * 1.2, class: "axis top-label" },
        `${tallest} word${most === 1 ? "" : "s"} a bucket` + (per > 1 ? ", a column's average" : ""));
    if (lf <= most)
        add("text", { x: W - left, y: y(lf) - 8, class: "axis" },
            `load factor ${table.loadFactor}`);
    const caption = el("figcaption", {}, "Words per bucket, from bucket 0 on the left " +
        `to bucket ${table.size - 1} on the right` + (per > 1 ? `, each column the ` +
        `average of ${per.toFixed(Number.isInteger(per) ? 0 : 1)} buckets` : "") +
        ". The dashed line is the load factor: where every bucket would be if " +
        "the words were spread evenly. " + whereWordsAre(table));
    const figure = el("figure");
    figure.append(svg, caption);
    $("chart").replaceChildren(figure);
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
        `${percentOf(empty, table.size)} of the table, hold none.`;
}

function bucketDetails(id, chain, open, runner = mainRunner) {
    const d = el("details", { class: "bucket", "data-bucket": String(id),
        "data-count": String(chain.count) });
    d.open = open;
    d.append(el("summary", {}, `bucket ${id}: ` + plural(chain.count, "word", "words")),
        chainList(id, chain, -1, runner));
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
    if (table.heldBack)
        note = "the lines of the word asked about, and those after, wait for your answer; " + note;
    else if (hidden > 0 || table.cut)
        note = `${plural(table.bytes, "byte", "bytes")} in ` +
            `${table.lines.toLocaleString("en")} lines, cut in the middle; ` + note;
    // A line a block, each but the last with its newline, so that the text
    // is the output's own.
    pre.replaceChildren(...shown.map((l, i) =>
        el("span", {}, i < shown.length - 1 ? l + "\n" : l)));
    if (savedUrl)
        URL.revokeObjectURL(savedUrl);
    savedUrl = table.output ? URL.createObjectURL(table.output) : null;
    const noteBox = $("output-note");
    noteBox.replaceChildren(note.charAt(0).toUpperCase() + note.slice(1), " ",
        savedUrl ? el("a", { href: savedUrl, download: "simple-hash-output.txt" }, "Save all of it.")
            : table.heldBack ? "It can be saved once the words asked about are answered."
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
    if (linkError)
        items.push(el("p", { class: "message page-message" }, linkError));
    if (!table.size && messages.length > 1 && chosenFile === null && wordsBox.value.trim())
        items.push(el("p", { class: "note" }, "After a refused size the program " +
            "asks again, and reads the next line, your words, as the size."));
    box.replaceChildren(...items);
}

function draw(table, then) {
    drawMessages(table);
    const rows = table.size > 0 && table.size <= kRowsUpTo;
    $("summary").replaceChildren();
    if (table.size)
        drawSummary(table);
    else
        $("summary").append(el("p", { class: "note" },
            "No table: the program has not taken a size."));
    // The spread takes the width of the page, the output below it. The
    // chart reads its width before the rows and the output are drawn, when
    // the layout it forces is still a small one: 400 lines of random bytes
    // take tens of milliseconds to lay out.
    $("buckets").replaceChildren();
    $("layout").classList.toggle("wide", table.size > kRowsUpTo);
    if (table.size > 20)
        drawChart(table);
    else
        $("chart").replaceChildren();
    drawOutput(table);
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

// The hash of 31's table beside main.cpp's, for the same words: its
// summary, and its rows or its fullest buckets. Where the size divides 30,
// 31 leaves 1, and the two tables are one: the page says why.
function drawBeside(table, then) {
    const box = $("beside");
    const summary = box.querySelector(".summary");
    if (table.size)
        drawSummary(table, summary, "31");
    else
        summary.replaceChildren(el("p", { class: "note" }, "No table: the program has not taken a size."));
    const same = $("same-hashes");
    same.hidden = !(table.size && 30 % table.size === 0);
    if (!same.hidden)
        same.textContent = `At ${plural(table.size, "bucket", "buckets")} the two tables are ` +
            `the same for any words: ${table.size} divides 30, so 31 leaves 1 divided by ` +
            `${table.size}, and h \u00b7 31 + c leaves what h + c leaves. The hash of 31 then ` +
            "adds up the letters as the sum does. Try 13 buckets.";
    const list = box.querySelector(".buckets");
    box.querySelector(".fullest").replaceChildren(...(table.size > kRowsUpTo
        ? table.fullest.map((c) => bucketDetails(c.id, c, false, besideRunner)) : []));
    if (table.size > 0 && table.size <= kRowsUpTo)
        drawRows(table, list, besideRunner, then);
    else {
        list.replaceChildren();
        then();
    }
}

// Side by side, the rows of both tables start level: the taller top pushes
// the other's rows down to meet it.
function alignBeside() {
    const lists = [$("buckets"), $("beside").querySelector(".buckets")];
    for (const l of lists)
        l.style.paddingTop = "";
    if ($("beside").hidden || getComputedStyle($("layout")).gridTemplateColumns.split(" ").length < 2)
        return;
    const [a, b] = lists.map((l) => l.getBoundingClientRect().top);
    if (Math.abs(a - b) >= 0.5)
        lists[a < b ? 0 : 1].style.paddingTop = `${Math.abs(a - b)}px`;
}
// Whatever changes the height above either list (a summary redrawn, the
// window narrowed, a font come late) levels them again.
new ResizeObserver(alignBeside).observe($("about"));
new ResizeObserver(alignBeside).observe($("beside").querySelector(".summary"));
new ResizeObserver(alignBeside).observe($("layout"));
