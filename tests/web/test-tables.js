// test-tables.js - the page's open tables in headless chromium, opened
// from links or stepped through as a class would, against the native
// pipeline: the hash program (main.cpp, hash31 or mix31) piped into
// examples/open.cpp. Each slot's state and word, the figures, the steps and
// the program's messages must be what the native output gives; the hand-
// worked cases of the workbook's lessons hold too.
//
//   node tests/web/test-tables.js build-web/index.html build
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { kRunDeadline, spawn, hashPrograms } = require("./natives.js");
const vm = require("vm");
const { Browser } = require("./cdp.js");

const kDictionary = "/usr/share/dict/words";
// A loaded two-core machine still answers within this; a frozen page does not.
const kLongestAnswerMs = 2000;

if (process.argv.length !== 4) {
    process.stderr.write("test-tables: usage: test-tables.js index.html build\n");
    process.exit(2);
}
const [page, build] = process.argv.slice(2).map((d) => path.resolve(d));
const web = path.join(__dirname, "..", "..", "web");
// open-read.js reads the native output as the worker reads the page's.
const scope = vm.createContext({ TextDecoder, module: { exports: {} },
    ...require(path.join(web, "figures.js")) });
vm.runInContext(fs.readFileSync(path.join(web, "open-read.js"), "utf8"), scope);
const { OpenReader, slotsAfter, openArgs } = scope.module.exports;

let failures = 0;
const figures = [];
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
function fail(name, what) {
    failures++;
    process.stderr.write(`test-tables: ${name}: ${what}\n`);
}
function expect(name, got, want) {
    if (!same(got, want))
        fail(name, `${JSON.stringify(got).slice(0, 800)}, not ${JSON.stringify(want).slice(0, 800)}`);
}

const natives = hashPrograms(path.join(build, "simple-hash"), path.join(path.dirname(page), "web"));
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "simple-hash-tables-"));
process.on("exit", () => fs.rmSync(scratch, { recursive: true, force: true }));

// What the page should show for an open table, from the native pipeline.
function expected(input, { hash = "sum", sequence, find = "", doomed = [], deletion = "tombstones" }) {
    const out = spawn(natives[hash], [], Buffer.concat([input, Buffer.from(find ? find + "\n" : "")])).stdout;
    const size = Number((/bucket IDs from zero to (\d+)/.exec(out.toString("latin1")) || [0, -1])[1]) + 1;
    const args = openArgs({ sequence, traced: size > 0 && size <= 256, find: find !== "",
        deletion: sequence === "linear" ? deletion : "tombstones", doomed });
    const r = spawn(path.join(build, "tests", "example-open"), args, out);
    const reader = new OpenReader(256);
    for (const l of r.stdout.toString("latin1").split("\n"))
        reader.line(l);
    const e = reader.result();
    e.errors = r.stderr.toString("utf8").split("\n").filter((l) => l !== "");
    e.size = size;
    const text = (w) => Buffer.from(w, "latin1").toString("utf8");
    e.slots = size <= 256 && e.steps.length
        ? slotsAfter(size, e.steps).map((s, k) => [k, s.state, s.state === "full" ? text(s.word) : ""]) : [];
    return e;
}

// What the page shows in the container of one table.
const kRead = (table, hash) => `(() => {
    const box = document.querySelector('[data-table="${table}"][data-hash="${hash}"]');
    if (!box)
        return null;
    return {
        slots: [...box.querySelectorAll("[data-slot]")].map((e) => [Number(e.dataset.slot), e.dataset.state,
            e.textContent]),
        probed: [...box.querySelectorAll("[data-probe]")].map((e) => [Number(e.dataset.slot), e.dataset.probe]),
        figures: [...box.querySelectorAll(".open-figures p")].map((p) => p.textContent),
        messages: [...box.querySelectorAll(".message")].map((p) => p.textContent),
        steps: box.querySelectorAll(".open-steps li").length,
        now: box.querySelector(".open-now")?.textContent ?? null,
        runs: box.querySelector(".runs caption")?.textContent ?? null,
        elements: box.querySelectorAll(".slot *, .open-steps li *").length,
    };
})()`;

