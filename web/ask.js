// ask.js - the page asks before it shows: step by step, before a word goes
// in, the learner says where it will go, and the program answers. The
// answers are the program's, as the worker read them from its lines (a
// run's `next`: the word after those in the table); asking.js has the
// questions of each kind of table, and checks an answer against them.

let asking = null; // while questions are on: what is asked, and the answers

function askingState(fields) {
    return { ...fields, right: 0, answered: 0, log: [], seen: new Map(), codes: new Map(),
        open: null, said: null, endSaid: false, focus: false, waiting: null, searched: 0 };
}

const askKind = () => kAskTables[asking.table];
const presenting = () => document.documentElement.classList.contains("present");

// The questions a word gets: those asked whose figure the worker could
// give; the hash of 31 prints h, not a sum, so its sum is not asked.
function questionsFor(next) {
    return asking.asked.filter((k) => askKind().questions[k].figure(next) !== null &&
        !(k === "sum" && mainProgram() === "31"));
}

// The output the worker holds back while a word is asked about: from its
// trace line when the sum is hidden or asked, or is the hash of 31's h,
// the bucket itself; else from its result line.
function askHold() {
    if (!asking || asking.table === "grow" || step === null || step >= asking.first)
        return null;
    return asking.hideSums || asking.asked.includes("sum") || mainProgram() === "31" ? "trace" : "result";
}

// Steps on past a word only once its questions are answered.
function askHolds(to) {
    const o = asking && asking.open;
    return !!o && step !== null && to > step && o.kinds.some((k) => !(asking.seen.get(o.index) || new Map()).has(k));
}

// A link that asks: the page starts at the first step.
function fromLinkForAsk(search) {
    const fields = askFields(search);
    if (!fields)
        return;
    asking = askingState(fields);
    $("ask-on").checked = true;
    if (step === null && fields.table !== "grow")
        step = 0;
}

// New words or a new size start the questions again.
function askRestart() {
    if (!asking)
        return;
    asking = askingState({ table: asking.table, asked: asking.asked, first: asking.first,
        hideSums: asking.hideSums });
    if (asking.table !== "grow")
        step = 0;
}

// What is announced with the run: the question, or at the end the score.
function askSaid() {
    const s = asking && asking.said;
    if (asking)
        asking.said = null;
    return s;
}

function drawScore() {
    const s = $("ask-score");
    s.dataset.score = `${asking.right}/${asking.answered}`;
    s.textContent = scoreLine(asking.right, asking.answered) + " at the first try.";
}

function drawCodes() {
    const table = el("table");
    table.append(el("caption", { class: "vh" }, "Each word's bytes and their codes"));
    const body = el("tbody");
    for (const { word, bytes, length } of asking.codes.values()) {
        const tr = el("tr");
        tr.append(el("th", { scope: "row" }, word));
        for (const [shown, code] of codeCells(bytes))
            tr.append(el("td", {}, `${shown} ${code}`));
        if (length > bytes.length)
            tr.append(el("td", {}, `and ${length - bytes.length} more bytes`));
        body.append(tr);
    }
    table.append(body);
    $("ask-codes-table").replaceChildren(table);
}

