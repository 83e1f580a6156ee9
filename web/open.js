// open.js - the open tables of the workbook's lessons on probing, misses
// and deletion, drawn from examples/open.cpp's lines as the worker read
// them (open-read.js): every slot, probe and figure is the program's. The
// chained table beside them, if asked for, is the page's own.

const kOpenNames = { linear: "linear probing", quadratic: "quadratic probing", double: "double hashing" };
let tables = ["chains"]; // what ?table= asks for: one, or two side by side
let openFind = ""; // a word given last and only looked up
let openDoomed = []; // the words deleted, once all are in
let openDeletion = "tombstones";
const openRunner = new Runner();
let lastOpen = null; // the newest open run's result, as drawn
let probeShown = null; // probe by probe, how many of the step's are shown; null: all

const openTables = () => tables.filter((t) => t !== "chains");

function fromLinkForOpen(fields) {
    tables = fields.tables;
    openFind = fields.find;
    openDoomed = fields.doomed;
    openDeletion = fields.deletion;
    showOpenFields();
}

// The menu holds the usual choices; a link's other pair is added to it.
function showOpenFields() {
    const menu = $("table-kind");
    const value = tables.join(",");
    if (![...menu.options].some((o) => o.value === value))
        menu.append(el("option", { value }, tables.map((t) => (t === "chains" ? t : t.split(" ")[0])).join(" | ")));
    menu.value = value;
    $("find").value = openFind;
    $("delete").value = openDoomed.join(" ");
    $("deletion").value = openDeletion;
    const growing = tables[0] === "grow";
    sizeBox.disabled = growing;
    $("size-help").textContent = growing ? "the growing table starts at 8 and doubles" : "buckets, from 1";
    for (const f of document.querySelectorAll(".field.open-only"))
        f.hidden = openTables().length === 0 || tables[0] === "grow";
}

function openFieldsChanged() {
    tables = $("table-kind").value.split(",");
    const blank = kBlanks;
    openFind = $("find").value.split(blank).filter((w) => w !== "")[0] || "";
    openDoomed = $("delete").value.split(blank).filter((w) => w !== "");
    openDeletion = $("deletion").value;
    showOpenFields();
}

// The hash program run again, for the open tables, with the word to look
// up after the others; then open.cpp once a table.
function runOpenTables(message, mine, finish) {
    const box = $("open-box");
    const wanted = openTables();
    $("table").classList.toggle("no-chains", !tables.includes("chains"));
    $("table").classList.toggle("pair", tables.length === 2 && tables.includes("chains"));
    // Two tables take the page's width, the output below them.
    $("layout").classList.toggle("pairs", tables.length === 2);
    $("buckets").dataset.table = "chains";
    $("buckets").dataset.hash = mainProgram();
    const beside = $("beside").querySelector(".buckets");
    beside.dataset.table = "chains";
    beside.dataset.hash = "31";
    box.hidden = wanted.length === 0;
    if (!wanted.length) {
        openRunner.stop();
        box.replaceChildren();
        lastOpen = null;
        return false;
    }
    if (tables[0] === "grow")
        return runGrow(message, mine, finish);
    const asks = wanted.map((sequence) => ({ sequence,
        // Shifting back is for linear probing only: the others leave tombstones.
        deletion: sequence === "linear" ? openDeletion : "tombstones",
        find: openFind !== "", doomed: openDoomed }));
    probeShown = null;
    openRunner.start({ ...message, type: "open", program: mainProgram(), tables: asks,
        after: openFind !== "" ? encoder.encode(openFind + "\n") : null,
        limits: { ...kLimits, rowsUpTo: kRowsUpTo, openBytes: 48 << 20 } }, (m) => {
        if (mine !== pending)
            return;
        if (m.type === "progress") {
            sayProgress(m);
            return;
        }
        const done = () => {
            if (mine === pending && finish())
                document.documentElement.dataset.runs = Number(document.documentElement.dataset.runs || 0) + 1;
        };
        if (m.type === "done") {
            lastOpen = m.result;
            lastOpen.run = mine;
            drawOpen(m.result, done);
            askOpenTraced();
            return;
        }
        if (m.type === "crash")
            box.replaceChildren(el("p", { class: "message" }, "The program stopped: " + m.message));
        done();
    });
    return true;
}

