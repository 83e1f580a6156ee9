// test-class.js - the page as a class uses it, in headless chromium: the
// sums beside the words, step by step, the presentation mode, text that
// scales and reflows, what a screen reader is told, printing, the table
// saved, and axe-core's checks. Expected tables come from the native
// program's output read by examples/table.awk, or are worked out by hand.
//
//   node tests/web/test-class.js build-web/index.html build/simple-hash
//
// axe-core is the version pinned in tests/web/package-lock.json:
// npm ci --prefix tests/web puts it in tests/web/node_modules.
"use strict";

const { spawnSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { Browser } = require("./cdp.js");

const root = path.join(__dirname, "..", "..");
const kRunDeadline = 30000;
const kDictionary = "/usr/share/dict/words";
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

let page, native, axeSource;
let failures = 0;
let checks = 0;

function expect(name, ok, what) {
    checks++;
    if (!ok) {
        failures++;
        process.stderr.write(`test-class: ${name}: ${what()}\n`);
    }
}

function run(cmd, args, input) {
    const r = spawnSync(cmd, args, { input, timeout: kRunDeadline, maxBuffer: 1 << 26 });
    if (r.error || r.status === null)
        throw new Error(`${cmd} did not end: ${r.error || r.signal}`);
    return r;
}

const nativeOut = (size, words) => run(native, [], `${size}\n${words}\n`).stdout;

// examples/table.awk's table: the words of each bucket, in order.
function awkTable(out) {
    const r = run("awk", ["-f", path.join(root, "examples/table.awk")], out);
    const text = r.stdout.toString("utf8");
    const chains = [];
    for (const line of text.split("\n")) {
        const m = /^bucket (\d+):(.*)$/.exec(line);
        if (m)
            chains[Number(m[1])] = m[2] === "" ? [] : m[2].slice(1).split(" ");
    }
    return { text, chains };
}

// Each turn's trace line and result line, as the program printed them.
const turnsOf = (out) => [...out.toString("utf8").matchAll(
    /(character sum of ([^ ]*) is (\d+)\(before modulo\))\n(Your word hashed to (\d+))\n/g)]
    .map((m) => ({ trace: m[1], word: m[2], sum: m[3], result: m[4], id: Number(m[5]) }));

const url = (query) => "file://" + path.resolve(page) + query;
const link = (size, words, more = "") =>
    url("?" + new URLSearchParams({ size, words }) + more);

// Does what asks for a run, and waits for its table.
async function act(tab, what) {
    const runs = await tab.eval("Number(document.documentElement.dataset.runs || 0)");
    await what();
    await tab.settled(runs);
}

async function open(tab, address) {
    const runs = await tab.eval("Number(document.documentElement.dataset.runs || 0)").catch(() => 0);
    await tab.open(address);
    await tab.settled(0);
    return runs;
}

// What the rows show: each bucket's words, with the sum beside each.
const kRows = `[...document.querySelectorAll("#buckets > [data-bucket]")].map((b) =>
    [...b.querySelectorAll(".chain > li")].map((l) =>
        [l.querySelector(".word").textContent, l.querySelector(".sum").lastChild.textContent]))`;

async function sums(tab) {
    const words = "cat act tac Cat hello \u00e9t\u00e9";
    await open(tab, link("13", words));
    const rows = await tab.eval(kRows);
    const want = [];
    for (const t of turnsOf(nativeOut("13", words)))
        (want[t.id] = want[t.id] || []).push([t.word, t.sum]);
    for (let b = 0; b < 13; b++)
        want[b] = want[b] || [];
    expect("sums", same(rows, want), () => `rows ${JSON.stringify(rows)}, the trace lines' ${JSON.stringify(want)}`);
    // By hand: cat, act and tac sum to 312; 312 = 24 * 13, bucket 0. été is
    // 195 + 169, 116, 195 + 169 in UTF-8: 844 = 64 * 13 + 12.
    expect("sums", same(rows[0].slice(0, 3), [["cat", "312"], ["act", "312"], ["tac", "312"]]),
        () => `bucket 0 holds ${JSON.stringify(rows[0])}`);
    const summary = await tab.eval(`document.getElementById("summary").textContent`);
    expect("sum mod M", summary.includes("Bucket 12, since the trace line gives \u00e9t\u00e9 the sum 844, and 844 mod 13 = 12."),
        () => `the summary says "${summary}"`);

    // The hash of 31 prints h, the bucket already: cat is 99 mod 13 = 8,
    // (8 * 31 + 97) mod 13 = 7, (7 * 31 + 116) mod 13 = 8; act 7, tac 0.
    await open(tab, url("?hash=31&size=13&words=cat+act+tac"));
    const h = (await tab.eval(kRows)).map((r, b) => [b, r]).filter(([, r]) => r.length);
    expect("h", same(h, [[0, [["tac", "0"]]], [7, [["act", "7"]]], [8, [["cat", "8"]]]]),
        () => `rows ${JSON.stringify(h)}`);
    const said31 = await tab.eval(`[document.getElementById("summary").textContent,
        document.querySelector("#buckets .sum").textContent]`);
    expect("h", said31[0].includes("Bucket 0, since the trace line gives tac h = 0: the hash of 31 is " +
        "taken mod 13 at every letter, so h is the bucket already.") && said31[1] === ", h 0",
        () => `says ${JSON.stringify(said31)}`);

    // Past 256 buckets, the buckets shown on demand carry the sums too.
    await open(tab, link("300", words));
    await tab.eval(`document.getElementById("show-bucket").value = "12";
        document.querySelector("#lookup-form button").click()`);
    await tab.until(`document.querySelector("#shown .chain")`, "sums: bucket 12 shown");
    const shown = await tab.eval(`[...document.querySelectorAll("#shown .chain > li")].map((l) =>
        [l.querySelector(".word").textContent, l.querySelector(".sum").lastChild.textContent])`);
    // cat, act and tac: 312 = 300 + 12.
    expect("sums, a bucket shown", same(shown, [["cat", "312"], ["act", "312"], ["tac", "312"]]),
        () => `bucket 12 shows ${JSON.stringify(shown)}`);
}

// The page's table after n steps against table.awk's for the first n words.
async function stepShows(tab, name, size, words, n) {
    const first = words.split(" ").slice(0, n).join(" ");
    const want = awkTable(nativeOut(size, first)).chains;
    const rows = (await tab.eval(kRows)).map((r) => r.map(([w]) => w));
    expect(name, same(rows, want), () => `after ${n} steps ${JSON.stringify(rows)}, not ${JSON.stringify(want)}`);
    const where = await tab.eval(`document.getElementById("step-where").textContent`);
    const total = words.split(" ").length;
    expect(name, where === `Step ${n} of ${total}`, () => `the step shown is "${where}"`);
    if (n > 0) {
        const t = turnsOf(nativeOut(size, words))[n - 1];
        const codes = await tab.eval(`[...document.querySelectorAll("#step-turn code")].map((c) => c.textContent)`);
        expect(name, same(codes, [t.trace, t.result]), () => `step ${n} shows ${JSON.stringify(codes)}, its turn is ${JSON.stringify([t.trace, t.result])}`);
    }
}

async function steps(tab) {
    // The example of the link: cat and act in bucket 0, tac not yet.
    await open(tab, url("?size=13&words=cat+act+tac&step=2"));
    const rows = (await tab.eval(kRows)).map((r) => r.map(([w]) => w));
    expect("?step=2", same(rows[0], ["cat", "act"]) && !JSON.stringify(rows).includes("tac"),
        () => `bucket 0 holds ${JSON.stringify(rows[0])}`);
    const words = "cat dog act Cat hello tac";
    for (const n of [0, 1, 4, 6]) {
        await open(tab, link("13", words, `&step=${n}`));
        await stepShows(tab, `?step=${n}`, "13", words, n);
    }
    await open(tab, link("13", words, "&step=99"));
    await stepShows(tab, "?step past the end", "13", words, 6);

    // By keyboard, the page's focus on no field, and by the buttons.
    await open(tab, link("13", words, "&step=3"));
    await tab.eval("document.activeElement.blur()");
    await act(tab, () => tab.key("ArrowLeft", "ArrowLeft", 37));
    await stepShows(tab, "ArrowLeft", "13", words, 2);
    await act(tab, () => tab.key("ArrowRight", "ArrowRight", 39));
    await act(tab, () => tab.key("ArrowRight", "ArrowRight", 39));
    await stepShows(tab, "ArrowRight", "13", words, 4);
    await act(tab, () => tab.eval(`document.getElementById("step-back").click()`));
    await stepShows(tab, "Step back", "13", words, 3);
    // Step 3 is act: 312 = 24 * 13, after cat in bucket 0.
    const step3 = "Step 3 of 6: act, sum 312; 312 mod 13 = 0: bucket 0, now 2 words.";
    const said = await saying(tab, step3);
    expect("a step announced", said === step3, () => `announced "${said}"`);
    // An arrow in a field moves the caret, not the step. A step starts its
    // run as its key is handled, before the key's dispatch returns.
    await tab.eval(`document.getElementById("words").focus()`);
    const runs = await tab.eval("Number(document.documentElement.dataset.runs)");
    await tab.key("ArrowLeft", "ArrowLeft", 37);
    const still = await tab.eval(`[document.documentElement.dataset.state,
        Number(document.documentElement.dataset.runs) - ${runs}]`);
    expect("ArrowLeft in the words box", same(still, ["idle", 0]), () => `then the page is ${JSON.stringify(still)}`);
    await stepShows(tab, "ArrowLeft in the words box", "13", words, 3);
    // From the whole table, a step back goes to the last word but one.
    await open(tab, link("13", words));
    await act(tab, () => tab.eval(`document.getElementById("step-back").click()`));
    await stepShows(tab, "Step back from all words", "13", words, 5);
    await act(tab, () => tab.eval(`document.getElementById("step-all").click()`));
    const all = await tab.eval(`[document.getElementById("step-where").textContent, document.getElementById("step-turn").hidden]`);
    expect("All words", same(all, ["All 6 words", true]), () => `then ${JSON.stringify(all)}`);
    const links = [await tab.eval(`new URL(document.getElementById("share").href).searchParams.get("step")`)];
    await act(tab, () => tab.eval(`document.getElementById("step-back").click()`));
    links.push(await tab.eval(`new URL(document.getElementById("share").href).searchParams.get("step")`));
    expect("the link to this table", same(links, [null, "5"]), () => `its step ${JSON.stringify(links)}`);
    // A word typed while stepping shows every word again.
    await open(tab, link("13", words, "&step=2"));
    await tab.eval("(() => { const w = document.getElementById('words'); w.focus(); w.setSelectionRange(w.value.length, w.value.length); })()");
    await act(tab, () => tab.type(" dog"));
    await tab.settled(0);
    const typed = await tab.eval(`document.getElementById("step-where").textContent`);
    expect("typing while stepping", typed === "All 7 words", () => `shows "${typed}"`);
}

async function fontSize(tab, sel) {
    return tab.eval(`[...document.querySelectorAll(${JSON.stringify(sel)})]
        .filter((e) => e.getClientRects().length).map((e) => parseFloat(getComputedStyle(e).fontSize))`);
}

async function present(tab) {
    const words = "the cat sat on a mat and ate all of the fish her owner had left there for it today";
    await resize(tab, 1280, 720);
    await open(tab, link("13", words, "&present=1"));
    const where = await tab.eval(`(() => {
        const r = document.querySelector("#buckets > [data-bucket]").getBoundingClientRect();
        const shown = (id) => document.getElementById(id).checkVisibility();
        return { top: r.top, bottom: r.bottom, form: shown("form"), lead: document.querySelector(".lead").checkVisibility(),
            keys: shown("present-keys") && document.getElementById("present-keys").textContent };
    })()`);
    expect("presenting", where.bottom <= 720 && where.top >= 0,
        () => `the first bucket is at ${where.top} to ${where.bottom} px of 720`);
    expect("presenting", !where.form && !where.lead, () => "the form or the intro is shown");
    expect("presenting", /\u2190/.test(where.keys) && /Esc/.test(where.keys), () => `the keys say "${where.keys}"`);
    const which = await tab.eval(`[...document.querySelectorAll("#summary .numbers")].filter((e) => e.checkVisibility()).map((e) => e.textContent)`);
    expect("presenting says which hash", same(which, ["Bucket numbers by the character sum."]), () => `says ${JSON.stringify(which)}`);
    for (const sel of [".chain .word", ".chain .sum", "#buckets .id", "#summary p"]) {
        const sizes = await fontSize(tab, sel);
        expect("presenting", sizes.length && sizes.every((s) => s >= 32),
            () => `${sel} at ${Math.min(...sizes)} px`);
    }
    // An empty bucket says so as large as the words; the key hint is no
    // smaller than the page's text.
    const small = await tab.eval(`[parseFloat(getComputedStyle(document.querySelector(".chain:empty"), "::after").fontSize),
        parseFloat(getComputedStyle(document.getElementById("present-keys")).fontSize),
        parseFloat(getComputedStyle(document.body).fontSize)]`);
    expect("presenting: empty and the keys", small[0] >= 32 && small[1] >= small[2], () => `at ${small} px`);
    // Keys of a presenter's remote, and Esc to end.
    await tab.eval("document.activeElement.blur()");
    await act(tab, () => tab.key("Home", "Home", 36));
    let where2 = await tab.eval(`document.getElementById("step-where").textContent`);
    expect("presenting: Home", where2 === "Step 0 of 20", () => `shows "${where2}"`);
    await act(tab, () => tab.key("PageDown", "PageDown", 34));
    where2 = await tab.eval(`document.getElementById("step-where").textContent`);
    expect("presenting: PageDown", where2 === "Step 1 of 20", () => `shows "${where2}"`);
    // A step's sentence at 32 px too, and the rows still on the first screen.
    const stepped = await tab.eval(`[parseFloat(getComputedStyle(document.getElementById("step-turn")).fontSize),
        document.querySelector("#buckets > [data-bucket]").getBoundingClientRect().bottom]`);
    expect("presenting a step", stepped[0] >= 32 && stepped[1] <= 720, () => `the step at ${stepped[0]} px, the first row ends at ${stepped[1]}`);
    await tab.key("Escape", "Escape", 27);
    const ended = await tab.eval(`[document.documentElement.classList.contains("present"),
        document.getElementById("form").checkVisibility(),
        document.getElementById("present").getAttribute("aria-pressed")]`);
    expect("presenting: Esc", same(ended, [false, true, "false"]), () => `after Esc ${JSON.stringify(ended)}`);
    await tab.eval(`document.getElementById("present").click()`);
    const on = await tab.eval(`document.documentElement.classList.contains("present")`);
    expect("the Present button", on, () => "does not present");

    // Both hashes: the sum's table, then the hash of 31's below it, each
    // saying whose numbers it shows. By hand (see sums), the hash of 31
    // puts cat in bucket 8 with h = 8.
    await open(tab, url("?hash=both&present=1&size=13&words=cat+act+tac"));
    const both = await tab.eval(`(() => {
        const main = document.getElementById("buckets").getBoundingClientRect();
        const beside = document.getElementById("beside");
        const cat = beside.querySelector('[data-bucket="8"] .chain > li');
        return { below: beside.getBoundingClientRect().top >= main.bottom,
            says: [document.querySelector("#summary .numbers").textContent, beside.querySelector("h2").textContent],
            shown: beside.querySelector("h2").checkVisibility(),
            cat: cat && [cat.querySelector(".word").textContent, cat.querySelector(".sum").textContent] };
    })()`);
    expect("presenting both", both.below && both.shown && /character sum/.test(both.says[0]) &&
        /hash of 31/.test(both.says[1]) && same(both.cat, ["cat", ", h 8"]), () => JSON.stringify(both));
}

// No sideways scrolling at 320 px, a 60-letter word included.
async function reflow(tab) {
    await resize(tab, 320, 640);
    for (const more of ["", "&present=1", "&step=1"]) {
        await open(tab, link("10", "cat act " + "x".repeat(60) + " Cat", more));
        const w = await tab.eval("document.documentElement.scrollWidth");
        expect(`reflow at 320 px${more}`, w <= 320, () => `the page is ${w} px wide`);
    }
    await open(tab, link("300", "cat " + "y".repeat(60)));
    const w = await tab.eval("document.documentElement.scrollWidth");
    expect("reflow at 320 px, 300 buckets", w <= 320, () => `the page is ${w} px wide`);
}

// The browser's default font at 32 px doubles every text the page draws.
async function textScales(tab, browser) {
    const sel = ["body", ".lead", "#size", "label", ".help", ".chain .word", ".chain .sum",
        "#buckets .id", "#summary p", "#stdout", "#chart .axis", "footer", "button"];
    const measure = async (tab) => {
        await open(tab, link("30", "cat act tac Cat hello"));
        const r = {};
        for (const s of sel)
            r[s] = (await fontSize(tab, s))[0];
        return r;
    };
    const plain = await measure(tab);
    const big = await browser.newPage(1280, 720);
    await big.send("Page.setFontSizes", { fontSizes: { standard: 32, fixed: 26 } });
    const large = await measure(big);
    for (const s of sel)
        expect("the default font doubled", Math.abs(large[s] / plain[s] - 2) < 0.02,
            () => `${s}: ${plain[s]} px became ${large[s]} px`);
}

// How many sentences the page has said, and a wait for one more than that.
const announcedSoFar = (tab) => tab.eval("Number(document.documentElement.dataset.announced || 0)");
const announcedAfter = (tab, n, what) =>
    tab.until(`Number(document.documentElement.dataset.announced || 0) > ${n}`, what);
// Waits for the live region to say `text`, and gives what it says then, at
// the deadline if it never does; the check after it says what was said.
async function saying(tab, text) {
    const now = `document.getElementById("announce").textContent`;
    await tab.until(`${now} === ${JSON.stringify(text)}`, "").catch(() => {});
    return tab.eval(now);
}

// The announcements of one live region: once a run has finished and the
// page is quiet, and what "Show bucket" shows.
async function announcements(tab) {
    await open(tab, link("10", "cat"));
    await announcedAfter(tab, 0, "the first table announced");
    const said = () => tab.eval(`document.getElementById("announce").textContent`);
    let before = await announcedSoFar(tab);
    await tab.eval("(() => { const w = document.getElementById('words'); w.focus(); w.setSelectionRange(3, 3); })()");
    // Each letter's run is drawn before the next letter comes, as a person
    // types; the page says a sentence only once it has been quiet for 700 ms
    // after a run. That quiet comes when the test says: the page's timers of
    // 700 ms are held until the word is typed, so no letter, however slow
    // the machine, comes after the page has been quiet. After each run the
    // page waits for quiet once; the one wait left fires as the sentence.
    const quiet = await tab.holdTimers(700);
    const waits = [];
    for (const ch of " hello") {
        await act(tab, () => tab.type(ch));
        waits.push(await quiet.held());
    }
    const early = (await announcedSoFar(tab)) - before;
    const fired = await quiet.fire();
    await quiet.free();
    let n = (await announcedSoFar(tab)) - before;
    let text = await said();
    // hello: 104 + 101 + 108 + 108 + 111 = 532, bucket 2.
    expect("one announcement for a word typed", same(waits, [1, 1, 1, 1, 1, 1]) && early === 0 &&
        fired === 1 && n === 1 && text.includes("532 mod 10 = 2"),
        () => `waits for quiet after each run ${JSON.stringify(waits)}, ${early} said before the quiet, ` +
            `${fired} said by it, ${n} in all, the last "${text}"`);
    // Far apart, each letter once the last run has been said, on the page's
    // own clock: every run is said.
    before = await announcedSoFar(tab);
    for (const [i, ch] of [..." ab"].entries()) {
        await tab.type(ch);
        await announcedAfter(tab, before + i, `an announcement each finished run: run ${i + 1}`);
    }
    n = (await announcedSoFar(tab)) - before;
    expect("an announcement each finished run", n === 3, () => `${n} announcements for 3 runs`);
    // A step not yet said when the next is taken is not said: the quiet
    // after a step, 100 ms, held until two steps back from cat hello ab.
    // Step 1 is cat: 99 + 97 + 116 = 312, bucket 2, alone there so far.
    const stepped = await tab.holdTimers(100);
    before = await announcedSoFar(tab);
    for (let i = 0; i < 2; i++)
        await act(tab, () => tab.eval(`document.getElementById("step-back").click()`));
    const stepsSaid = await stepped.fire();
    await stepped.free();
    n = (await announcedSoFar(tab)) - before;
    text = await said();
    const step1 = "Step 1 of 3: cat, sum 312; 312 mod 10 = 2: bucket 2, its first word.";
    expect("one announcement for two steps", stepsSaid === 1 && n === 1 && text === step1,
        () => `${stepsSaid} said by the quiet, ${n} in all, the last "${text}"`);
    const live = await tab.eval(`[...document.querySelectorAll("[aria-live], [role=status], [role=alert], [role=log]")].map((e) => e.id)`);
    expect("one live region", same(live, ["announce"]), () => `live regions ${JSON.stringify(live)}`);

    await open(tab, link("300", "cat act"));
    await tab.eval(`(() => {
        document.getElementById("show-bucket").value = "12";
        document.querySelector("#lookup-form button").click(); })()`);
    const bucket12 = "Bucket 12 holds 2 words: cat, act.";
    text = await saying(tab, bucket12);
    expect("Show bucket announced", text === bucket12, () => `announced "${text}"`);
    // A bucket refused is marked as the button's click is handled.
    await tab.eval(`(() => {
        document.getElementById("show-bucket").value = "300";
        document.querySelector("#lookup-form button").click(); })()`);
    const tied = await tab.eval(`(() => { const b = document.getElementById("show-bucket");
        return [b.getAttribute("aria-invalid"), b.getAttribute("aria-describedby").split(" ").map((i) => document.getElementById(i).textContent)]; })()`);
    expect("a bucket not in the table", same(tied, ["true", ["The buckets are 0 to 299."]]),
        () => `the field is ${JSON.stringify(tied)}`);

    await open(tab, link("0", "cat"));
    const size = await tab.eval(`(() => { const b = document.getElementById("size");
        return [b.getAttribute("aria-invalid"), b.getAttribute("aria-describedby").split(" ").map((i) => document.getElementById(i).textContent).join(" | ")]; })()`);
    expect("a refused size", size[0] === "true" && size[1].includes("simple-hash: the table size must be a whole number from 1 to 2147483647"),
        () => `the size box is ${JSON.stringify(size)}`);
    await open(tab, link("10", "cat"));
    const fixed = await tab.eval(`document.getElementById("size").getAttribute("aria-invalid")`);
    expect("a size taken", fixed === null, () => `the size box is still aria-invalid=${fixed}`);
}

// The accessibility tree carries the marks, no arrows, and the output's name.
async function tree(tab) {
    await open(tab, link("10", "cat act Cat hello tac"));
    await tab.send("Accessibility.enable");
    // Chromium brings its accessibility tree up to date with the page in a
    // task of its own, later on a loaded machine: the marks are awaited.
    const marked = (t) => t.includes("(the bucket looked up)") && t.includes("(the word looked up)");
    let nodes, texts;
    for (const end = Date.now() + 10000; ;) {
        ({ nodes } = await tab.send("Accessibility.getFullAXTree", {}));
        texts = nodes.filter((n) => n.role && n.role.value === "StaticText").map((n) => n.name.value);
        if (marked(texts) || Date.now() > end)
            break;
        await new Promise((r) => setTimeout(r, 50));
    }
    expect("arrows", !texts.some((t) => t.includes("\u2192")), () => "the chain's arrows are read");
    expect("the looked-up bucket", marked(texts), () => "the marks are not in the tree");
    const named = nodes.filter((n) => n.role && n.role.value === "region").map((n) => n.name && n.name.value);
    expect("the output", named.includes("What the program printed"), () => `regions ${JSON.stringify(named)}`);
    // tac is 312, bucket 2, after cat and act.
    const current = await tab.eval(`[...document.querySelectorAll("[aria-current=true]")].map((e) =>
        e.matches(".bucket") ? "bucket " + e.dataset.bucket : e.querySelector(".word").textContent)`);
    expect("aria-current", same(current, ["bucket 2", "tac"]), () => `marked ${JSON.stringify(current)}`);
}

// WCAG's relative luminance and contrast of two #rrggbb colours.
function contrast(a, b) {
    const lum = (hex) => {
        const [r, g, bl] = [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16) / 255)
            .map((c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
        return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
    };
    const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p);
    return (x + 0.05) / (y + 0.05);
}

async function chart(tab) {
    // zz is 122 + 122 = 244, the highest bucket with a word; after it come
    // 10006 - 244 = 9762 buckets, 97.6 % of 10007.
    await open(tab, link("10007", "a b zz"));
    const c = await tab.eval(`(() => {
        const s = document.querySelector("#chart svg");
        const hex = (rgb) => "#" + rgb.match(/\\d+/g).slice(0, 3).map((n) => Number(n).toString(16).padStart(2, "0")).join("");
        const stroke = (sel) => s.querySelector(sel).getAttribute("stroke");
        return { label: s.getAttribute("aria-label"), texts: [...s.querySelectorAll("text")].map((t) => t.textContent),
            panel: hex(getComputedStyle(s).backgroundColor), bars: s.querySelector(".column").getAttribute("fill"),
            load: stroke(".load-line"), axis: stroke(".axis-line"), last: stroke(".last-line") };
    })()`);
    expect("the chart", c.texts.includes("bucket 244: the last with a word"), () => `labels ${JSON.stringify(c.texts)}`);
    expect("the chart", c.label.includes("No word reaches past bucket 244: the 9,762 buckets after it, 98 % of the table, hold none."),
        () => `says "${c.label}"`);
    for (const [what, a, b] of [["bars on the panel", c.bars, c.panel], ["the load line on the bars", c.load, c.bars],
        ["the load line on the panel", c.load, c.panel], ["the axis under the bars", c.axis, c.bars],
        ["the axis on the panel", c.axis, c.panel], ["the last word's line", c.last, c.panel]])
        expect("the chart's contrast", contrast(a, b) >= 3, () => `${what}: ${a} on ${b} is ${contrast(a, b).toFixed(2)}:1`);
}

// A sparse table: at 2147483647 buckets in 500 columns, column 0 is
// buckets 0 to ceil(2147483647 / 500) - 1 = 4294967; cat and act, both
// 312, make its mean 2 / 4294968 = 4.66e-7, printf's %.2g 4.7e-07. After
// bucket 312 come 2147483646 - 312 = 2147483334 buckets, all but 313 of
// the table: more than 99 %, never 100 %.
async function sparseChart(tab) {
    await open(tab, link("2147483647", "cat act"));
    const c = await tab.eval(`[document.querySelector("#chart .top-label").textContent,
        document.querySelector("#chart svg").getAttribute("aria-label")]`);
    expect("a sparse chart", c[0] === "4.7e-07 words a bucket, a column's average", () => `the top says "${c[0]}"`);
    expect("a sparse chart", c[1].includes("No word reaches past bucket 312: the 2,147,483,334 buckets after it, " +
        "more than 99 % of the table, hold none."), () => `says "${c[1]}"`);
}

// Side by side: with no words, an example where the two tables differ (at
// 13, cat, act and tac are 0, 0, 0 by the sum and 8, 7, 0 by the hash of
// 31), with the rows of both level; where the size divides 30, 31 leaves
// 1 and the page says the two agree.
async function both(tab) {
    await resize(tab, 1280, 720);
    await open(tab, url("?hash=both"));
    // Measured once a frame has been drawn, the page's last change laid out.
    await tab.eval("new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))");
    const b = await tab.eval(`(() => {
        const where = (sel) => [...document.querySelectorAll(sel)].filter((e) => e.dataset.count > 0)
            .map((e) => [Number(e.dataset.bucket), [...e.querySelectorAll(".word")].map((w) => w.textContent)]);
        const tops = [document.querySelector("#buckets > li"), document.querySelector("#beside .buckets > li")]
            .map((e) => e.getBoundingClientRect().top);
        return { sum: where("#buckets > li"), h: where("#beside .buckets > li"), tops,
            size: document.getElementById("size").value, same: document.getElementById("same-hashes").hidden };
    })()`);
    expect("?hash=both", same(b.sum, [[0, ["cat", "act", "tac"]]]) && same(b.h, [[0, ["tac"]], [7, ["act"]], [8, ["cat"]]]) &&
        b.size === "13" && b.same, () => JSON.stringify(b));
    expect("?hash=both, rows level", Math.abs(b.tops[0] - b.tops[1]) < 1, () => `the first rows at ${b.tops}`);
    for (const size of ["10", "15", "30"]) {
        await open(tab, link(size, "cat act", "&hash=both"));
        const said = await tab.eval(`[document.getElementById("same-hashes").checkVisibility(), document.getElementById("same-hashes").textContent]`);
        expect(`both at ${size}`, said[0] && said[1].includes(`${size} divides 30, so 31 leaves 1`), () => JSON.stringify(said));
    }
    await open(tab, link("13", "cat act", "&hash=both"));
    const not = await tab.eval(`document.getElementById("same-hashes").checkVisibility()`);
    expect("both at 13", !not, () => "says the hashes agree");
}

// The page as it opens at 1280x720: the first bucket on the first screen,
// the table's column the wide one, a chain on one line while it fits.
async function firstScreen(tab) {
    await resize(tab, 1280, 720);
    await open(tab, url(""));
    const f = await tab.eval(`(() => {
        const row = document.querySelector("#buckets > li").getBoundingClientRect();
        const hello = [...document.querySelectorAll('[data-bucket="2"] .chain > li')].map((l) => l.getBoundingClientRect().top);
        return { bottom: row.bottom, table: document.getElementById("table").getBoundingClientRect().width,
            output: document.getElementById("output").getBoundingClientRect().width, hello };
    })()`);
    expect("the first screen", f.bottom <= 720, () => `the first row ends at ${f.bottom} px`);
    expect("the first screen", f.table > f.output, () => `the table ${f.table} px wide, the output ${f.output}`);
    expect("the first screen", f.hello.length === 3 && f.hello.every((t) => Math.abs(t - f.hello[0]) < 1),
        () => `bucket 2's words at ${f.hello}`);
}

async function dictionaryChart(tab, file) {
    await open(tab, link("10007", ""));
    const runs = await tab.eval("Number(document.documentElement.dataset.runs)");
    await choose(tab, file);
    await tab.settled(runs, 60000);
    // The README: no word of the dictionary sums past 2411; 10006 - 2411 =
    // 7595 buckets, 75.9 % of 10007, hold none.
    const label = await tab.eval(`document.querySelector("#chart svg").getAttribute("aria-label")`);
    expect("the dictionary's chart", label.includes("No word reaches past bucket 2411: the 7,595 buckets after it, 76 % of the table, hold none."),
        () => `says "${label}"`);
}

async function choose(tab, file) {
    const { root: doc } = await tab.send("DOM.getDocument", {});
    const { nodeId } = await tab.send("DOM.querySelector", { nodeId: doc.nodeId, selector: "#file" });
    await tab.send("DOM.setFileInputFiles", { nodeId, files: [file] });
}

// Enter in any field keeps the page, and the file chosen.
async function enter(tab, file) {
    await open(tab, link("13", ""));
    const runs = await tab.eval("Number(document.documentElement.dataset.runs)");
    await choose(tab, file);
    await tab.settled(runs);
    // A form sent would load another page: its submit event, fired as the
    // key is handled, is seen here last, after the page's own handlers.
    await tab.eval(`window.stillHere = true; window.sent = 0;
        window.addEventListener("submit", (e) => { if (!e.defaultPrevented) window.sent++; })`);
    for (const id of ["size", "show-bucket", "file"]) {
        await tab.eval(`document.getElementById(${JSON.stringify(id)}).focus()`);
        await tab.key("Enter", "Enter", 13, "\r");
        await tab.settled(0);
        const state = await tab.eval(`[window.stillHere === true && window.sent === 0, document.getElementById("file").files.length,
            (/\\d+ words? in \\d+ buckets?/.exec(document.getElementById("summary").textContent) || [""])[0]]`);
        expect(`Enter in #${id}`, same(state, [true, 1, "4 words in 13 buckets"]), () => `then ${JSON.stringify(state)}`);
    }
    // A directory cannot be read: the file field is the one in error.
    const runs2 = await tab.eval("Number(document.documentElement.dataset.runs)");
    await choose(tab, path.dirname(file));
    await tab.settled(runs2);
    const tied = await tab.eval(`(() => { const f = document.getElementById("file");
        return [f.getAttribute("aria-invalid"), f.getAttribute("aria-describedby").split(" ").map((i) =>
            document.getElementById(i).textContent).join(" | ")]; })()`);
    expect("a file that cannot be read", tied[0] === "true" && /could not be read/.test(tied[1]),
        () => `the file field is ${JSON.stringify(tied)}`);
}

async function printing(tab) {
    const words = "the cat sat on a mat and ate all of the fish her owner had left there for it today";
    await resize(tab, 1280, 720);
    await open(tab, link("13", words, "&present=1"));
    await tab.send("Emulation.setEmulatedMedia", { media: "print" });
    const p = await tab.eval(`(() => {
        const pre = document.getElementById("stdout");
        const s = getComputedStyle(pre);
        const rows = [...document.querySelectorAll("#buckets > [data-bucket]")].filter((r) => r.getClientRects().length);
        const inks = new Set([...document.querySelectorAll(".chain .word, .chain .sum, .bucket .id, #summary, #stdout")]
            .map((e) => getComputedStyle(e).color));
        return { whole: pre.scrollHeight <= pre.clientHeight + 1, shown: pre.getClientRects().length > 0,
            color: s.color, background: s.backgroundColor, rows: rows.length, inks: [...inks],
            form: document.getElementById("form").checkVisibility() ? 1 : 0 };
    })()`);
    expect("printed", p.whole && p.shown, () => "the output is cut or left out");
    expect("printed", p.color === "rgb(0, 0, 0)" && /rgb\(255, 255, 255\)|rgba\(0, 0, 0, 0\)/.test(p.background),
        () => `the output is ${p.color} on ${p.background}`);
    expect("printed", same(p.inks, ["rgb(0, 0, 0)"]), () => `text in ${JSON.stringify(p.inks)}`);
    expect("printed", p.rows === 13 && p.form === 0, () => `${p.rows} rows, the form ${p.form ? "shown" : "hidden"}`);
    await tab.send("Emulation.setEmulatedMedia", { media: "" });
}

// The file a link saves: made when it is clicked, then handed over.
async function saved(tab, id) {
    return tab.eval(`(async () => {
        const a = document.getElementById(${JSON.stringify(id)});
        const before = a.dataset.saved;
        a.click();
        for (const end = Date.now() + 20000; a.dataset.saved === before && Date.now() < end;)
            await new Promise((r) => setTimeout(r, 25));
        return (await fetch(a.href)).text();
    })()`);
}

// The table saved as text is table.awk's own; as CSV, the turns' words and
// sums by bucket.
async function exported(tab) {
    // A load factor of 1 / 4 is a tie: C's printf gives 0.2; 3 / 20 is below
    // 0.15 as a double: 0.1.
    // At 5 buckets a is 97, bucket 2; b 98, 3; g 103, 3; k 107, 2: buckets 2
    // and 3 tie at 2 words, and 3 got its second first, so table.awk names 3.
    const cases = [["13", "cat act tac Cat hello a,b \"q\"", ""], ["4", "cat", ""], ["20", "a b c", ""],
        ["13", "cat dog act Cat", "&step=3"], ["5", "a b g k", ""]];
    for (const [size, words, more] of cases) {
        await open(tab, link(size, words, more));
        const n = more ? Number(more.slice(6)) : words.split(" ").length;
        const out = nativeOut(size, words.split(" ").slice(0, n).join(" "));
        const text = await saved(tab, "export-text");
        const want = awkTable(out).text;
        expect(`saved as text, ${size} ${words}${more}`, text === want, () => `\n${text}--- table.awk prints ---\n${want}`);
        const csv = await saved(tab, "export-csv");
        const rows = ["bucket,position,word,sum"];
        const chains = [];
        for (const t of turnsOf(out))
            (chains[t.id] = chains[t.id] || []).push(t);
        chains.forEach((c, id) => c && c.forEach((t, i) =>
            rows.push(`${id},${i + 1},${/[",]/.test(t.word) ? '"' + t.word.replace(/"/g, '""') + '"' : t.word},${t.sum}`)));
        const wantCsv = rows.join("\r\n") + "\r\n";
        expect(`saved as CSV, ${size} ${words}${more}`, csv === wantCsv, () => `\n${csv}--- not ---\n${wantCsv}`);
    }
    const by = awkTable(nativeOut("4", "cat")).text;
    expect("table.awk's tie", by.includes("a load factor of 0.2"), () => by);
    const tied = awkTable(nativeOut("5", "a b g k")).text;
    expect("table.awk's tied fullest", tied.includes("finding a word in bucket 3 compares it with up to 2 words"), () => tied);
}

// axe-core, injected, finds nothing in each state the page can be in.
async function axe(browser, file) {
    const states = [
        ["the first page", 1280, 720, url(""), null],
        ["a refused size", 1280, 720, link("0", "cat"), null],
        ["a step", 1280, 720, link("13", "cat act tac", "&step=2"), null],
        ["presenting", 1280, 720, link("13", "cat act tac dog", "&present=1"), null],
        ["300 buckets, a bucket shown", 1280, 720, link("300", "cat act"),
            `document.getElementById("show-bucket").value = "12"; document.querySelector("#lookup-form button").click()`,
            `document.querySelector("#shown [data-bucket]")`],
        ["a bucket not in the table", 1280, 720, link("300", "cat act"),
            `document.getElementById("show-bucket").value = "x"; document.querySelector("#lookup-form button").click()`],
        ["a chart", 1280, 720, link("3000", "cat act zz"), null],
        ["both hashes", 1280, 720, link("13", "cat act tac", "&hash=both"), null],
        ["320 px wide", 320, 640, link("10", "cat act Cat hello"), null],
        ["a file chosen", 1280, 720, link("13", ""), "file"],
        ["an open table, a word deleted", 1280, 720, link("13", "cat act tac", "&table=linear&delete=act"), null],
        ["an open table step by step", 1280, 720, link("13", "cat act tac", "&table=quadratic&step=2"), null],
        ["chains and probing side by side", 1280, 720, link("13", "cat act tac", "&table=chains,linear"), null],
        ["an open table refused", 1280, 720, link("2", "a b", "&table=linear"), null],
        ["a table that grows", 1280, 720, link("", "a b c d e f g h i j", "&table=grow"), null],
    ];
    const tab = await browser.newPage(1280, 720);
    for (const [name, w, h, address, then, shown] of states) {
        await resize(tab, w, h);
        await open(tab, address);
        if (then === "file") {
            const runs = await tab.eval("Number(document.documentElement.dataset.runs)");
            await choose(tab, file);
            await tab.settled(runs);
        } else if (then)
            await tab.eval(then);
        if (shown)
            await tab.until(shown, `axe-core, ${name}`);
        await tab.eval(axeSource + "\n;0");
        const found = await tab.eval(`axe.run(document, { resultTypes: ["violations"] }).then((r) =>
            r.violations.map((v) => v.id + ": " + v.nodes.map((n) => n.target.join(" ")).join(", ")))`, 60000);
        expect(`axe-core, ${name}`, found.length === 0, () => found.join("; "));
    }
}

const resize = (tab, width, height) => tab.send("Emulation.setDeviceMetricsOverride",
    { width, height, deviceScaleFactor: 1, mobile: false });

async function main() {
    const browser = new Browser();
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "simple-hash-class-"));
    const file = path.join(dir, "words.txt");
    fs.writeFileSync(file, "cat act\ntac dog\n");
    const start = Date.now();
    try {
        // What the page saves is read back from its link, not written to disk.
        await browser.send("Browser.setDownloadBehavior", { behavior: "deny" });
        const tab = await browser.newPage(1280, 720);
        await sums(tab);
        await steps(tab);
        await announcements(tab);
        await tree(tab);
        await chart(tab);
        await enter(tab, file);
        await exported(tab);
        await sparseChart(tab);
        await both(tab);
        await firstScreen(tab);
        if (fs.existsSync(kDictionary))
            await dictionaryChart(tab, kDictionary);
        else
            expect("the dictionary", false, () => `${kDictionary} is missing (Debian: apt-get install wamerican)`);
        await present(tab);
        await reflow(tab);
        await printing(tab);
        await resize(tab, 1280, 720);
        await textScales(tab, browser);
        await axe(browser, file);
        for (const e of tab.errors)
            expect("the page", false, () => "threw " + e);
        for (const r of tab.requests.filter((u) => !/^(file|data|blob):/.test(u)))
            expect("the page", false, () => "asked for " + r);
    } finally {
        await browser.close();
        fs.rmSync(dir, { recursive: true, force: true });
    }
    process.stdout.write(`test-class: ${checks - failures} passed, ${failures} failed ` +
        `(${((Date.now() - start) / 1000).toFixed(1)} s)\n`);
    process.exitCode = failures ? 1 : 0;
}

if (process.argv.length !== 4) {
    process.stderr.write("test-class: usage: test-class.js index.html simple-hash\n");
    process.exit(2);
}
[page, native] = process.argv.slice(2);
try {
    axeSource = fs.readFileSync(require.resolve("axe-core/axe.min.js", { paths: [__dirname] }), "utf8");
} catch (e) {
    process.stderr.write("test-class: axe-core is missing: npm ci --prefix tests/web\n");
    process.exit(1);
}
main().catch((e) => {
    process.stderr.write(`test-class: ${e.stack}\n`);
    process.exit(1);
});
