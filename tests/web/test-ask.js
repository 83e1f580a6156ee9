// test-ask.js - the page that asks before it shows, in headless chromium:
// every question's answer against the native program's output, what waits
// for the answer, the score and its retries, a click on a bucket, the sums
// hidden, presenting, what a screen reader is told, and axe-core's checks
// of the asking states.
//
//   node tests/web/test-ask.js build-web/index.html build/simple-hash
//
// axe-core is the version pinned in tests/web/package-lock.json:
// npm ci --prefix tests/web puts it in tests/web/node_modules.
"use strict";

const { spawnSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const { Browser } = require("./cdp.js");

const kRunDeadline = 30000;
// How long the page has for what a key or a click sets off.
const kWaitDeadline = 15000;
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

let page, native, axeSource;
let failures = 0;
let checks = 0;

function expect(name, ok, what) {
    checks++;
    if (!ok) {
        failures++;
        process.stderr.write(`test-ask: ${name}: ${what()}\n`);
    }
}

function run(cmd, args, input) {
    const r = spawnSync(cmd, args, { input, timeout: kRunDeadline, maxBuffer: 1 << 26 });
    if (r.error || r.status === null)
        throw new Error(`${cmd} did not end: ${r.error || r.signal}`);
    return r;
}

// The native program's turns: each word's trace line and result line.
const turnsOf = (size, words) => [...run(native, [], `${size}\n${words}\n`).stdout.toString("utf8")
    .matchAll(/(character sum of ([^ ]*) is (\d+)\(before modulo\))\n(Your word hashed to (\d+))\n/g)]
    .map((m) => ({ trace: m[1], word: m[2], sum: m[3], result: m[4], id: Number(m[5]) }));

// What the native program's lines answer for each word: its sum and bucket,
// and the words a lookup of it compares once it is in: those its bucket
// held before it, up to the first that is the same word, then that one.
function programAnswers(size, words) {
    const turns = turnsOf(size, words);
    return turns.map((t, i) => {
        const chain = turns.slice(0, i).filter((u) => u.id === t.id).map((u) => u.word);
        const at = chain.indexOf(t.word);
        return { ...t, figures: { sum: t.sum, bucket: String(t.id),
            comparisons: String(at === -1 ? chain.length + 1 : at + 1) } };
    });
}

const url = (query) => "file://" + path.resolve(page) + query;
const link = (size, words, more) => url("?" + new URLSearchParams({ size, words }) + more);

// Waits, within a deadline, for an expression in the page to be true.
async function until(tab, expression, what) {
    const end = Date.now() + kWaitDeadline;
    for (;;) {
        if (await tab.eval(expression))
            return;
        if (Date.now() > end)
            throw new Error(`the page did not come to ${what} within ${kWaitDeadline} ms`);
        await new Promise((r) => setTimeout(r, 20));
    }
}

async function open(tab, address) {
    await tab.open(address);
    await tab.settled(0);
}

const kState = `(() => {
    const f = document.getElementById("ask-field");
    const v = document.getElementById("ask-verdict");
    const root = document.documentElement.dataset;
    return { ask: f.dataset.ask, word: f.dataset.word, open: !document.getElementById("ask-form").hidden,
        question: document.getElementById("ask-question").textContent,
        verdict: v.hidden ? null : v.textContent, right: v.classList.contains("right"),
        score: document.getElementById("ask-score").dataset.score,
        announced: Number(root.announced || 0), verdicts: Number(root.verdicts || 0),
        said: document.getElementById("announce").textContent, runs: Number(root.runs || 0),
        where: document.getElementById("step-where").textContent,
        end: !document.getElementById("ask-end").hidden };
})()`;
const state = (tab) => tab.eval(kState);

// Waits for the announcement after `before` to be `text`, or to hold it.
async function said(tab, before, text) {
    await until(tab, `Number(document.documentElement.dataset.announced || 0) > ${before}`,
        `an announcement of "${text}"`);
}

// Types an answer into the question's field and presses Enter, by keys
// alone; gives the state once the verdict is drawn and announced.
async function answer(tab, text) {
    const before = await state(tab);
    await tab.eval(`(() => { const f = document.getElementById("ask-field"); f.focus(); f.value = ""; })()`);
    await tab.type(text + "\n");
    await until(tab, `Number(document.documentElement.dataset.verdicts || 0) > ${before.verdicts}`, "a verdict");
    await said(tab, before.announced, "the verdict");
    return state(tab);
}

// Enter again on the answer given: the next question, or the next word's
// once its run is drawn.
async function goOn(tab) {
    const before = await state(tab);
    await tab.eval(`document.getElementById("ask-field").focus()`);
    await tab.type("\n");
    await until(tab, `document.documentElement.dataset.state === "idle" &&
        (document.getElementById("ask-verdict").hidden || !document.getElementById("ask-end").hidden)`,
    "the next question");
    await said(tab, before.announced, "the next question");
    return state(tab);
}

// The words the rows hold, bucket by bucket.
const kRows = `[...document.querySelectorAll("#buckets > [data-bucket]")].map((b) =>
    [...b.querySelectorAll(".chain > li .word")].map((w) => w.textContent))`;

// Every question, for words that meet in buckets and repeat, against the
// native program; answered right, one off and further off in turn, so that
// a wrong answer taken as right, or one off, shows in the verdict and the
// score. Before each word's first answer, nothing of it is drawn: the rows
// are the table of the words before it, the output holds none of its
// lines, nothing can be saved.
async function everyAnswer(tab) {
    // At 13: cat, act and tac are 312, bucket 0; cat again is found at the
    // first comparison, act at the second; été is 844 in UTF-8 (195 + 169,
    // 116, 195 + 169), bucket 12.
    const size = "13";
    const words = "cat act tac dog cat zebra Cat hello \u00e9t\u00e9 act";
    const want = programAnswers(size, words);
    await open(tab, link(size, words, "&ask=sum"));
    await said(tab, 0, "the first question");
    let right = 0;
    let answered = 0;
    const log = [];
    let s = await state(tab);
    for (const [i, w] of want.entries()) {
        const rows = await tab.eval(kRows);
        const wantRows = Array.from({ length: 13 }, (_, b) => want.slice(0, i).filter((t) => t.id === b).map((t) => t.word));
        expect("nothing drawn before the answer", same(rows, wantRows),
            () => `before ${w.word}'s answer the rows are ${JSON.stringify(rows)}, not ${JSON.stringify(wantRows)}`);
        const out = await tab.eval(`document.getElementById("stdout").textContent`);
        const results = (out.match(/Your word hashed to/g) || []).length;
        const traces = (out.match(/character sum of /g) || []).length;
        expect("no line of the word asked", results === i && traces === i,
            () => `before word ${i + 1}'s answer the output holds ${results} result and ${traces} trace lines`);
        const saving = await tab.eval(`!!document.querySelector("#output-note a[download]")`);
        expect("the output not saved before the answer", !saving, () => `a save link while ${w.word} is asked`);
        for (const [k, ask] of ["sum", "bucket", "comparisons"].entries()) {
            expect("the question announced", s.said.includes(s.question),
                () => `announced "${s.said}" for the question "${s.question}"`);
            expect("the question asked", s.open && s.ask === ask && s.word === w.word,
                () => `asked ${s.ask} of ${s.word}, not ${ask} of ${w.word}`);
            const figure = w.figures[ask];
            const turn = (i + k) % 3;
            const given = turn === 0 ? figure : turn === 1 ? String(Number(figure) + 1) : String(Number(figure) + 7);
            s = await answer(tab, given);
            answered++;
            if (turn === 0)
                right++;
            log.push(`${w.word} ${ask} ${given} ` + (turn === 0 ? "right" : `wrong (the program: ${figure})`));
            expect(`${ask} of ${w.word}`, s.right === (turn === 0) && s.verdict.includes(figure),
                () => `${given} for ${figure}: verdict ${s.right ? "right" : "wrong"}, "${s.verdict}"`);
            if (ask !== "comparisons")
                expect(`${ask} of ${w.word}: the program's line`, s.verdict.includes(ask === "sum" ? w.trace : w.result),
                    () => `the verdict "${s.verdict}" leaves out "${ask === "sum" ? w.trace : w.result}"`);
            expect("the verdict announced", s.said === s.verdict, () => `announced "${s.said}" for "${s.verdict}"`);
            expect("the score", s.score === `${right}/${answered}`, () => `data-score ${s.score}, not ${right}/${answered}`);
            const saidBefore = s.announced;
            s = await goOn(tab);
            // Between the verdict and the next question, nothing else is said.
            expect("each announced once", s.announced === saidBefore + 1,
                () => `${s.announced - saidBefore} announcements from the verdict to the next question`);
        }
    }
    const note = await tab.eval(`document.getElementById("ask-note").textContent`);
    expect("the end", s.end && s.said.includes(`${right} of ${answered} right`) &&
        note === "The end of the words asked.", () => `at the end, shown ${s.end}, "${note}", announced "${s.said}"`);
    const copy = await tab.eval(`document.getElementById("ask-copy").value`);
    const wantLink = url("?" + new URLSearchParams({ size, words, ask: "sum" }));
    expect("the line to copy", copy === `simple-hash challenge ${wantLink} : ${right} of ${answered} right; ` +
        log.join(", "), () => `the line is "${copy}"`);
    // The rows at the end are the native program's whole table.
    const rows = await tab.eval(kRows);
    expect("the table at the end", same(rows, Array.from({ length: 13 }, (_, b) =>
        want.filter((t) => t.id === b).map((t) => t.word))), () => JSON.stringify(rows));
    // Start again: the first word, and no score.
    await tab.eval(`document.getElementById("ask-again").click()`);
    await tab.settled(s.runs);
    s = await state(tab);
    expect("start again", s.word === "cat" && s.ask === "sum" && s.score === "0/0" && s.where === "Step 0 of 10",
        () => JSON.stringify(s));
}

// A retry may be right, but only the first try counts; the steps wait
// while a question is open, by button and by key.
async function retry(tab) {
    await open(tab, link("10", "cat act", "&ask=1"));
    let s = await state(tab);
    const forward = await tab.eval(`document.getElementById("step-forward").getAttribute("aria-disabled")`);
    expect("no step past a question", forward === "true", () => `step forward is aria-disabled=${forward}`);
    await tab.eval(`document.body.focus()`);
    await tab.key("ArrowRight", "ArrowRight", 39, undefined);
    const after = await tab.eval(`[document.documentElement.dataset.state, document.getElementById("step-where").textContent]`);
    expect("no step past a question by key", same(after, ["idle", "Step 0 of 2"]), () => JSON.stringify(after));
    // cat: 312 mod 10 = 2.
    s = await answer(tab, "3");
    expect("a wrong first try", !s.right && s.score === "0/1" && s.verdict.includes("312 mod 10 = 2"),
        () => `${s.score}, "${s.verdict}"`);
    s = await answer(tab, "2");
    expect("a retry changes no score", s.right && s.score === "0/1" && s.verdict.includes("changes no score"),
        () => `${s.score}, "${s.verdict}"`);
    s = await goOn(tab);
    expect("on to the lookup", s.ask === "comparisons" && s.word === "cat", () => `${s.ask} of ${s.word}`);
    // A click on a row answers only a question about a bucket.
    await tab.eval(`document.querySelector('#buckets [data-bucket="2"]').click()`);
    s = await state(tab);
    expect("no click answers the comparisons", s.verdict === null, () => `a click gave "${s.verdict}"`);
    s = await answer(tab, "1");
    s = await goOn(tab);
    // act: 312, bucket 2, clicked.
    const before = s.verdicts;
    await tab.eval(`document.querySelector('#buckets [data-bucket="2"]').click()`);
    await until(tab, `Number(document.documentElement.dataset.verdicts || 0) > ${before}`, "a clicked verdict");
    s = await state(tab);
    expect("a click on a bucket", s.right && s.score === "2/3", () => `${s.score}, "${s.verdict}"`);
    // Back a step, cat's answers stand, and a second look changes no score.
    const runs = s.runs;
    await tab.eval(`document.getElementById("step-back").click()`);
    await tab.settled(runs);
    const back = await tab.eval(`[document.getElementById("ask-note").textContent,
        document.getElementById("ask-score").dataset.score]`);
    expect("back to a word answered", same(back, ["Word 1 of 2: the questions about cat are answered.", "2/3"]),
        () => JSON.stringify(back));
}

// Hidden sums: the word asked has no sum anywhere on the page, nor in what
// is said, until the learner gives its bucket; the codes are on demand.
async function hiddenSums(tab) {
    // zebra: 122 + 101 + 98 + 114 + 97 = 532 = 40 * 13 + 12, bucket 12.
    // After cat (312, bucket 0), the anagram act: cat's sum drawn beside it
    // would give act's away.
    await open(tab, link("13", "cat act", "&ask=1&hide=sums&step=1"));
    const drawn = await tab.eval(`[...document.querySelectorAll("#buckets .sum")].filter((e) => e.offsetParent).length`);
    expect("no sum drawn with hide=sums", drawn === 0, () => `${drawn} sums drawn beside the words in`);
    await open(tab, link("13", "zebra cat", "&ask=1&hide=sums"));
    await said(tab, 0, "the question");
    const shown = await tab.eval(`[document.body.innerText, document.getElementById("announce").textContent,
        document.getElementById("share").href, document.getElementById("stdout").textContent]`);
    expect("no sum with hide=sums", !shown.some((t) => t.includes("532") || t.includes("character sum of zebra")),
        () => `the sum is shown: ${JSON.stringify(shown.filter((t) => t.includes("532")))}`);
    await tab.eval(`document.getElementById("ask-codes").open = true`);
    const codes = await tab.eval(`document.getElementById("ask-codes-table").innerText`);
    expect("the codes on demand", ["z 122", "e 101", "b 98", "r 114", "a 97"].every((c) => codes.includes(c)),
        () => `the codes are "${codes}"`);
    const s = await answer(tab, "12");
    expect("the bucket from hidden sums", s.right && s.verdict.includes("Your word hashed to 12"), () => s.verdict);
}

// The hash of 31 prints h, the bucket itself, in the trace line: that line
// waits too. By hand at 13: cat is 99 mod 13 = 8, (8 * 31 + 97) mod 13 =
// 345 mod 13 = 7, (7 * 31 + 116) mod 13 = 333 mod 13 = 8; act is 97 mod 13
// = 6, (6 * 31 + 99) mod 13 = 285 mod 13 = 12, (12 * 31 + 116) mod 13 =
// 488 mod 13 = 7.
async function hash31(tab) {
    await open(tab, link("13", "cat act", "&hash=31&ask=bucket"));
    const out = await tab.eval(`document.getElementById("stdout").textContent`);
    expect("the hash of 31: no trace line of the word asked", !out.includes("character sum of cat"), () => out);
    let s = await answer(tab, "8");
    expect("the hash of 31: cat", s.right && s.verdict.includes("Your word hashed to 8"), () => s.verdict);
    await goOn(tab);
    s = await answer(tab, "7");
    expect("the hash of 31: act", s.right && s.score === "2/2", () => `${s.score}, "${s.verdict}"`);
}

// Presenting: the room is asked, Space shows the program's answer, Page
// Down steps on, and no score is kept.
async function presenting(tab) {
    await open(tab, link("10", "cat act", "&ask=1&present=1"));
    await tab.eval(`document.activeElement.blur()`);
    const space = async () => {
        const n = (await state(tab)).verdicts;
        await tab.key(" ", "Space", 32, " ");
        await until(tab, `Number(document.documentElement.dataset.verdicts || 0) > ${n}`, "the answer shown");
        return state(tab);
    };
    const pageDown = async () => {
        await tab.key("PageDown", "PageDown", 34, undefined);
        await until(tab, `document.documentElement.dataset.state === "idle" &&
            document.getElementById("ask-verdict").hidden`, "the next question");
        return state(tab);
    };
    let s = await space();
    expect("presenting: Space shows the answer", s.verdict.includes("The program's answer: 2") && s.score === "0/0",
        () => `${s.score}, "${s.verdict}"`);
    s = await pageDown();
    expect("presenting: Page Down steps on", s.ask === "comparisons" && s.where === "Step 0 of 2", () => JSON.stringify(s));
    await space();
    s = await pageDown();
    expect("presenting: the next word", s.word === "act" && s.where === "Step 1 of 2" && s.score === "0/0",
        () => JSON.stringify(s));
    // An open table in class: act, bucket 0 at 13 after cat, ends in slot 1
    // by linear probing (0 taken, 1 free), the room's slot shown by Space.
    await open(tab, link("13", "cat act", "&ask=1&present=1&table=linear"));
    await tab.eval(`document.activeElement.blur()`);
    s = await state(tab);
    expect("presenting an open table: the first word first", s.word === "cat" && s.ask === "slot", () => JSON.stringify(s));
    s = await space();
    s = await pageDown();
    s = await space();
    s = await pageDown();
    expect("presenting an open table: act's slot", s.word === "act" && s.ask === "slot", () => JSON.stringify(s));
    s = await space();
    expect("presenting an open table: Space shows the slot", s.verdict.startsWith("The program's answer: 1, since") &&
        s.verdict.includes("probed slots 0, then 1") && s.score === "0/0", () => `${s.score}, "${s.verdict}"`);
}

// The control on the page turns the questions on, from the first word.
async function control(tab) {
    await open(tab, link("10", "cat act", ""));
    const runs = (await state(tab)).runs;
    await tab.eval(`document.getElementById("ask-on").click()`);
    await tab.settled(runs);
    const s = await state(tab);
    const href = await tab.eval(`document.getElementById("share").href`);
    expect("the control", s.open && s.ask === "bucket" && s.word === "cat" && href.endsWith("&ask=1"),
        () => `${JSON.stringify(s)}, the link ${href}`);
}

// The workbook's links to challenges open the page asking, about the
// first of the link's words.
async function workbookLinks(tab) {
    const text = fs.readFileSync(path.join(__dirname, "..", "..", "WORKBOOK.md"), "utf8");
    const links = [...text.matchAll(/\]\(build-web\/index\.html(\?[^)]*)\)/g)].map((m) => m[1]);
    expect("the workbook's challenges", links.length >= 3, () => `${links.length} links to the page`);
    for (const query of links) {
        await open(tab, url(query));
        const s = await state(tab);
        const first = new URLSearchParams(query).get("words").split(" ")[0];
        expect(`the workbook's ${query}`, s.open && s.word === first && s.where.startsWith("Step 0 of "),
            () => JSON.stringify(s));
    }
}