const url = (query) => "file://" + page + query;
const runsSoFar = (tab) => tab.eval("Number(document.documentElement.dataset.runs || 0)");

// A table from a link, against the native pipeline.
async function check(name, tab, input, ask, { slots } = {}) {
    const hash = ask.hash || "sum";
    const shown = await tab.eval(kRead(ask.sequence, hash));
    if (!shown)
        return fail(name, `no container with data-table="${ask.sequence}" data-hash="${hash}"`);
    const e = expected(input, ask);
    expect(name + ": the program's messages", shown.messages, e.errors);
    expect(name + ": the slots", shown.slots, e.slots);
    expect(name + ": the figures", shown.figures, e.lines.filter((l) => !/^runs /.test(l)));
    expect(name + ": a line for each step", shown.steps, e.steps.length);
    if (e.runs)
        expect(name + ": the runs", shown.runs, `Runs of full slots: ${e.runs.count.toLocaleString("en")}, ` +
            `the longest ${e.runs.longest.toLocaleString("en")} long, from slot ${e.runs.from}`);
    if (e.steps.length && e.size <= 256) {
        // The last step's probes, in order, marked on the slots.
        const last = e.steps[e.steps.length - 1];
        const order = new Map();
        last.probes.forEach((k, i) => order.set(k, [...(order.get(k) || []), i + 1]));
        expect(name + ": the last step's probes", shown.probed,
            [...order].sort((a, b) => a[0] - b[0]).map(([k, o]) => [k, o.join(",")]));
    }
    if (shown.elements)
        fail(name, `${shown.elements} elements inside the slots and steps, which hold text only`);
    if (slots)
        expect(name + ": the hand-worked slots", shown.slots.map(([, s, w]) => (s === "full" ? w : s)), slots);
    return shown;
}

const free = "free";
const stdinOf = (size, words) => Buffer.from(`${size}\n${words}\n`);