// The open question shown; `said` is what a screen reader is told of it.
function showQuestion() {
    const o = asking.open;
    const n = o.next;
    const field = $("ask-field");
    const box = $("ask");
    box.classList.remove("answered");
    $("ask-verdict").hidden = true;
    $("ask-next").hidden = true;
    $("ask-end").hidden = true;
    $("ask-form").hidden = false;
    $("ask-note").hidden = true;
    $("ask-score").hidden = false;
    $("ask-codes").hidden = false;
    fieldError(field, $("ask-error"), null);
    const head = o.head || `Word ${o.index + 1} of ${o.of}: `;
    if (o.kind === null) {
        // Stepped back to a word already answered.
        note(head + `the questions about ${n.word} are answered.`);
        $("ask-next").hidden = false;
        box.classList.add("answered");
        asking.said = $("ask-note").textContent;
        return;
    }
    const q = askKind().questions[o.kind];
    const done = asking.seen.get(o.index) || new Map();
    // The sum, where it is the learner's to use: given unless hidden, or
    // once their own sum has been answered.
    let hint = "";
    if (mainProgram() === "31")
        hint = ` By the hash of 31: from h = 0, h = (h \u00b7 31 + c) mod ${o.size} at each byte c.`;
    else if (askKind().open && o.kind !== "sum" && (!asking.hideSums || done.has("sum")))
        hint = ` Its bucket is ${n.open.bucket}; the table has ${plural(o.size, "slot", "slots")}.`;
    else if (o.kind !== "sum" && (!asking.hideSums || done.has("sum")))
        hint = ` Its character sum is ${n.sum}; the table has ${plural(o.size, "bucket", "buckets")}.`;
    else if (o.kind === "sum" || asking.hideSums)
        hint = " Add up its character codes: the table of codes is below.";
    $("ask-question").textContent = head + q.text(n) + hint;
    field.value = "";
    field.dataset.ask = o.kind;
    field.dataset.word = n.word;
    clicks(q.click);
    asking.codes.set(o.index, { word: n.word, bytes: n.bytes, length: n.length });
    drawCodes();
    asking.said = $("ask-question").textContent;
}

// What a click answers with: the attribute of the rows or slots drawn.
function clicks(attribute) {
    if (attribute)
        $("table").dataset.clicks = attribute;
    else
        delete $("table").dataset.clicks;
}

// A sentence in place of the question.
function note(text) {
    $("ask-form").hidden = true;
    $("ask-note").hidden = false;
    $("ask-note").textContent = text;
}

function showEnd(table) {
    $("ask-verdict").hidden = true;
    $("ask-next").hidden = true;
    clicks(null);
    const end = $("ask-end");
    // Where nothing can be asked, no score and no codes either.
    const none = !table.size || table.size > kRowsUpTo;
    $("ask-score").hidden = none;
    $("ask-codes").hidden = none || !asking.codes.size;
    if (none) {
        note(table.size ? "Questions are asked where the rows are drawn, " +
            `up to ${kRowsUpTo} buckets.` : "Questions wait for a table.");
        end.hidden = true;
        return;
    }
    note("The end of the words asked.");
    end.hidden = presenting() || !asking.answered;
    $("ask-copy").value = copyText(challengeLink(), asking.right, asking.answered, asking.log);
    if (!asking.endSaid && asking.answered) {
        asking.endSaid = true;
        asking.said = presenting() ? "The end of the words asked."
            : `The end of the words asked: ${scoreLine(asking.right, asking.answered)} at the first try.`;
    }
}