// The native pipeline's insertions for an open table: the hash program's
// output piped into open.cpp with `trace`, each insert line read here with
// a pattern of its own, apart from the page's reader.
function openAnswers(size, words, sequence, { find = "", doomed = [], deletion = "tombstones" } = {}) {
    const hashed = run(native, [], `${size}\n${words}\n` + (find ? find + "\n" : "")).stdout;
    const args = [sequence, "trace", ...(find ? ["find"] : []), ...(doomed.length ? [deletion, "delete", ...doomed] : [])];
    const traced = run(path.join(path.dirname(native), "tests", "example-open"), args, hashed);
    return [...traced.stdout.toString("utf8").matchAll(
        /^(insert|find|delete) (\S+) \(bucket (\d+)\): probes ((?:\d+ )*\d+), (?:in slot|found in slot|not found, slot|slot) (\d+)?.*$/gm)]
        .map((m) => ({ op: m[1], word: m[2], bucket: m[3], probes: m[4].split(" "), slot: m[5] ?? null,
            missed: /not found/.test(m[0]), line: m[0] }));
}

// The open tables' questions: each word's slot and probes against the
// native open.cpp, with nothing of the word drawn, traced or summed up
// before its answer; a wrong answer shows the probes as open.cpp traced
// them. At 13 slots cat, act and tac all sum to 312, bucket 0: by linear
// probing they end in slots 0, 1 and 2 (0; 0 1; 0 1 2), by quadratic
// probing in 0, 1 and 12 (0; 0 0+1; 0 0+1 0-1), after 1, 2 and 3 probes.
async function openTables(tab) {
    const size = "13";
    const words = "cat act tac dog cat";
    const byHand = { linear: [["0", "1"], ["1", "2"], ["2", "3"]], quadratic: [["0", "1"], ["1", "2"], ["12", "3"]] };
    const slotWords = `[...document.querySelectorAll("#open-box [data-slot]")].map((e) => e.textContent)`;
    for (const sequence of ["linear", "quadratic", "double"]) {
        const want = openAnswers(size, words, sequence).filter((w) => w.op === "insert");
        // An open table puts cat in twice.
        expect(`${sequence}: the native trace`, want.length === 5, () => `${want.length} insertions traced`);
        for (const [i, [slot, probes]] of (byHand[sequence] || []).entries())
            expect(`${sequence}: by hand, word ${i + 1}`, want[i].slot === slot && String(want[i].probes.length) === probes,
                () => `open.cpp put ${want[i].word} in slot ${want[i].slot} after ${want[i].probes.length} probes`);
        await open(tab, link(size, words, `&ask=1&table=${sequence}`));
        await said(tab, 0, "the first question");
        let s = await state(tab);
        let right = 0;
        let answered = 0;
        for (const [i, w] of want.entries()) {
            const shown = await tab.eval(`({ slots: ${slotWords},
                figures: document.querySelectorAll("#open-box .open-figures p, #open-box .runs, #open-box .open-saved").length,
                steps: document.querySelectorAll("#open-box .open-steps li").length })`);
            expect(`${sequence}: ${w.word} in no slot before its answer`,
                shown.slots.length === 13 && shown.slots.filter((t) => t !== "").length === i,
                () => `before word ${i + 1}'s answer the slots hold ${JSON.stringify(shown.slots)}`);
            expect(`${sequence}: its trace and the figures wait`, shown.steps === i && shown.figures === 0,
                () => `${shown.steps} trace lines and ${shown.figures} figures before word ${i + 1}'s answer`);
            for (const [k, ask] of ["slot", "probes"].entries()) {
                const figure = ask === "slot" ? w.slot : String(w.probes.length);
                expect(`${sequence}: asked ${ask}`, s.open && s.ask === ask && s.word === w.word && s.said.includes(s.question),
                    () => `asked ${s.ask} of ${s.word}, not ${ask} of ${w.word}, announced "${s.said}"`);
                // Right, then one off, in turn; the first slot by a click.
                const good = (i + k) % 2 === 0;
                const given = good ? figure : String(Number(figure) + 1);
                if (i === 0 && k === 0) {
                    const before = s.verdicts;
                    await tab.eval(`document.querySelector('#open-box [data-slot="${given}"]').click()`);
                    await until(tab, `Number(document.documentElement.dataset.verdicts || 0) > ${before}`, "a verdict");
                    s = await state(tab);
                } else
                    s = await answer(tab, given);
                answered++;
                if (good)
                    right++;
                expect(`${sequence}: ${ask} of ${w.word}`, s.right === good &&
                    s.verdict.startsWith(good ? `Right, ${figure}:` : `Not ${given}: the program's answer is ${figure},`) &&
                    (good || s.verdict.includes(`probed ${w.probes.length === 1 ? "slot" : "slots"} ${w.probes.join(", then ")}`)),
                () => `${given} for ${figure}: "${s.verdict}"`);
                expect(`${sequence}: open.cpp's line`, s.verdict.includes(`printed ${w.line}.`),
                    () => `the verdict "${s.verdict}" leaves out "${w.line}"`);
                expect(`${sequence}: the score`, s.score === `${right}/${answered}`, () => `data-score ${s.score}`);
                s = await goOn(tab);
            }
        }
        const end = await tab.eval(`({ slots: ${slotWords}, note: document.getElementById("ask-note").textContent })`);
        expect(`${sequence}: the end`, s.end && end.note === "The end of the words asked." &&
            end.slots.filter((t) => t !== "").length === 5, () => JSON.stringify(end));
    }
}

