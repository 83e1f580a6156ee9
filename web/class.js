// class.js - the page in class: step by step, the presentation mode, what
// a screen reader is told. All of it comes from the program's lines as the
// worker read them; nothing here hashes.

let lastTable = null; // the newest run's table, as drawn
let step = null; // while stepping, how many of the words are in the table
let stepAsked = false; // the run under way was asked for by a step
let announceTimer = null;

// The number a trace line shows beside a word, as a reader should hear it.
function sumOf(sum, which) {
    const s = el("span", { class: "sum" });
    s.append(el("span", { class: "vh" }, which === "sum" ? ", sum " : ", h "), sum);
    return s;
}

// "312 mod 13 = 0": the trace line's sum, the announced size, the result
// line's bucket. The hash of 31 prints h, already reduced at every letter.
function formula(table, turn, which = mainProgram()) {
    return el("span", { class: "formula" }, which === "31" ? `h = ${turn.sum}`
        : which === "mix31" ? `${turn.sum} \u00b7 2654435761 mod ${table.size} = ${turn.id}`
        : `${turn.sum} mod ${table.size} = ${turn.id}`);
}

// Where the looked-up word's bucket comes from, in the program's numbers.
function whyThisBucket(table, which) {
    const { word, id, sum } = table.last;
    const p = el("p", { class: "why" });
    if (which === "31")
        p.append(`Bucket ${id}, since the trace line gives ${word} `, formula(table, table.last, which),
            `: the hash of 31 is taken mod ${table.size} at every letter, so h is the bucket already.`);
    else if (which === "mix31")
        p.append(`Bucket ${id}, since the trace line gives ${word} h = ${sum}, the hash of 31, and mix31 ` +
            "then takes ", formula(table, table.last, which), ".");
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
    linkError = null;
    step = null;
    askRestart();
}

function announceRun(table) {
    // An open table's question is said once open.cpp's trace is in.
    if (asking && asking.waiting === table)
        return;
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
            said.push(`The last, ${table.last.word}, has the ${mainProgram() === "sum" ? "sum" : "h"} ` +
                `${table.last.sum}; ` + formula(table, table.last).textContent +
                `: bucket ${table.last.id}.`);
    }
    const asked = askSaid();
    if (asked)
        said.push(asked);
    announce(said.join(" "), stepAsked ? 100 : 700);
    stepAsked = false;
}

function announceBucket(id, chain) {
    announce(`Bucket ${id} holds ` + plural(chain.count, "word", "words") +
        (chain.count ? ": " + chain.words.slice(0, 5).join(", ") +
            (chain.count > 5 ? " and more." : ".") : "."));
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
    return head + `${t.word}, ${mainProgram() === "sum" ? "sum" : "h"} ${t.sum}; ` +
        formula(table, t).textContent + `: bucket ${t.id}` +
        (n === null ? "." : n === 1 ? ", its first word." : `, now ${n} words.`);
}

function drawSteps(table) {
    const stepping = step !== null;
    const ready = table.size > 0;
    $("steps").hidden = !ready;
    const set = (id, off) => $(id).setAttribute("aria-disabled", String(off));
    set("step-back", !ready || table.words === 0);
    set("step-forward", !ready || !stepping || table.words === table.turns || askHolds(table.words + 1));
    set("step-all", !stepping || askHolds(Infinity));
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
    if (to === step || askHolds(to))
        return;
    step = to;
    stepAsked = true;
    run();
}

function allWords() {
    if (step === null || askHolds(Infinity))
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


function fromLinkForClass(fields) {
    step = fields.step;
    if (fields.present)
        setPresent(true);
}

function drawClass(table) {
    lastTable = table;
    if (step !== null)
        step = table.words;
    markFields(table);
    askDraw(table);
    drawSteps(table);
    drawExport(table);
    updateLink(table);
    announceRun(table);
}