// The challenge's link: the page's own address with the size, the words,
// the hash and what is asked, from the first word.
function challengeLink() {
    const words = wordsBox.value.split(kBlanks).filter((w) => w !== "").join(" ");
    const made = shareLink({ size: String(lastTable && lastTable.size ? lastTable.size : sizeBox.value),
        words, hash: program, step: null, file: false, more: askLinkFields(asking),
        // An open table's challenge keeps its lookup and deletions.
        ...(askKind().open ? { tables, find: openFind, doomed: openDoomed, deletion: openDeletion } : {}) },
    Infinity);
    return location.href.split(/[?#]/)[0] + made.href;
}

// The index-th step of the open table asked about, from open.cpp's trace
// as the worker read it, that trace said in words, and the moves a
// deletion's shifting back made after it; open: null if the trace holds
// no such step.
function openNext(traced, index) {
    const t = traced.tables[0];
    const s = t && t.steps[index];
    if (!s || s.op === "move")
        return { open: null };
    const moves = [];
    for (let i = index + 1; i < t.steps.length && t.steps[i].op === "move"; i++)
        moves.push({ ...t.steps[i], word: shownWordOf(t.steps[i].word) });
    return { open: s, moves, traced: tracedLine(s) };
}

// open.cpp's trace line of a step, from the fields the worker read out of
// it, as it printed it.
function tracedLine(s) {
    const end = { in: `in slot ${s.slot}`, none: "no free slot", found: `found in slot ${s.slot}`,
        free: `not found, slot ${s.slot} is free`, endless: "not found, no free slot in its sequence",
        tomb: `slot ${s.slot} becomes a tombstone`, freed: `slot ${s.slot} becomes free` }[s.end];
    return `${s.op} ${shownWordOf(s.word)} (bucket ${s.bucket}): probes ${s.probes.join(" ")}, ${end}`;
}

// Once every word is in, the lookup and the deletions, in the order
// open.cpp traced them: their steps' indices.
const searchesOf = (t) => t.steps.flatMap((s, i) => (s.op === "find" || s.op === "delete" ? [i] : []));

// Whether the searches are asked at this step: every word is in, and
// every word was asked about.
const searchesAsked = (t, words) => step !== null && step === words && words <= asking.first &&
    searchesOf(t).length > 0;

// The open table's trace of the run waited for is in: its question.
function askOpenTraced() {
    if (!asking || !asking.waiting || !lastOpen || asking.waiting.run !== lastOpen.run)
        return;
    const table = asking.waiting;
    askDraw(table);
    drawSteps(table);
    announceRun(table);
}

// While an open table's question is open, what open.cpp printed with every
// word in waits: its figures, its runs of full slots and its output saved.
function askOpenHides(t, size) {
    if (!asking || kAskTables[asking.table].open !== true || step === null || !(size > 0 && size <= kRowsUpTo))
        return false;
    return step < Math.min(asking.first, t.inserts) ||
        (searchesAsked(t, t.inserts) && asking.searched < searchesOf(t).length);
}

// Called with each run's table, before the steps are drawn.
function askDraw(table) {
    const box = $("ask");
    box.hidden = !asking;
    document.documentElement.classList.toggle("hide-sums", !!asking && asking.hideSums);
    if (!asking) {
        clicks(null);
        return;
    }
    // The growing table asks from its own run's doublings (askGrow).
    if (asking.table === "grow")
        return;
    let n = table.next;
    let index = step;
    let head = null;
    const small = table.size > 0 && table.size <= kRowsUpTo;
    if (askKind().open && small && step !== null && (n ? step < asking.first
        : step === table.turns && table.turns <= asking.first && (openFind !== "" || openDoomed.length > 0))) {
        // An open table's questions wait for open.cpp's trace of this run.
        const traced = lastOpen && lastOpen.run === table.run ? lastOpen : null;
        asking.waiting = traced ? null : table;
        if (!traced) {
            asking.open = null;
            note("open.cpp is tracing the slots\u2026");
            return;
        }
        if (n)
            n = { ...n, ...openNext(traced, step) };
        else {
            // Every word is in: the lookup and the deletions, one by one.
            const searches = searchesOf(traced.tables[0]);
            if (asking.searched < searches.length) {
                const at = searches[asking.searched];
                const s = traced.tables[0].steps[at];
                n = { word: shownWordOf(s.word), sum: null, bytes: Array.from(s.word.slice(0, 64), (c) => c.charCodeAt(0)),
                    length: s.word.length, ...openNext(traced, at) };
                index = table.turns + asking.searched;
                head = `${s.op === "find" ? "The lookup" : "A deletion"}, with all ${plural(table.turns, "word", "words")} in: `;
            }
        }
    }
    if (step === null || !n || !small || (head === null && step >= asking.first)) {
        asking.open = null;
        showEnd(table);
        drawScore();
        return;
    }
    const kinds = questionsFor(n);
    const done = asking.seen.get(index) || new Map();
    asking.open = { index, next: n, kinds, kind: kinds.find((k) => !done.has(k)) ?? null,
        verdict: false, given: null, size: table.size, of: Math.min(asking.first, table.turns), head,
        search: head !== null };
    showQuestion();
    drawScore();
    if (asking.focus)
        $(asking.open.kind === null ? "ask-next" : "ask-field").focus();
}

// An answer, typed or clicked. Only the first try of a question counts,
// and none while presenting.
function answer(text) {
    const o = asking && asking.open;
    if (!o || o.kind === null)
        return;
    const q = askKind().questions[o.kind];
    const figure = q.figure(o.next);
    const c = checkAnswer(text, figure);
    const field = $("ask-field");
    if (!c.valid) {
        fieldError(field, $("ask-error"), c.reason);
        announce(c.reason, 0);
        return;
    }
    fieldError(field, $("ask-error"), null);
    const first = !o.verdict;
    if (first) {
        const done = asking.seen.get(o.index) || new Map();
        done.set(o.kind, { given: c.given, right: c.right });
        asking.seen.set(o.index, done);
        if (!presenting()) {
            asking.answered++;
            if (c.right)
                asking.right++;
            asking.log.push({ word: o.next.word, label: q.label, given: c.given, figure, right: c.right });
        }
    }
    o.verdict = true;
    o.given = text.trim();
    field.value = text.trim();
    const v = $("ask-verdict");
    v.className = c.right ? "right" : "wrong";
    const line = el("code", {}, q.line(o.next));
    const again = first ? "" : " A try after the first changes no score.";
    if (c.right)
        v.replaceChildren(`Right, ${c.given}: the program printed `, line, "." + again);
    else
        v.replaceChildren(`Not ${c.given}: the program's answer is ${figure}, since ` +
            `${q.why(o.next, o.size, mainProgram())}. It printed `, line, "." + again);
    verdictShown();
    if (!presenting())
        drawScore();
}

// Presenting: the room answers, and the program's answer is shown.
function reveal() {
    const o = asking && asking.open;
    if (!o || o.kind === null || o.verdict)
        return;
    const q = askKind().questions[o.kind];
    const done = asking.seen.get(o.index) || new Map();
    done.set(o.kind, { given: null, right: null });
    asking.seen.set(o.index, done);
    o.verdict = true;
    const v = $("ask-verdict");
    v.className = "";
    v.replaceChildren(`The program's answer: ${q.figure(o.next)}, since ` +
        `${q.why(o.next, o.size, mainProgram())}. It printed `, el("code", {}, q.line(o.next)), ".");
    verdictShown();
}

function verdictShown() {
    $("ask").classList.add("answered");
    $("ask-verdict").hidden = false;
    $("ask-next").hidden = false;
    const root = document.documentElement;
    root.dataset.verdicts = Number(root.dataset.verdicts || 0) + 1;
    announce($("ask-verdict").textContent, 0);
}

// On: the word's next question, or the next word.
function goOn() {
    const o = asking && asking.open;
    if (!o || (o.kind !== null && !o.verdict))
        return;
    const done = asking.seen.get(o.index) || new Map();
    const kind = o.kinds.find((k) => !done.has(k));
    if (kind !== undefined) {
        o.kind = kind;
        o.verdict = false;
        showQuestion();
        announce(askSaid(), 0);
        $("ask-field").focus();
        return;
    }
    if (o.grow) {
        asking.grow.at++;
        drawGrow(asking.grow.r);
        return;
    }
    if (o.search) {
        // The next search, at the same step: no run; after the last, the
        // open table drawn whole, its figures with it.
        asking.searched++;
        askDraw(lastTable);
        drawSteps(lastTable);
        if (!asking.open)
            drawOpen(lastOpen, () => {});
        announce(askSaid(), 0);
        return;
    }
    goToStep(step + 1);
}

$("ask-form").addEventListener("submit", (e) => {
    e.preventDefault();
    if (!asking)
        return;
    asking.focus = true;
    const o = asking.open;
    // Enter again on the answer given goes on; a new answer is a retry.
    if (o && o.verdict && $("ask-field").value.trim() === o.given)
        goOn();
    else
        answer($("ask-field").value);
});
$("ask-next").addEventListener("click", () => {
    if (!asking)
        return;
    asking.focus = true;
    goOn();
});
$("ask-reveal").addEventListener("click", reveal);
$("ask-again").addEventListener("click", () => {
    if (!asking)
        return;
    askRestart();
    asking.focus = true;
    stepAsked = true;
    run();
});

// A click on a bucket's row answers a question about a bucket, and on a
// slot one about a slot: whatever the question's `click` names.
$("table").addEventListener("click", (e) => {
    const o = asking && asking.open;
    const attribute = o && o.kind !== null && askKind().questions[o.kind].click;
    if (!attribute || e.target.closest("button, a, summary, input, form"))
        return;
    const drawn = e.target.closest(`[data-${attribute}]`);
    if (drawn && !drawn.closest("#ask")) {
        const value = drawn.getAttribute(`data-${attribute}`);
        $("ask-field").value = value;
        answer(value);
    }
});

$("ask-on").addEventListener("change", () => {
    if ($("ask-on").checked) {
        // The table drawn alone is the one asked about, if it asks.
        const table = tables.length === 1 && Object.hasOwn(kAskTables, tables[0]) ? tables[0] : "chains";
        asking = askingState({ table, asked: kAskTables[table].plain, first: kFirstAsked,
            hideSums: false });
        step = table === "grow" ? null : 0;
    } else {
        asking = null;
    }
    stepAsked = true;
    run();
});

$("ask-copy-button").addEventListener("click", () => {
    const box = $("ask-copy");
    box.select();
    const done = () => announce("Copied.", 0);
    if (navigator.clipboard)
        navigator.clipboard.writeText(box.value).then(done, () => document.execCommand("copy") && done());
    else if (document.execCommand("copy"))
        done();
});

// Presenting, while a question is open: Space or Page Down shows the
// program's answer, and the next Page Down steps on. Before class.js's
// keys, which would step.
document.addEventListener("keydown", (e) => {
    const o = asking && asking.open;
    if (!o || !presenting() || e.altKey || e.ctrlKey || e.metaKey || e.shiftKey)
        return;
    if (e.target.closest && e.target.closest("input, textarea, select, [contenteditable]"))
        return;
    if (!o.verdict && o.kind !== null && (e.key === " " || e.key === "PageDown"))
        reveal();
    else if ((o.verdict || o.kind === null) && e.key === "PageDown")
        goOn();
    else
        return;
    e.preventDefault();
    e.stopImmediatePropagation();
}, true);

// The growing table's questions, from its run's doublings while their
// words are drawn: at each, the first words it held (up to &first=N), the
// bucket each goes to. Returns the doublings that may be drawn (those
// before the one asked about), or all once every question is answered.
function askGrow(r) {
    if (!asking || asking.table !== "grow")
        return null;
    if (!asking.grow || asking.grow.r !== r) {
        const list = [];
        for (const d of r.doublings)
            if (d.words)
                d.words.slice(0, asking.first).forEach(([word, before, after, sum], i) => list.push({ d,
                    n: { word, from: d.from, to: d.to, before, after, sum,
                        bytes: Array.from(word.slice(0, 64), (c) => c.charCodeAt(0)), length: word.length },
                    head: `Doubling ${d.from} \u2192 ${d.to}, word ${i + 1} of ` +
                        `${Math.min(asking.first, d.words.length)}: ` }));
        asking.grow = { r, list, at: 0 };
    }
    const g = asking.grow;
    $("ask").hidden = false;
    if (g.at >= g.list.length) {
        asking.open = null;
        showEnd({ size: g.list.length ? r.size : 0 });
        drawScore();
        return null;
    }
    const q = g.list[g.at];
    asking.open = { index: g.at, next: q.n, kinds: ["moved"], kind: "moved", verdict: false, given: null,
        size: q.n.to, of: g.list.length, head: q.head, search: false, grow: true };
    showQuestion();
    drawScore();
    if (asking.focus)
        $("ask-field").focus();
    return r.doublings.filter((d) => d.to <= q.d.from);
}