// Once every word is in, the deletion and then the lookup, as open.cpp
// traces them, asked in turn; the slots keep the words as they were until
// the last is answered, and then the figures come. At 13 slots by linear
// probing, cat, act and tac in slots 0, 1 and 2: deleting act probes 0
// and 1 and leaves slot 1 a tombstone; zzz (3 * 122 = 366 = 28 * 13 + 2,
// bucket 2) then probes 2 and 3, not found in 2 probes. Shifting back, tac
// moves from slot 2 to slot 1, and zzz finds slot 2 free at once: 1 probe.
async function openSearches(tab) {
    const size = "13";
    const words = "cat act tac";
    const cases = [
        ["tombstones", "Deleting act: which slot becomes a tombstone?", "1", "2", "2"],
        ["shift", "Deleting act: which slot becomes free?", "1", "2", "1"],
    ];
    for (const [deletion, question, slot, probes, missed] of cases) {
        const want = openAnswers(size, words, "linear", { find: "zzz", doomed: ["act"], deletion });
        const [gone, miss] = want.filter((w) => w.op !== "insert");
        expect(`${deletion}: the native trace`, gone && miss && gone.op === "delete" && gone.slot === slot &&
            String(gone.probes.length) === probes && miss.op === "find" && miss.missed &&
            String(miss.probes.length) === missed, () => JSON.stringify(want));
        await open(tab, link(size, words, `&ask=1&table=linear&find=zzz&delete=act&deletion=${deletion}`));
        await said(tab, 0, "the first question");
        let s = await state(tab);
        for (const w of want.filter((x) => x.op === "insert"))
            for (const ask of ["slot", "probes"]) {
                s = await answer(tab, ask === "slot" ? w.slot : String(w.probes.length));
                s = await goOn(tab);
            }
        const shown = `({ slots: [...document.querySelectorAll("#open-box [data-slot]")].map((e) => e.dataset.state),
            figures: document.querySelectorAll("#open-box .open-figures p, #open-box .runs, #open-box .open-saved").length,
            steps: document.querySelectorAll("#open-box .open-steps li").length })`;
        const full = ["full", "full", "full", ...Array(10).fill("free")];
        for (const [k, [ask, figure, given, text]] of [["slot", gone.slot, "2", question],
            ["probes", String(gone.probes.length), String(gone.probes.length), "How many slots does deleting act probe?"],
            ["probes", String(miss.probes.length), String(miss.probes.length + 1), "How many slots does a lookup of zzz probe?"]].entries()) {
            const before = await tab.eval(shown);
            expect(`${deletion}: nothing of the search before its answer`, same(before.slots, full) && before.figures === 0 &&
                before.steps === 3, () => JSON.stringify(before));
            expect(`${deletion}: asked`, s.open && s.ask === ask && s.question.includes(text) && s.said.includes(s.question),
                () => `asked "${s.question}" (${s.ask}), announced "${s.said}"`);
            s = await answer(tab, given);
            // The figure said as the program's answer, not just somewhere in the probes.
            expect(`${deletion}: ${text}: open.cpp's line`, s.verdict.includes(`printed ${[gone, gone, miss][k].line}.`),
                () => `the verdict "${s.verdict}" leaves out "${[gone, gone, miss][k].line}"`);
            expect(`${deletion}: ${text}`, s.right === (given === figure) &&
                s.verdict.startsWith(given === figure ? `Right, ${figure}:` : `Not ${given}: the program's answer is ${figure},`) &&
                (k !== 0 || s.verdict.includes(deletion === "shift" ? "tac moved back from slot 2 to slot 1"
                    : "left a tombstone there")), () => `${given} for ${figure}: "${s.verdict}"`);
            s = await goOn(tab);
        }
        const after = await tab.eval(shown);
        expect(`${deletion}: the end`, s.end && s.score === "7/9" && after.figures > 0, () => JSON.stringify([s, after]));
        // The challenge's link asks the same again, its lookup and deletion with it.
        const copy = await tab.eval(`document.getElementById("ask-copy").value`);
        const asked = new URLSearchParams((/\?(\S*)/.exec(copy) || ["", ""])[1]);
        expect(`${deletion}: the line to copy`, asked.get("table") === "linear" && asked.get("ask") === "1" &&
            asked.get("find") === "zzz" && asked.get("delete") === "act" &&
            (asked.get("deletion") || "tombstones") === deletion && copy.includes(": 7 of 9 right; cat slot 0 right"),
        () => copy);
    }
    // The control asks about the open table drawn alone.
    await open(tab, link("13", "cat act tac", "&table=quadratic"));
    await tab.eval(`document.getElementById("ask-on").click()`);
    await until(tab, `document.getElementById("ask-field").dataset.ask === "slot" &&
        document.getElementById("ask-field").dataset.word === "cat"`, "the control's first slot question");
    {
        const s = await answer(tab, "0");
        expect("the control, quadratic probing", s.right && s.verdict.includes("printed insert cat (bucket 0): probes 0, in slot 0."),
            () => s.verdict);
    }
}