async function links(tab) {
    // cat, act and tac: 99 + 97 + 116 = 312 = 24 * 13, bucket 0 at 13.
    const cases = [
        // Linear: 0; 0 1; 0 1 2. tac's lookup probes 0 1 2.
        ["linear", "", { sequence: "linear" }, ["cat", "act", "tac", ...Array(10).fill(free)]],
        // Quadratic, h, h + 1, h - 1: tac in 12.
        ["quadratic", "", { sequence: "quadratic" }, ["cat", "act", ...Array(10).fill(free), "tac"]],
        // Deleting act leaves a tombstone in 1; the lookup of tac probes 0 1 2.
        ["a tombstone", "&delete=act", { sequence: "linear", doomed: ["act"] },
            ["cat", "tomb", "tac", ...Array(10).fill(free)]],
        // Shifting back: tac moves from 2 to 1, and 2 is free.
        ["shift", "&delete=act&deletion=shift", { sequence: "linear", doomed: ["act"], deletion: "shift" },
            ["cat", "tac", ...Array(11).fill(free)]],
        // Shift asked of quadratic probing: the page leaves a tombstone.
        ["shift asked of quadratic", "&delete=act&deletion=shift", { sequence: "quadratic", doomed: ["act"],
            deletion: "shift" }, ["cat", "tomb", ...Array(10).fill(free), "tac"]],
        // A miss: zzz is not put in.
        ["find a miss", "&find=zzz", { sequence: "linear", find: "zzz" }, null],
        ["double by the hash of 31", "&hash=31&find=act", { sequence: "double", hash: "31", find: "act" }, null],
        ["mix31", "&hash=mix31", { sequence: "linear", hash: "mix31" }, null],
    ];
    for (const [name, extra, ask, slots] of cases) {
        await tab.open(url(`?size=13&words=cat+act+tac&table=${ask.sequence}${extra}`));
        await tab.settled(0, kRunDeadline);
        await check(name, tab, stdinOf(13, "cat act tac"), ask, { slots });
    }
    // Double hashing: a, n and T all in bucket 6 (97, 110 and 84 mod 13),
    // with steps 2, 3 and 1 (1 + 97, 110 and 84 mod 12): slots 6, 9 and 7.
    await tab.open(url("?size=13&words=a+n+T&table=double"));
    await tab.settled(0, kRunDeadline);
    await check("double", tab, stdinOf(13, "a n T"), { sequence: "double" },
        { slots: [...Array(6).fill(free), "a", "T", free, "n", ...Array(3).fill(free)] });
    // The program's refusals, as it gives them: no free slot left; four
    // a's (97 = 19 * 5 + 2) at 5, quadratic: 2, 3, 1 taken, and the fourth's
    // 2 3 1 1 3 holds no free slot.
    for (const [name, size, words, ask, message] of [
        ["two words at 2", 2, "a b", { sequence: "linear" }, "open: 2 words leave none of 2 slots free"],
        ["four a's at 5", 5, "a a a a", { sequence: "quadratic" }, "open: no free slot in the probe sequence of a, word 4"],
    ]) {
        await tab.open(url(`?size=${size}&words=${words.replace(/ /g, "+")}&table=${ask.sequence}`));
        await tab.settled(0, kRunDeadline);
        const shown = await check(name, tab, stdinOf(size, words), ask);
        if (shown && !same(shown.messages, [message]))
            fail(name, `the messages shown are ${JSON.stringify(shown.messages)}`);
    }
    // Markup in words is drawn as text.
    const words = "<b>x</b> &amp; \"q\"";
    await tab.open(url("?" + new URLSearchParams({ size: "7", words, table: "linear" })));
    await tab.settled(0, kRunDeadline);
    await check("markup", tab, stdinOf(7, words), { sequence: "linear" });
}

// Side by side, every slot and bucket is named once, by its table and hash.
async function beside(tab) {
    await tab.open(url("?size=13&words=cat+act+tac&table=chains,linear"));
    await tab.settled(0, kRunDeadline);
    const named = await tab.eval(`[...document.querySelectorAll("[data-table]")]
        .filter((e) => e.offsetParent !== null).map((e) => [e.dataset.table, e.dataset.hash, e.querySelectorAll("[data-slot]").length,
            e.querySelectorAll(".bucket").length, e.getBoundingClientRect().left])`);
    named.sort((a, b) => a[0].localeCompare(b[0]));
    expect("chains and linear: the containers", named.map((n) => n.slice(0, 4)),
        [["chains", "sum", 0, 13], ["linear", "sum", 13, 0]]);
    if (named.length === 2 && !(named[1][4] > named[0][4]))
        fail("chains and linear", "the open table is not beside the chains");
    await check("chains and linear", tab, stdinOf(13, "cat act tac"), { sequence: "linear" });
    // Both hashes' chains: each named by its hash.
    await tab.open(url("?size=13&words=cat+act+tac&hash=both"));
    await tab.settled(0, kRunDeadline);
    expect("both hashes: the containers", await tab.eval(`[...document.querySelectorAll("[data-table]")]
        .filter((e) => e.offsetParent !== null).map((e) => [e.dataset.table, e.dataset.hash,
            e.querySelectorAll(".bucket").length]).sort()`), [["chains", "31", 13], ["chains", "sum", 13]]);
    // Two open tables, one hash.
    await tab.open(url("?size=13&words=cat+act+tac&table=linear,quadratic&hash=31"));
    await tab.settled(0, kRunDeadline);
    for (const sequence of ["linear", "quadratic"])
        await check(`linear and quadratic: ${sequence}`, tab, stdinOf(13, "cat act tac"), { sequence, hash: "31" });
}

