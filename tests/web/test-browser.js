// test-browser.js - the built page in headless chromium, opened from a link
// or typed into as a learner would, against the console program: for every
// input, the buckets drawn must be those examples/table.awk reads from the
// native program's output for the same input, the messages its standard
// error, and the output shown its standard output.
//
//   node tests/web/test-browser.js build-web/index.html build/simple-hash
"use strict";

const { spawnSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const { Browser } = require("./cdp.js");

const root = path.join(__dirname, "..", "..");
const kRunDeadline = 30000;
const kDictionary = "/usr/share/dict/words";

let page, native;
let failures = 0;

function fail(name, what) {
    failures++;
    process.stderr.write(`test-browser: ${name}: ${what}\n`);
}

function runNative(input) {
    const r = spawnSync(native, [], { input, timeout: kRunDeadline, maxBuffer: 1 << 26 });
    if (r.error || r.status === null)
        throw new Error(`${native} did not end: ${r.error || r.signal}`);
    return r;
}

// The table a run fills, as examples/table.awk reads it from the output;
// past a million buckets, which it would print one a line, only those
// used, read here.
function nativeTable(out) {
    const size = /bucket IDs from zero to (\d+)/.exec(out.toString("latin1"));
    if (!size)
        return null;
    if (Number(size[1]) >= 1000000) {
        const chains = new Map();
        for (const [, word, id] of out.toString("utf8").matchAll(
            /sum of ([^ ]*) is \d+\(before modulo\)\nYour word hashed to (\d+)\n/g))
            chains.set(Number(id), [...(chains.get(Number(id)) || []), word]);
        return { size: Number(size[1]) + 1, chains };
    }
    const r = spawnSync("awk", ["-f", path.join(root, "examples/table.awk")],
        { input: out, timeout: kRunDeadline, maxBuffer: 1 << 26 });
    if (r.status !== 0)
        throw new Error("table.awk failed: " + r.stderr);
    const chains = new Map();
    for (const line of r.stdout.toString("utf8").split("\n")) {
        const m = /^bucket (\d+):(.*)$/.exec(line);
        if (m)
            chains.set(Number(m[1]), m[2] === "" ? [] : m[2].slice(1).split(" "));
    }
    return { size: Number(size[1]) + 1, chains };
}

const kRead = `(() => {
  const wordLook = (l) => { const s = getComputedStyle(l); return [s.fontWeight, s.borderTopWidth, s.backgroundColor].join(" "); };
  // A word's own text, without the sum and the words said only to a screen reader.
  const word = (l) => l.querySelector(".word").textContent;
  const words = (e) => [...e.querySelectorAll(".chain > li")].map(word);
  const ids = (sel) => [...document.querySelectorAll(sel)].map((e) => Number(e.dataset.bucket));
  return {
    buckets: [...document.querySelectorAll("[data-bucket]")].map((e) => [Number(e.dataset.bucket), words(e)]),
    rows: ids("#buckets > [data-bucket]"),
    // Drawn: a box of some size, and nothing above it hides it.
    hidden: [...document.querySelectorAll("#buckets > [data-bucket]")].filter((e) => {
      const r = e.getBoundingClientRect();
      return !(r.width > 0 && r.height > 0 && e.checkVisibility({ checkOpacity: true, checkVisibilityCSS: true }));
    }).map((e) => Number(e.dataset.bucket)),
    // A marked row looks unlike the others, and its word unlike theirs.
    marks: [...document.querySelectorAll("#buckets > [data-bucket]")].map((e) => {
      const style = getComputedStyle(e);
      return style.backgroundColor + " " + style.outlineStyle;
    }),
    found: [...document.querySelectorAll("#buckets .chain > li.found")].map((l) => [
      Number(l.closest("[data-bucket]").dataset.bucket), word(l),
      wordLook(l)]),
    plainWords: [...document.querySelectorAll("#buckets .chain > li:not(.found)")].map(wordLook),
    fullest: ids("#fullest [data-bucket]"),
    lookedUp: ids(".looked-up"),
    messages: [...document.querySelectorAll("#messages .message")].map((p) => p.textContent),
    stdout: document.getElementById("stdout").textContent,
    summary: document.getElementById("summary").textContent,
    note: document.getElementById("output-note").textContent,
    runMs: Number(document.documentElement.dataset.runMs),
    drawMs: Number(document.documentElement.dataset.drawMs),
  };
})()`;

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// Checks what the page shows against the native program given `input`.
async function check(name, tab, input, rowsExpected, runs = 0) {
    await tab.settled(runs);
    const shown = await tab.eval(kRead);
    const run = runNative(input);
    const out = run.stdout.toString("utf8");
    const table = nativeTable(run.stdout);
    const errors = run.stderr.toString("utf8").split("\n").filter((l) => l !== "");
    if (!same(shown.messages, errors))
        fail(name, `messages ${JSON.stringify(shown.messages)}, the program's ${JSON.stringify(errors)}`);
    if (!/ cut in the middle/.test(shown.note) && shown.stdout !== out)
        fail(name, `output shown differs from the program's:\n${shown.stdout}\n--- against ---\n${out}`);
    if (!shown.note.startsWith(`Exit status ${run.status}.`) && !shown.note.includes(` exit status ${run.status}.`))
        fail(name, `the note "${shown.note}" does not give exit status ${run.status}`);
    if (!table) {
        if (shown.buckets.length || / in [\d,]+ buckets?:/.test(shown.summary))
            fail(name, "a table is drawn, but the program gave no size");
        return shown;
    }
    const { size, chains } = table;
    for (const [id, words] of shown.buckets) {
        const want = chains.get(id) || [];
        if (!same(words, want))
            fail(name, `bucket ${id} holds ${JSON.stringify(words)}, the program's ${JSON.stringify(want)}`);
    }
    if (rowsExpected) {
        const all = Array.from({ length: size }, (_, i) => i);
        if (!same(shown.rows, all))
            fail(name, `rows for buckets ${shown.rows.slice(0, 20)}…, not 0 to ${size - 1}`);
    } else {
        if (shown.rows.length)
            fail(name, `${shown.rows.length} bucket rows drawn for ${size} buckets`);
        // The fullest first, the lower number first among equals.
        const order = [...chains.entries()].filter(([, w]) => w.length)
            .sort((a, b) => b[1].length - a[1].length || a[0] - b[0]).slice(0, 10).map(([id]) => id);
        if (!same(shown.fullest, order))
            fail(name, `fullest buckets ${shown.fullest}, the program's ${order}`);
    }
    const last = [...out.matchAll(/Your word hashed to (\d+)/g)].pop();
    const words = [...chains.values()].reduce((n, w) => n + w.length, 0);
    const head = `${words.toLocaleString("en")} word${words === 1 ? "" : "s"} in ` +
        `${size.toLocaleString("en")} bucket${size === 1 ? "" : "s"}`;
    if (!shown.summary.startsWith(head))
        fail(name, `summary "${shown.summary.slice(0, 80)}" does not start "${head}"`);
    if (last && !shown.summary.includes(`searches bucket ${last[1]} `))
        fail(name, `summary "${shown.summary}" does not search bucket ${last[1]}`);
    if (last && rowsExpected && !same(shown.lookedUp, [Number(last[1])]))
        fail(name, `bucket ${shown.lookedUp} marked as looked up, not ${last[1]}`);
    if (rowsExpected && shown.hidden.length)
        fail(name, `buckets ${shown.hidden.slice(0, 20)} are not drawn, or drawn with no size`);
    if (last && rowsExpected) {
        // The looked-up row drawn unlike every other, and the last word in
        // it marked, as the lookup finds it.
        const id = Number(last[1]);
        const lastWord = [...out.matchAll(/sum of ([^ ]*) is \d+\(before modulo\)\n/g)].pop();
        if (shown.marks.some((m, i) => i !== id && m === shown.marks[id]))
            fail(name, `bucket ${id}, looked up, is drawn like another: ${shown.marks[id]}`);
        const plain = shown.marks.find((m, i) => i !== id);
        const found = shown.found.map(([b, w]) => [b, w]);
        const want = lastWord ? [[id, lastWord[1]]] : [];
        if (!same(found, want))
            fail(name, `the word found by the lookup is marked as ${JSON.stringify(found)}, not ${JSON.stringify(want)}`);
        if (shown.found.length && shown.plainWords.includes(shown.found[0][2]))
            fail(name, `the word found is drawn like the others: ${shown.found[0][2]}`);
        if (plain === undefined && size > 1)
            fail(name, "no unmarked row to compare the marked one with");
    }
    return shown;
}

const stdinOf = (size, words) => Buffer.from(`${size}\n${words}\n`);
const url = (query) => "file://" + path.resolve(page) + query;

async function fromLinks(tab) {
    const cases = [
        ["cat act Cat hello at 10", "10", "cat act Cat hello", true],
        ["one bucket", "1", "hello A", true],
        ["UTF-8 words", "7", "été naïve Zoë 日本", true],
        ["an empty size", "", "cat act", false],
        ["nothing at all", "", "", false],
        ["a refused size", "0", "cat", false],
        ["a size with a fraction", "10.5", "cat", true],
        ["the largest size", "2147483647", "A zz", false],
    ];
    for (const [name, size, words, rows] of cases) {
        const query = "?" + new URLSearchParams({ size, words });
        await tab.open(url(query));
        await check(name, tab, stdinOf(size, words), rows);
    }
}

// Typed key by key, the page answers as it goes; a refused size is shown,
// then a good one draws the table.
async function typed(tab) {
    await tab.open(url("?size=&words="));
    await check("the empty page", tab, stdinOf("", ""), false);
    await tab.eval("document.getElementById('size').focus()");
    await tab.type("abc");
    await check("typed: a refused size", tab, stdinOf("abc", ""), false);
    await tab.clear();
    await tab.type("10");
    await tab.tab();
    await tab.type("cat act\nCat hello");
    await check("typed: then a good size and words", tab, stdinOf("10", "cat act\nCat hello"), true);
    await tab.type(" dog");
    await check("typed: one word more", tab, stdinOf("10", "cat act\nCat hello dog"), true);
}

// Pasted: many words at once, in rows and as a spread.
async function many(tab) {
    const letters = "abcdefghijklmnopqrstuvwxyz";
    const pairs = [];
    for (const a of letters)
        for (const b of letters)
            pairs.push(a + b);
    const words = pairs.join(" ");
    for (const size of ["101", "1000"]) {
        await tab.open(url("?size=&words="));
        await tab.eval("document.getElementById('size').focus()");
        await tab.type(size);
        await tab.tab();
        await tab.send("Input.insertText", { text: words });
        await check(`676 pasted words at ${size}`, tab, stdinOf(size, words), size === "101");
    }
}

// The whole dictionary, chosen as a file; returns how long the page took.
async function dictionary(tab) {
    await tab.open(url("?size=10007&words="));
    await tab.settled();
    const { root: doc } = await tab.send("DOM.getDocument", {});
    const { nodeId } = await tab.send("DOM.querySelector", { nodeId: doc.nodeId, selector: "#file" });
    const runs = await tab.eval("Number(document.documentElement.dataset.runs)");
    const start = Date.now();
    await tab.send("DOM.setFileInputFiles", { nodeId, files: [kDictionary] });
    await tab.settled(runs, 60000);
    const took = Date.now() - start;
    const input = Buffer.concat([Buffer.from("10007\n"), fs.readFileSync(kDictionary)]);
    const shown = await check("the dictionary at 10007", tab, input, false, runs);
    // The fullest bucket's words are shown on demand, and any bucket asked for.
    await tab.eval(`document.querySelector("#fullest details").open = true;
        document.getElementById("show-bucket").value = "5000";
        document.querySelector("#lookup-form button").click()`);
    const opened = await tab.eval(`[document.querySelector("#fullest details").open,
        document.querySelector("#shown [data-bucket]")?.dataset.bucket]`);
    if (!same(opened, [true, "5000"]))
        fail("the dictionary at 10007", `bucket 5000 not shown on demand: ${opened}`);
    await check("the dictionary, bucket 5000 shown", tab, input, false);
    return { took, runMs: shown.runMs, drawMs: shown.drawMs };
}

async function main() {
    const browser = new Browser();
    let timing;
    try {
        const tab = await browser.newPage();
        await fromLinks(tab);
        await typed(tab);
        await many(tab);
        if (fs.existsSync(kDictionary))
            timing = await dictionary(tab);
        else
            fail("the dictionary", `${kDictionary} is missing (Debian: apt-get install wamerican)`);
        for (const e of tab.errors)
            fail("the page", "threw " + e);
        // The page itself and the file chosen, nothing else.
        for (const r of tab.requests.filter((u) => !/^(file|data|blob):/.test(u)))
            fail("the page", "asked for " + r);
        if (!tab.requests.some((u) => u.startsWith("file:")))
            fail("the page", "no request seen, not even for the page");
    } finally {
        await browser.close();
    }
    if (timing)
        process.stdout.write(`test-browser: the dictionary drawn in ${timing.took} ms ` +
            `(the program ran in ${timing.runMs} ms, the page drew in ${timing.drawMs} ms)\n`);
    process.stdout.write(`test-browser: ${failures ? failures + " failures" : "all passed"}\n`);
    process.exitCode = failures ? 1 : 0;
}

if (process.argv.length !== 4) {
    process.stderr.write("test-browser: usage: test-browser.js index.html simple-hash\n");
    process.exit(2);
}
[page, native] = process.argv.slice(2);
main().catch((e) => {
    process.stderr.write(`test-browser: ${e.stack}\n`);
    process.exit(1);
});