// The growing table: at the doubling from 8 to 16, which 9th word h
// brings, cat, a, ..., g are asked about, each the bucket it goes to at
// 16, against the native program's run at 16 with those words. cat is 99 +
// 97 + 116 = 312: bucket 312 mod 8 = 0 at 8, 312 mod 16 = 8 at 16. Until
// the last is answered, the doubling, the final rows and the counts wait.
async function growing(tab) {
    const held = "cat a b c d e f g";
    const want = programAnswers(16, held);
    expect("grow: cat natively", same([want[0].sum, want[0].id], ["312", 8]), () => JSON.stringify(want[0]));
    await open(tab, link("10", held + " h", "&ask=1&table=grow"));
    await until(tab, `document.getElementById("ask-field").dataset.word === "cat"`, "the question about cat");
    const waits = `[!!document.querySelector('#open-box [data-from="8"]'),
        !!document.querySelector("#open-box .grow-rows"),
        !document.querySelector("#open-box .open-figures").hidden,
        document.getElementById("open-box").textContent.includes("\u2192 8")]`;
    expect("grow: nothing shown before the answer", same(await tab.eval(waits), [false, false, false, false]),
        () => "the doubling, the rows or the counts are drawn");
    let s = await state(tab);
    expect("grow: the question", s.ask === "moved" && /from 8 to 16 buckets\. cat was in bucket 0/.test(s.question),
        () => s.question);
    s = await answer(tab, "0");
    expect("grow: 0 is wrong, and why", !s.right && s.verdict.includes("312 mod 16 = 8") &&
        s.verdict.includes("Your word hashed to 8") && s.score === "0/1", () => `${s.verdict} ${s.score}`);
    for (let i = 1; i < want.length; i++) {
        await goOn(tab);
        s = await state(tab);
        expect(`grow: asked about ${want[i].word}`, s.word === want[i].word, () => s.word);
        s = await answer(tab, String(want[i].id));
        expect(`grow: ${want[i].word} right`, s.right, () => s.verdict);
    }
    await goOn(tab);
    s = await state(tab);
    expect("grow: the end", s.score === "7/8" && s.end && !s.open, () => JSON.stringify(s));
    const shown = await tab.eval(waits);
    expect("grow: shown once answered", shown[0] && shown[1] && shown[2], () => JSON.stringify(shown));
}