// Step by step: each step one word going in, its probes marked in order.
async function steps(tab) {
    await tab.open(url("?size=13&words=cat+act+tac&table=quadratic&step=2"));
    await tab.settled(0, kRunDeadline);
    let shown = await tab.eval(kRead("quadratic", "sum"));
    // Step 2: act, bucket 0, probes 0 (cat) and 1 (free).
    expect("step 2: slots", shown.slots.slice(0, 2), [[0, "full", "cat"], [1, "full", "act"]]);
    expect("step 2: probes", shown.probed, [[0, "1"], [1, "2"]]);
    expect("step 2: the sentence", shown.now, "Step 2 of 3: Putting in act, bucket 0: 2 probes, " +
        "slot 0 (cat), 1 (free): in slot 1.");
    const runs = await runsSoFar(tab);
    await tab.key("ArrowRight", "ArrowRight", 39);
    await tab.settled(runs, kRunDeadline);
    shown = await tab.eval(kRead("quadratic", "sum"));
    // Step 3: tac probes 0, 1, then 12 (0 - 1 mod 13).
    expect("step 3: probes", shown.probed, [[0, "1"], [1, "2"], [12, "3"]]);
    expect("step 3: tac in 12", shown.slots[12], [12, "full", "tac"]);
    // Probe by probe, within step 3: first tac's probe 1, slot 0 (cat),
    // and tac not yet in; then probe 2; the last puts it in 12.
    const click = (text) => tab.eval(`[...document.querySelectorAll(".probe-steps button")]
        .find((b) => b.textContent === ${JSON.stringify(text)}).click()`);
    await click("First probe");
    shown = await tab.eval(kRead("quadratic", "sum"));
    expect("probe 1 of 3", [shown.probed, shown.slots[12], shown.now], [[[0, "1"]], [12, "free", ""],
        "Step 3 of 3: tac, bucket 0: probe 1 of 3, slot 0 (cat); on to slot 1."]);
    await click("Next probe");
    await click("Next probe");
    shown = await tab.eval(kRead("quadratic", "sum"));
    expect("probe 3 of 3", [shown.probed, shown.slots[12]], [[[0, "1"], [1, "2"], [12, "3"]], [12, "full", "tac"]]);
    // Presenting at 1280x720: the first slots on the first screen.
    await tab.open(url("?size=13&words=cat+act+tac&table=linear&present=1"));
    await tab.settled(0, kRunDeadline);
    const top = await tab.eval(`document.querySelector("[data-slot='0']").getBoundingClientRect().bottom`);
    if (!(top < 720))
        fail("presenting", `the first slot ends at y = ${top}, below the first screen of 720`);
    const size = await tab.eval(`parseFloat(getComputedStyle(document.querySelector("[data-slot='0']")).fontSize)`);
    if (!(size >= 32))
        fail("presenting", `the slots' words are ${size} px`);
    // And the step's sentence.
    await tab.open(url("?size=13&words=cat+act+tac&table=linear&present=1&step=2"));
    await tab.settled(0, kRunDeadline);
    const said = await tab.eval(`parseFloat(getComputedStyle(document.querySelector(".open-now")).fontSize)`);
    if (!(said >= 32))
        fail("presenting a step", `the step's sentence is ${said} px`);
}

async function chooseFile(tab, file) {
    const { root: doc } = await tab.send("DOM.getDocument", {});
    const { nodeId } = await tab.send("DOM.querySelector", { nodeId: doc.nodeId, selector: "#file" });
    await tab.send("DOM.setFileInputFiles", { nodeId, files: [file] });
}