// While the page shows progress, what the open table's run is at: the
// hash program (pass 1), open.cpp on one sequence, or the program again at
// one of the growing table's sizes.
function sayProgress(m) {
    if ($("progress").hidden)
        return;
    $("progress-text").textContent = (m.pass === 1
        ? `Running ${programs.get(mainProgram()).name} for the ${tables.join(" and ")} table: ` +
            `${plural(m.read, "byte", "bytes")} of ${m.total.toLocaleString("en")} read. `
        : Object.hasOwn(kOpenNames, m.pass) ? `Running open.cpp, ${kOpenNames[m.pass]}. `
        : `Running ${programs.get(mainProgram()).name} ${m.pass} buckets, for the table that grows. `) +
        "The table below is the one before.";
}

// What a slot holds, as its text: its word, nothing, or a tombstone.
function slotText(s) {
    return s.state === "full" ? shownWordOf(s.word) : "";
}
const shownWordOf = (binary) => shownWord(binary, kLimits.wordBytes);

// A probe as the sentence says it: the slot, and what the search met there.
function probeSaid(slots, k) {
    const s = slots[k];
    return s.state === "full" ? `${k} (${shownWordOf(s.word)})` : s.state === "tomb" ? `${k} (a tombstone)`
        : `${k} (free)`;
}

// One step of the trace as a sentence, the slots as they were before it.
function stepSaid(s, before) {
    const word = shownWordOf(s.word);
    if (s.op === "move")
        return `${word} (bucket ${s.bucket}) moves back from slot ${s.from} to slot ${s.slot}; slot ${s.from} is free.`;
    const verb = s.op === "insert" ? "Putting in" : s.op === "find" ? "Looking up" : "Deleting";
    // A long search is said by its first probes and its last.
    const said = s.probes.length <= 12 ? s.probes.map((k) => probeSaid(before, k))
        : [...s.probes.slice(0, 10).map((k) => probeSaid(before, k)), `\u2026 ${s.probes.length - 11} more`,
            probeSaid(before, s.probes[s.probes.length - 1])];
    const probes = said.join(", ");
    const end = { in: `in slot ${s.slot}`, none: "no free slot in its sequence",
        found: `found in slot ${s.slot}`, free: `not found: slot ${s.slot} is free`,
        endless: "not found: no free slot in its sequence", tomb: `slot ${s.slot} becomes a tombstone`,
        freed: `slot ${s.slot} becomes free` }[s.end];
    return `${verb} ${word}, bucket ${s.bucket}: ${plural(s.probes.length, "probe", "probes")}, ` +
        `slot ${probes}: ${end}.`;
}

// The step shown: while stepping, the step-th word going in; else the last
// line traced, the lookup of the last word.
function openShown(r) {
    const inserts = r.steps.filter((s) => s.op === "insert");
    if (step !== null)
        return Math.min(step, inserts.length);
    return r.steps.length;
}