// axe-core in the asking states.
async function axe(browser) {
    const states = [
        ["a question", link("13", "cat act tac", "&ask=sum&hide=sums"), `document.getElementById("ask-codes").open = true`],
        ["a wrong answer", link("13", "cat act tac", "&ask=1"),
            `document.getElementById("ask-field").value = "5"; document.getElementById("ask-form").requestSubmit()`],
        ["the end", link("13", "cat", "&ask=bucket"),
            `document.getElementById("ask-field").value = "0"; document.getElementById("ask-form").requestSubmit();
             document.getElementById("ask-next").click()`],
        ["presenting a question", link("13", "cat act", "&ask=1&present=1"), null],
        ["both hashes, a question", link("13", "cat act tac", "&ask=sum&hash=both&step=1"), null],
        ["300 buckets, nothing asked", link("300", "cat act", "&ask=1"), null],
        ["linear probing, a wrong slot", link("13", "cat act tac", "&ask=1&table=linear"),
            `document.getElementById("ask-field").value = "5"; document.getElementById("ask-form").requestSubmit()`],
        ["the growing table, a wrong bucket", link("10", "cat a b c d e f g h", "&ask=1&table=grow"),
            `document.getElementById("ask-field").value = "5"; document.getElementById("ask-form").requestSubmit()`],
        ["320 px wide, a question", link("13", "cat act", "&ask=1&hide=sums"), null, 320],
    ];
    const tab = await browser.newPage(1280, 720);
    for (const [name, address, then, width = 1280] of states) {
        await tab.send("Emulation.setDeviceMetricsOverride", { width, height: width === 1280 ? 720 : 640,
            deviceScaleFactor: 1, mobile: false });
        await open(tab, address);
        if (then) {
            const runs = (await state(tab)).runs;
            await tab.eval(then);
            if (name === "the end")
                await tab.settled(runs);
        }
        await tab.eval(axeSource + "\n;0");
        const found = await tab.eval(`axe.run(document, { resultTypes: ["violations"] }).then((r) =>
            r.violations.map((v) => v.id + ": " + v.nodes.map((n) => n.target.join(" ")).join(", ")))`, 60000);
        expect(`axe-core, ${name}`, found.length === 0, () => found.join("; "));
    }
    for (const e of tab.errors)
        expect("the page", false, () => "threw " + e);
}