// The dictionary at 115931 by the hash of 31 and linear probing: the
// workbook's 9.65 probes on average and 2727 at worst, and the runs; the
// page answers all along. A new size given while it runs ends that run.
async function dictionary(tab) {
    await tab.open(url("?size=115931&words=&hash=31&table=linear"));
    await tab.settled(0, kRunDeadline);
    let runs = await runsSoFar(tab);
    const start = Date.now();
    const p = await tab.probed(async () => {
        await chooseFile(tab, kDictionary);
        await tab.settled(runs, kRunDeadline);
    });
    figures.push(`the dictionary at 115931, linear: drawn in ${Date.now() - start} ms, the page answered ` +
        `within ${p.longest} ms (${p.asked} probes)`);
    if (p.longest > kLongestAnswerMs)
        fail("the dictionary", `the page did not answer for ${p.longest} ms`);
    const input = Buffer.concat([Buffer.from("115931\n"), fs.readFileSync(kDictionary)]);
    const shown = await check("the dictionary", tab, input, { sequence: "linear", hash: "31" });
    if (shown && !shown.figures.includes("finding a word probes 9.65 slots on average, 2727 at worst"))
        fail("the dictionary", `not the workbook's 9.65 and 2727: ${JSON.stringify(shown.figures)}`);
    // A new input while the dictionary runs: the new one is drawn.
    runs = await runsSoFar(tab);
    await tab.eval(`(() => { const s = document.getElementById("size"); s.value = "200003";
        s.dispatchEvent(new Event("input")); })()`);
    await tab.eval(`new Promise((r) => { const t = () => document.documentElement.dataset.state === "running"
        ? r() : setTimeout(t, 5); t(); })`, kRunDeadline);
    await tab.eval(`(() => { const s = document.getElementById("size"); s.value = "131072";
        s.dispatchEvent(new Event("input")); })()`);
    await tab.settled(runs, kRunDeadline);
    await check("the dictionary at 131072, after 200003", tab,
        Buffer.concat([Buffer.from("131072\n"), fs.readFileSync(kDictionary)]), { sequence: "linear", hash: "31" });
}

// The table that grows: each doubling's moves drawn, the moves in all,
// grow.cpp's own line, on a few words and on the dictionary.
const kGrowRead = `(() => {
    const box = document.querySelector('[data-table="grow"]');
    if (!box)
        return null;
    return { hash: box.dataset.hash, count: box.querySelector(".grow-count")?.textContent,
        program: box.querySelector(".grow-program code")?.textContent,
        moves: [...box.querySelectorAll(".moves li")].map((l) => [l.textContent, l.dataset.moved]),
        buckets: [...box.querySelectorAll("[data-bucket]")].map((b) => b.textContent) };
})()`;
async function grow(tab) {
    await tab.open(url("?words=a+b+c+d+e+f+g+h+i+j+a&table=grow"));
    await tab.settled(0, kRunDeadline);
    let shown = await tab.eval(kGrowRead);
    const native = (input) => spawn(path.join(build, "tests", "example-grow"), [], input).stdout.toString("utf8")
        .split("\n")[0];
    if (!shown)
        return fail("grow", "no container with data-table=\"grow\"");
    // a to g (97 to 103) stay in 1 to 7; h (104) goes from 0 to 8.
    expect("grow: the moves", shown.moves, [..."abcdefg"].map((w, i) => [`${w}: ${i + 1} \u2192 ${i + 1}`, "false"])
        .concat([["h: 0 \u2192 8", "true"]]));
    expect("grow: the count", shown.count, "10 words (1 repeat skipped); from 8 buckets, doubled 1 time to 16: " +
        "8 moves in all, every word held moved at each doubling.");
    expect("grow: grow.cpp's line", shown.program, native("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\na\n"));
    // At 16, by the sum: bucket 1 holds a (97 = 6 * 16 + 1), 8 holds h.
    expect("grow: buckets 1 and 8 at the end", [shown.buckets[1], shown.buckets[8]], ["1a", "8h"]);
    // Step by step: the doubling from 8 to 16 comes with the 9th word, i.
    for (const [at, doublings] of [[8, 0], [9, 1]]) {
        await tab.open(url(`?words=a+b+c+d+e+f+g+h+i+j&table=grow&step=${at}`));
        await tab.settled(0, kRunDeadline);
        const n = await tab.eval(`document.querySelectorAll('[data-table="grow"] .doublings > li').length`);
        expect(`grow: doublings at step ${at}`, n, doublings);
    }
    if (!fs.existsSync(kDictionary))
        return;
    await tab.open(url("?words=&table=grow&hash=31"));
    await tab.settled(0, kRunDeadline);
    const runs = await runsSoFar(tab);
    const start = Date.now();
    const p = await tab.probed(async () => {
        await chooseFile(tab, kDictionary);
        await tab.settled(runs, kRunDeadline);
    });
    figures.push(`the dictionary grown: drawn in ${Date.now() - start} ms, the page answered within ` +
        `${p.longest} ms (${p.asked} probes)`);
    if (p.longest > kLongestAnswerMs)
        fail("the dictionary grown", `the page did not answer for ${p.longest} ms`);
    shown = await tab.eval(kGrowRead);
    // 8 + 16 + ... + 65536 = 131072 - 8 = 131064.
    if (!shown || !/: 131,064 moves in all/.test(shown.count))
        fail("the dictionary grown", `the count says ${shown && shown.count}`);
    expect("the dictionary grown: grow.cpp's line", shown && shown.program, native(fs.readFileSync(kDictionary)));
}