// later: what is left to draw, each a small task.
function drawOpenTable(t, hash, size, later) {
    const box = el("div", { class: "open-table", "data-table": t.sequence, "data-hash": hash });
    box.append(el("h3", {}, `${kOpenNames[t.sequence][0].toUpperCase()}${kOpenNames[t.sequence].slice(1)}, ` +
        `buckets by ${programs.get(hash).name}`));
    if (t.sequence !== "linear" && openDoomed.length && openDeletion === "shift")
        box.append(el("p", { class: "note" }, "Shifting back is for linear probing only: here a deleted " +
            "word leaves a tombstone."));
    for (const e of t.errors)
        box.append(el("p", { class: "message" }, e));
    // The program's figures, after the slots when they are drawn, so that
    // the slots are on the first screen.
    const figures = el("div", { class: "open-figures" });
    if (step !== null && t.lines.length && !askOpenHides(t, size))
        box.append(el("p", { class: "note" }, "Below the slots, what open.cpp prints with every word in."));
    const hidden = askOpenHides(t, size);
    for (const l of t.lines.filter((l) => !hidden && !/^runs /.test(l)))
        figures.append(el("p", {}, l));
    // The slots, as many as the hash program announced buckets, are drawn
    // while they are few and every insertion was traced.
    const upTo = openShown(t);
    const steps = t.steps;
    if (size > 0 && size <= kRowsUpTo && steps.length && t.inserts <= kRowsUpTo) {
        const n = size;
        const now = upTo > 0 ? steps[upTo - 1] : null;
        const before = slotsAfter(n, steps, Math.max(0, upTo - 1));
        // Probe by probe: the first `probes` of the step's, the step not
        // yet done until all are shown.
        const total = now ? now.probes.length : 0;
        const probes = probeShown === null ? total : Math.min(probeShown, total);
        const after = probes < total ? before : slotsAfter(n, steps, upTo);
        if (now) {
            const head = step !== null ? `Step ${upTo} of ${steps.filter((s) => s.op === "insert").length}: ` : "";
            const k = now.probes[probes - 1];
            const said = el("p", { class: "open-now", "aria-live": "off" }, head + (probes < total
                ? `${shownWordOf(now.word)}, bucket ${now.bucket}: probe ${probes} of ${total}, slot ` +
                    `${probeSaid(before, k)}; on to slot ${now.probes[probes]}.`
                : stepSaid(now, before)));
            box.append(said);
            // Buttons to go through the probes of this step one at a time.
            const tools = el("div", { class: "probe-steps", role: "group", "aria-label": "Probe by probe" });
            const button = (text, to, off) => {
                const b = el("button", { type: "button", "aria-disabled": String(off) }, text);
                b.addEventListener("click", () => {
                    if (off)
                        return;
                    probeShown = to;
                    drawOpen(lastOpen, () => {});
                    // The redrawn button keeps the focus, for the keyboard.
                    const again = [...document.querySelectorAll(`.open-table[data-table="${t.sequence}"] ` +
                        ".probe-steps button")].find((x) => x.textContent === text);
                    if (again)
                        again.focus();
                });
                return b;
            };
            tools.append(button("First probe", 1, total <= 1 || probes === 1),
                button("Previous probe", probes - 1, probes <= 1),
                button("Next probe", probes + 1, probes >= total));
            if (total > 1)
                box.append(tools);
        }
        const list = el("ol", { class: "slots", "aria-label": `the ${size} slots, in order` });
        const order = new Map();
        if (now)
            now.probes.slice(0, probes).forEach((k, i) => order.set(k, [...(order.get(k) || []), i + 1]));
        after.forEach((s, k) => {
            // The slot's text is its word alone; its number and the probes
            // are drawn beside it, and said in its label.
            const li = el("li", { class: "slot", "data-slot": String(k), "data-state": s.state },
                slotText(s));
            const probes = order.get(k);
            if (probes) {
                li.classList.add("probed");
                li.dataset.probe = probes.join(",");
            }
            li.setAttribute("aria-label", `slot ${k}: ` + (s.state === "full" ? slotText(s)
                : s.state === "free" ? "free" : "a tombstone") +
                (probes ? `, probe ${probes.join(" and ")}` : ""));
            if (now && probes === total && now.slot === k && now.end !== "free")
                li.classList.add("landed");
            list.append(li);
        });
        box.append(list, figures);
        // Each word's home, its probes and where it went, as the trace says:
        // drawn in small tasks, since 255 searches of long words take long.
        const log = el("ol", { class: "open-steps", "aria-label": "each word's bucket, probes and slot" });
        box.append(log);
        const slots = slotsAfter(n, [], 0);
        let i = 0;
        const some = () => {
            const end = Math.min(upTo, i + 32);
            for (; i < end; i++) {
                const li = el("li", { "data-op": steps[i].op }, stepSaid(steps[i], slots));
                applyStep(slots, steps[i]);
                if (i === upTo - 1)
                    li.classList.add("now");
                log.append(li);
            }
            if (i < upTo)
                later.push(some);
        };
        later.push(some);
    } else
        box.append(figures);
    const searches = steps.filter((s) => s.op !== "insert");
    if (!(size > 0 && size <= kRowsUpTo) && searches.length) {
        // Too many slots to draw: the lookups and deletions, in words.
        const log = el("ol", { class: "open-steps", "aria-label": "the lookups and deletions" });
        for (const s of searches)
            log.append(el("li", { "data-op": s.op }, `${s.op} ${shownWordOf(s.word)} (bucket ${s.bucket}): ` +
                `${plural(s.probes.length, "probe", "probes")}` +
                (s.probes.length <= 12 ? `, slots ${s.probes.join(" ")}` : `, from slot ${s.probes[0]}`) +
                `: ${{ in: "in slot " + s.slot, found: "found in slot " + s.slot, free: "not found, slot " +
                    s.slot + " is free", endless: "not found, no free slot", tomb: "a tombstone in slot " + s.slot,
                freed: "slot " + s.slot + " freed", moved: "moved to slot " + s.slot, none: "no free slot" }[s.end]}`));
        box.append(log);
    }
    if (t.runs && !hidden)
        box.append(drawRuns(t.runs));
    // What open.cpp printed, byte for byte, and its command line.
    if (t.output && !hidden) {
        const a = el("a", { download: `open-${t.sequence}.txt`, class: "open-saved" },
            "Save what open.cpp printed");
        a.href = URL.createObjectURL(new Blob(t.output, { type: "text/plain;charset=utf-8" }));
        openUrls.push(a.href);
        const p = el("p", { class: "note open-saved-note" });
        p.append(a, ", run as ", el("code", {}, "open " + t.args.join(" ")), ".");
        box.append(p);
    }
    return box;
}

