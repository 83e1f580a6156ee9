// grow.js - the chained table that grows, drawn from the hash program's own
// buckets at each size it passes through and from grow.cpp's count of
// moves, as the worker read them (grow-run.js). The size box plays no part.

function runGrow(message, mine, finish) {
    openRunner.start({ ...message, type: "grow", program: mainProgram(),
        limits: { ...kLimits, growBytes: 32 << 20 } }, (m) => {
        if (mine !== pending)
            return;
        if (m.type === "progress")
            return sayProgress(m);
        if (m.type === "done")
            drawGrow(m.result);
        else if (m.type === "crash")
            $("open-box").replaceChildren(el("p", { class: "message" }, "The program stopped: " + m.message));
        if (finish())
            document.documentElement.dataset.runs = Number(document.documentElement.dataset.runs || 0) + 1;
    });
    return true;
}

// Why a doubling moves a word where it does, by the hash used.
function whyMoved(hash) {
    if (hash === "sum")
        return "By the character sum, a word in bucket b at M buckets goes to b or to b + M at 2M: its sum " +
            "leaves b divided by M, so it leaves b or b + M divided by 2M.";
    return `By ${programs.get(hash).name}, taken mod M at every letter, the bucket at 2M owes nothing to ` +
        "the bucket at M: a word may go anywhere.";
}

function drawGrow(r) {
    const hash = mainProgram();
    const box = el("div", { class: "open-table grow-table", "data-table": "grow", "data-hash": hash });
    box.append(el("h3", {}, `Chains that grow, buckets by ${programs.get(hash).name}`));
    for (const e of [...r.errors, ...(r.grow ? r.grow.errors : [])])
        if (e !== "")
            box.append(el("p", { class: "message" }, e));
    if (r.tooMany)
        box.append(el("p", { class: "message" }, "The words are too many for the page's growing table, " +
            "which keeps 32 MB of them."));
    if (!r.words) {
        box.append(el("p", { class: "note" }, "No words: the table stays at 8 buckets."));
        $("open-box").replaceChildren(box);
        return;
    }
    // While a doubling is asked about, it and the table's figures wait.
    const asked = askGrow(r);
    const figures = el("div", { class: "open-figures" });
    figures.hidden = asked !== null;
    figures.append(el("p", { class: "grow-count" }, `${plural(r.words, "word", "words")}` +
        (r.repeats ? ` (${plural(r.repeats, "repeat", "repeats")} skipped)` : "") +
        `; from 8 buckets, doubled ${plural(r.doublings.length, "time", "times")} to ` +
        `${r.size.toLocaleString("en")}: ${plural(r.moves, "move", "moves")} in all, every word held ` +
        "moved at each doubling."));
    if (r.grow && r.grow.lines.length) {
        const p = el("p", { class: "grow-program" });
        p.append("grow.cpp, given the same words: ", el("code", {}, r.grow.lines[0]));
        figures.append(p);
    }
    figures.append(el("p", { class: "note" }, whyMoved(hash) + " The program ran at every size, given the " +
        "words the table holds there."));
    box.append(figures);
    // While stepping, the doublings up to the words in so far.
    const upTo = step === null ? Infinity : step;
    const shown = asked || r.doublings.filter((d) => d.at <= upTo);
    const list = el("ol", { class: "doublings", "aria-label": "each doubling" });
    shown.forEach((d, i) => {
        const li = el("li", { "data-from": String(d.from), "data-to": String(d.to) });
        if (i === shown.length - 1)
            li.classList.add("now");
        li.append(el("p", {}, `${d.from} \u2192 ${d.to} buckets, with word ${d.at}: ` +
            `${plural(d.moves, "move", "moves")}, ${d.changed.toLocaleString("en")} of them to another bucket`));
        if (d.words) {
            const words = el("ul", { class: "moves" });
            for (const [w, b, b2] of d.words)
                words.append(el("li", { "data-moved": String(b !== b2) }, `${w}: ${b} \u2192 ${b2}`));
            li.append(words);
        } else
            li.append(el("p", { class: "note" }, `Past ${kRowsUpTo} buckets the moves are counted, not drawn.`));
        list.append(li);
    });
    box.append(list);
    if (r.rows && step === null && asked === null) {
        const rows = el("ol", { class: "grow-rows", "aria-label": `the ${r.size} buckets at the end` });
        r.rows.forEach((words, id) => {
            const li = el("li", { class: "grow-bucket", "data-bucket": String(id) });
            li.append(el("span", { class: "id" }, String(id)), el("span", { class: "words" }, words.join(" ")));
            rows.append(li);
        });
        box.append(rows);
    }
    $("open-box").replaceChildren(box);
    const said = asked !== null || (asking && asking.table === "grow") ? askSaid() : null;
    if (said)
        announce(said, 0);
    if (step !== null && shown.length)
        announce(list.lastChild.firstChild.textContent, 100);
}