// 255 words of 150 to 400 letters in 256 slots: the slots and every
// search drawn while the page answers, and as natively.
async function longWords(tab) {
    const words = Array.from({ length: 255 }, (_, i) => String.fromCharCode(97 + (i % 26))
        .repeat(150 + (i * 7919) % 251) + i);
    const file = path.join(scratch, "long");
    fs.writeFileSync(file, words.join("\n") + "\n");
    await tab.open(url("?size=256&words=&table=linear"));
    await tab.settled(0, kRunDeadline);
    const runs = await runsSoFar(tab);
    const start = Date.now();
    const p = await tab.probed(async () => {
        await chooseFile(tab, file);
        await tab.settled(runs, kRunDeadline);
    });
    figures.push(`255 long words in 256 slots, linear: drawn in ${Date.now() - start} ms, the page answered ` +
        `within ${p.longest} ms (${p.asked} probes)`);
    if (p.longest > kLongestAnswerMs)
        fail("255 long words", `the page did not answer for ${p.longest} ms`);
    const e = expected(Buffer.concat([Buffer.from("256\n"), fs.readFileSync(file)]), { sequence: "linear" });
    const shown = await tab.eval(kRead("linear", "sum"));
    // A word past 200 bytes is drawn cut, with its length in bytes.
    const drawn = (w) => (w.length <= 200 ? w : w.slice(0, 200) + `\u2026 (${w.length.toLocaleString("en")} bytes)`);
    expect("255 long words: the slots", shown.slots, e.slots.map(([k, st, w]) => [k, st, drawn(w)]));
    expect("255 long words: a line a step", shown.steps, e.steps.length);
}

async function main() {
    const browser = new Browser();
    try {
        const tab = await browser.newPage(1280, 720);
        await links(tab);
        await beside(tab);
        await steps(tab);
        await grow(tab);
        await longWords(tab);
        if (fs.existsSync(kDictionary))
            await dictionary(tab);
        else
            fail("the dictionary", `${kDictionary} is missing (Debian: apt-get install wamerican)`);
        for (const e of tab.errors)
            fail("the page", "threw " + e);
    } finally {
        await browser.close();
    }
    for (const f of figures)
        process.stdout.write(`test-tables: ${f}\n`);
    process.stdout.write(`test-tables: ${failures ? failures + " failures" : "all passed"}\n`);
    process.exitCode = failures ? 1 : 0;
}
main().catch((e) => {
    process.stderr.write(`test-tables: ${e.stack}\n`);
    process.exit(1);
});