async function main() {
    const browser = new Browser();
    const start = Date.now();
    try {
        const tab = await browser.newPage(1280, 720);
        await everyAnswer(tab);
        await retry(tab);
        await hiddenSums(tab);
        await hash31(tab);
        await presenting(tab);
        await control(tab);
        await workbookLinks(tab);
        await openTables(tab);
        await openSearches(tab);
        await growing(tab);
        await axe(browser);
        for (const e of tab.errors)
            expect("the page", false, () => "threw " + e);
        for (const r of tab.requests.filter((u) => !/^(file|data|blob):/.test(u)))
            expect("the page", false, () => "asked for " + r);
    } finally {
        await browser.close();
    }
    process.stdout.write(`test-ask: ${checks - failures} passed, ${failures} failed ` +
        `(${((Date.now() - start) / 1000).toFixed(1)} s)\n`);
    process.exitCode = failures ? 1 : 0;
}

if (process.argv.length !== 4) {
    process.stderr.write("test-ask: usage: test-ask.js index.html simple-hash\n");
    process.exit(2);
}
[page, native] = process.argv.slice(2);
try {
    axeSource = fs.readFileSync(require.resolve("axe-core/axe.min.js", { paths: [__dirname] }), "utf8");
} catch (e) {
    process.stderr.write("test-ask: axe-core is missing: npm ci --prefix tests/web\n");
    process.exit(1);
}
main().catch((e) => {
    process.stderr.write(`test-ask: ${e.stack}\n`);
    process.exit(1);
});