// The runs of full slots, as open.cpp counts them: a row a range of
// lengths, a bar for the slots they hold.
function drawRuns(runs) {
    const most = Math.max(1, ...runs.ranges.map((r) => r.slots));
    const table = el("table", { class: "runs" });
    table.append(el("caption", {}, `Runs of full slots: ${runs.count.toLocaleString("en")}, the longest ` +
        `${runs.longest.toLocaleString("en")} long, from slot ${runs.from}`));
    const head = el("tr");
    for (const h of ["run length", "runs", "slots in them"])
        head.append(el("th", { scope: "col" }, h));
    head.append(el("td", { "aria-hidden": "true" }));
    table.append(head);
    for (const r of runs.ranges) {
        const tr = el("tr", { "data-runs-from": String(r.low) });
        tr.append(el("th", { scope: "row" }, r.low === r.high ? String(r.low) : `${r.low} to ${r.high}`),
            el("td", {}, r.runs.toLocaleString("en")), el("td", {}, r.slots.toLocaleString("en")));
        const bar = el("td", { "aria-hidden": "true", class: "bar-cell" });
        const b = el("span", { class: "bar" });
        b.style.width = `${(12 * r.slots) / most}rem`;
        bar.append(b);
        tr.append(bar);
        table.append(tr);
    }
    return table;
}

const openUrls = []; // the saved outputs' links, let go when redrawn
let openDrawing = 0; // the newest drawing; an older one stops
function drawOpen(result, then) {
    const box = $("open-box");
    const later = [];
    for (const u of openUrls.splice(0))
        URL.revokeObjectURL(u);
    const hash = mainProgram();
    const parts = [];
    for (const e of result.errors.filter((l) => l !== "" && !result.tables.length))
        parts.push(el("p", { class: "message" }, e));
    if (result.tooMuch)
        parts.push(el("p", { class: "message" }, "The program's output is too long for the page's open " +
            "tables, which keep 48 MB of it."));
    for (const t of result.tables)
        parts.push(drawOpenTable(t, hash, result.size, later));
    box.replaceChildren(...parts);
    const mine = ++openDrawing;
    const next = () => {
        if (mine !== openDrawing)
            return;
        if (!later.length)
            return then();
        later.shift()();
        setTimeout(next, 0);
    };
    next();
    const first = result.tables[0];
    // Asking, the question is said with the run, in place of the step.
    if (first && step !== null && !asking) {
        const now = box.querySelector(".open-now");
        if (now)
            announce(now.textContent, 100);
    }
}

for (const id of ["table-kind", "deletion"])
    $(id).addEventListener("change", () => {
        openFieldsChanged();
        run();
    });
for (const id of ["find", "delete"])
    $(id).addEventListener("input", () => {
        openFieldsChanged();
        soon();
    });
