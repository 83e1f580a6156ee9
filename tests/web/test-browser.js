// test-browser.js - the built page in headless chromium, opened from a link
// or typed into as a learner would, against the console program: for every
// input, each number and word the page shows must be what the native
// program's output gives, read by examples/*.awk or a short pipeline.
// While the large inputs run, a probe asks the page a trivial question
// every 50 ms and times the answers.
//
//   node tests/web/test-browser.js build-web/index.html build/simple-hash
"use strict";

const { spawnSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { Browser } = require("./cdp.js");

const root = path.join(__dirname, "..", "..");
const kRunDeadline = 60000;
const kDictionary = "/usr/share/dict/words";
// A loaded two-core machine still answers within this; a frozen page does not.
const kLongestAnswerMs = 2000;
const kFirstWords = 12; // a chain's words drawn before "more" is asked
// A word longer than this many bytes is drawn as its start and its length
// in bytes; an output line longer than the other, as its start and the
// bytes left. A cut never splits a character: it steps back over UTF-8's
// continuation bytes (10xxxxxx).
const kWordBytes = 200;
const kLineBytes = 2000;
const cutAt = (b, at) => {
    let n = at;
    while (n > at - 3 && (b[n] & 0xc0) === 0x80)
        n--;
    return n;
};
// A word as drawn, from its bytes (a latin1 string, a character a byte).
const drawnWord = (w) => {
    const b = Buffer.from(w, "latin1");
    return b.length <= kWordBytes ? b.toString("utf8")
        : b.subarray(0, cutAt(b, kWordBytes)).toString("utf8") + `\u2026 (${b.length.toLocaleString("en")} bytes)`;
};
const drawnLine = (l) => {
    const b = Buffer.from(l);
    const n = cutAt(b, kLineBytes);
    return b.subarray(0, n).toString("utf8") + `\u2026 (${(b.length - n).toLocaleString("en")} more bytes)`;
};

let page, native, native31;
let failures = 0;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "simple-hash-browser-"));
process.on("exit", () => fs.rmSync(scratch, { recursive: true, force: true }));

function fail(name, what) {
    failures++;
    process.stderr.write(`test-browser: ${name}: ${what}\n`);
}

// The scripts and pipelines read the output as bytes, as the C locale
// does: a UTF-8 locale's awk would not match a word of invalid UTF-8.
function spawn(command, args, input) {
    const r = spawnSync(command, args, { input, timeout: kRunDeadline, maxBuffer: 1 << 30,
        env: { ...process.env, LC_ALL: "C" } });
    if (r.error || r.status === null)
        throw new Error(`${command} did not end: ${r.error || r.signal}`);
    return r;
}

const awk = (script, out, encoding = "utf8") => {
    const r = spawn("awk", ["-f", path.join(root, "examples", script)], out);
    if (r.status !== 0)
        throw new Error(`${script} failed: ${r.stderr}`);
    return r.stdout.toString(encoding);
};
const pipeline = (line, out) => spawn("sh", ["-c", line], out).stdout.toString("utf8");

// Everything the page should show for `input`, read from the native
// program's output.
function expected(input, program = native) {
    const run = spawn(program, [], input);
    const out = run.stdout;
    const e = {
        out: out.toString("utf8"),
        errors: run.stderr.toString("utf8").split("\n").filter((l) => l !== ""),
        status: run.status,
    };
    const size = /bucket IDs from zero to (\d+)/.exec(out.toString("latin1"));
    if (!size)
        return e;
    e.size = Number(size[1]) + 1;
    // Each bucket's words in order: table.awk's, but past a million
    // buckets, which it prints one a line, or for chains so long that its
    // joining them takes minutes, read here.
    // e.chains has the words as text, e.bytes as the program's bytes (a
    // latin1 string each), which the page draws from.
    e.chains = new Map();
    e.bytes = new Map();
    if (e.size < 1000000 && out.length < 20000000) {
        const text = awk("table.awk", out, "latin1");
        for (const line of text.split("\n")) {
            const m = /^bucket (\d+):(.*)$/.exec(line);
            if (m && m[2] !== "") {
                const words = m[2].slice(1).split(" ");
                e.bytes.set(Number(m[1]), words);
                e.chains.set(Number(m[1]), words.map((w) => Buffer.from(w, "latin1").toString("utf8")));
            }
        }
    } else {
        for (const [, word, id] of out.toString("latin1").matchAll(
            /sum of ([^ ]*) is \d+\(before modulo\)\nYour word hashed to (\d+)\n/g)) {
            if (!e.chains.has(Number(id))) {
                e.chains.set(Number(id), []);
                e.bytes.set(Number(id), []);
            }
            e.bytes.get(Number(id)).push(word);
            e.chains.get(Number(id)).push(Buffer.from(word, "latin1").toString("utf8"));
        }
    }
    const spread = awk("spread.awk", out);
    const lf = / words in \d+ buckets: a load factor of ([\d.]+)/.exec(spread);
    e.words = Number(/(\d+) words in \d+ buckets/.exec(spread)[1]);
    // Below 0.1, the page gives two figures.
    e.loadFactor = e.words / e.size >= 0.1 || !e.words ? lf[1]
        : pipeline(`awk 'BEGIN { printf "%.2g", ${e.words} / ${e.size} }'`);
    const used = /used (\d+) of \d+ buckets; the fullest holds (\d+)/.exec(spread);
    if (used)
        [e.used, e.fullestCount] = [Number(used[1]), Number(used[2])];
    // Words per bucket, the fullest first and the lower number among equals.
    e.counts = pipeline("grep -ao 'Your word hashed to [0-9]*' | awk '{ print $5 }' | " +
        "sort -n | uniq -c | sort -k1,1nr -k2,2n", out).trim().split("\n").filter((l) => l)
        .map((l) => l.trim().split(/ +/).map(Number));
    e.fullest = e.counts.slice(0, 10).map(([, id]) => id);
    // A lookup compares the word with its chain's words up to its own, as
    // bytes: read as latin1, a character a byte.
    const turn = /sum of ([^ ]*) is \d+\(before modulo\)\nYour word hashed to (\d+)\n/g;
    const turns = [...out.toString("latin1").matchAll(turn)];
    const last = turns[turns.length - 1];
    if (last) {
        e.last = { word: last[1], id: Number(last[2]) };
        e.last.comparisons = turns.filter((m) => Number(m[2]) === e.last.id)
            .findIndex((m) => m[1] === e.last.word) + 1;
    }
    // The chart's columns: at most 500, each the mean of its buckets.
    if (e.size > 20) {
        const cols = Math.min(e.size, 500);
        const sums = new Array(cols).fill(0);
        for (const [count, id] of e.counts)
            sums[Math.floor((id * cols) / e.size)] += count;
        e.columns = sums.map((s, c) =>
            s / (Math.ceil(((c + 1) * e.size) / cols) - Math.ceil((c * e.size) / cols)));
    }
    return e;
}

const kRead = `(() => {
  const wordLook = (l) => { const s = getComputedStyle(l); return [s.fontWeight, s.borderTopWidth, s.backgroundColor].join(" "); };
  // A word's own text, without the sum and the words said only to a screen reader.
  const word = (l) => l.querySelector(".word").textContent;
  const words = (e) => [...e.querySelectorAll(".chain > li")].map(word);
  const ids = (sel) => [...document.querySelectorAll(sel)].map((e) => Number(e.dataset.bucket));
  const rowEls = [...document.querySelectorAll("#buckets > [data-bucket]")];
  return {
    buckets: [...document.querySelectorAll("[data-bucket]:not(#beside [data-bucket])")].map((e) =>
      [Number(e.dataset.bucket), Number(e.dataset.count), words(e), !!e.querySelector("[data-more]")]),
    rows: ids("#buckets > [data-bucket]"),
    // Drawn: a box of some size, and nothing above it hides it.
    hidden: rowEls.filter((e) => {
      const r = e.getBoundingClientRect();
      return !(r.width > 0 && r.height > 0 && e.checkVisibility({ checkOpacity: true, checkVisibilityCSS: true }));
    }).map((e) => Number(e.dataset.bucket)),
    // A marked row looks unlike the others, and its word unlike theirs.
    marks: rowEls.map((e) => { const s = getComputedStyle(e); return s.backgroundColor + " " + s.outlineStyle; }),
    found: [...document.querySelectorAll("#buckets .chain > li.found")].map((l) => [
      Number(l.closest("[data-bucket]").dataset.bucket), word(l), wordLook(l)]),
    plainWords: [...document.querySelectorAll("#buckets .chain > li:not(.found)")].map(wordLook),
    fullest: ids("#fullest [data-bucket]"),
    lookedUp: ids("#buckets .looked-up"),
    columns: [...document.querySelectorAll("#chart rect.column")].map((r) =>
      [Number(r.dataset.column), r.getBBox().height]),
    messages: [...document.querySelectorAll("#messages .message:not(.page-message)")].map((p) => p.textContent),
    pageMessages: [...document.querySelectorAll("#messages .page-message")].map((p) => p.textContent),
    stdout: document.getElementById("stdout").textContent,
    summary: document.getElementById("summary").textContent,
    note: document.getElementById("output-note").textContent,
    link: [document.getElementById("share").href, document.getElementById("share").textContent],
    runMs: Number(document.documentElement.dataset.runMs),
    drawMs: Number(document.documentElement.dataset.drawMs),
    ended: Number(document.documentElement.dataset.ended || 0),
  };
})()`;

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
const count = (n, one) => `${n.toLocaleString("en")} ${one}${n === 1 ? "" : "s"}`;

// Checks what the page shows against the native program given `input`.
async function check(name, tab, input, { rows, runs = 0, program = native, deadline } = {}) {
    await tab.settled(runs, deadline);
    const shown = await tab.eval(kRead);
    const e = expected(input, program);
    if (!same(shown.messages, e.errors))
        fail(name, `messages ${JSON.stringify(shown.messages)}, the program's ${JSON.stringify(e.errors)}`);
    if (/ cut in the middle/.test(shown.note)) {
        const lines = e.out.split("\n");
        if (lines.length <= 400 && !lines.some((l) => Buffer.byteLength(l) > kLineBytes))
            fail(name, `the output of ${lines.length} short lines is shown cut`);
        // The first lines shown are the program's, a long one cut.
        const head = shown.stdout.split("\n").slice(0, 150);
        const bad = head.findIndex((l, i) => l !== lines[i] && l !== drawnLine(lines[i]));
        if (bad !== -1)
            fail(name, `the output's line ${bad + 1} is shown as ${JSON.stringify(head[bad].slice(0, 100))}`);
        // And the last lines, in their order.
        const shownLines = shown.stdout.split("\n");
        const lastShown = shownLines.slice(-150);
        const lastLines = lines.slice(-150);
        const badLast = lastShown.findIndex((l, i) => l !== lastLines[i] && l !== drawnLine(lastLines[i]));
        if (lines.length > 400 && badLast !== -1)
            fail(name, `the output's line ${lines.length - 150 + badLast + 1} of ${lines.length} is shown as ` +
                JSON.stringify(lastShown[badLast].slice(0, 100)));
    } else if (shown.stdout !== e.out)
        fail(name, `output shown differs from the program's:\n${shown.stdout.slice(0, 2000)}\n` +
            `--- against ---\n${e.out.slice(0, 2000)}`);
    if (!shown.note.startsWith(`Exit status ${e.status}.`) && !shown.note.includes(` exit status ${e.status}.`))
        fail(name, `the note "${shown.note}" does not give exit status ${e.status}`);
    if (!e.size) {
        if (shown.buckets.length || / in [\d,]+ buckets?:/.test(shown.summary))
            fail(name, "a table is drawn, but the program gave no size");
        return shown;
    }
    const countOf = new Map(e.counts.map(([n, id]) => [id, n]));
    for (const [id, n, words, more] of shown.buckets) {
        const want = (e.bytes.get(id) || []).map(drawnWord);
        if (n !== want.length)
            fail(name, `bucket ${id} says it holds ${n} words, the program's ${want.length}`);
        if (!same(words, want.slice(0, words.length)) || (words.length < want.length && !more) ||
            (more && words.length !== Math.min(want.length, kFirstWords)))
            fail(name, `bucket ${id} shows ${JSON.stringify(words.slice(0, 20))}` +
                `${more ? " and more" : ""}, the program's ${JSON.stringify(want.slice(0, 20))}`);
    }
    if (rows) {
        const all = Array.from({ length: e.size }, (_, i) => i);
        if (!same(shown.rows, all))
            fail(name, `rows for buckets ${shown.rows.slice(0, 20)}…, not 0 to ${e.size - 1}`);
        if (shown.buckets.length !== e.size)
            fail(name, `${shown.buckets.length} bucket elements for ${e.size} rows`);
        if (shown.hidden.length)
            fail(name, `buckets ${shown.hidden.slice(0, 20)} are not drawn, or drawn with no size`);
    } else {
        if (shown.rows.length)
            fail(name, `${shown.rows.length} bucket rows drawn for ${e.size} buckets`);
        if (!same(shown.fullest, e.fullest))
            fail(name, `fullest buckets ${shown.fullest}, the program's ${e.fullest}`);
    }
    // The summary's figures.
    const head = `${count(e.words, "word")} in ${count(e.size, "bucket")}: ` +
        `a load factor of ${e.loadFactor}`;
    if (!shown.summary.includes(head))
        fail(name, `summary "${shown.summary.slice(0, 120)}" does not say "${head}"`);
    if (e.words) {
        const used = `Used ${e.used.toLocaleString("en")} of ${count(e.size, "bucket")}; ` +
            `the fullest, bucket ${e.fullest[0]}, holds ${count(e.fullestCount, "word")}.`;
        if (!shown.summary.includes(used))
            fail(name, `summary "${shown.summary}" does not say "${used}"`);
        const n = e.last.comparisons;
        const lookup = `A lookup of ${drawnWord(e.last.word)} searches bucket ${e.last.id} ` +
            (n <= 6 ? `and compares it with ${e.bytes.get(e.last.id).slice(0, n).map(drawnWord).join(", then ")}: ` +
                `${count(n, "comparison")}.` : `and finds it at comparison ${n.toLocaleString("en")}.`);
        if (!shown.summary.includes(lookup))
            fail(name, `summary "${shown.summary}" does not say "${lookup}"`);
        if (countOf.get(e.fullest[0]) !== e.fullestCount)
            fail(name, "spread.awk and uniq -c disagree on the fullest bucket");
    }
    if (e.last && rows) {
        const id = e.last.id;
        if (!same(shown.lookedUp, [id]))
            fail(name, `bucket ${shown.lookedUp} marked as looked up, not ${id}`);
        // Drawn unlike every other row, its word unlike the other words.
        if (shown.marks.some((m, i) => i !== id && m === shown.marks[id]))
            fail(name, `bucket ${id}, looked up, is drawn like another: ${shown.marks[id]}`);
        const found = shown.found.map(([b, w]) => [b, w]);
        const at = e.last.comparisons;
        const want = at <= kFirstWords || shown.buckets[id][2].length >= at ? [[id, drawnWord(e.last.word)]] : [];
        if (!same(found, want))
            fail(name, `the word found is marked as ${JSON.stringify(found)}, not ${JSON.stringify(want)}`);
        if (shown.found.length && shown.plainWords.includes(shown.found[0][2]))
            fail(name, `the word found is drawn like the others: ${shown.found[0][2]}`);
    }
    // The chart: a column for every mean above zero, as tall as its mean
    // against the tallest.
    if (e.columns) {
        const most = Math.max(...e.columns);
        const tallest = Math.max(0, ...shown.columns.map(([, h]) => h));
        const want = e.columns.map((m, c) => [c, m]).filter(([, m]) => m > 0);
        const got = shown.columns.map(([c]) => c);
        if (!same(got, want.map(([c]) => c)))
            fail(name, `chart columns drawn ${got.length}, the program's ${want.length}; first differing ` +
                `${got.find((c, i) => c !== (want[i] || [])[0])}`);
        for (const [c, h] of shown.columns) {
            const m = e.columns[c] || 0;
            if (Math.abs(h / tallest - m / most) > 0.01) {
                fail(name, `chart column ${c} is ${(h / tallest).toFixed(3)} of the tallest, the program's ${(m / most).toFixed(3)}`);
                break;
            }
        }
    }
    return shown;
}

const stdinOf = (size, words) => Buffer.from(`${size}\n${words}\n`);
const url = (query) => "file://" + path.resolve(page) + query;

async function fromLinks(tab) {
    const cases = [
        ["cat act Cat hello at 10", "10", "cat act Cat hello", true],
        ["one bucket", "1", "hello A", true],
        ["a load factor at a tie, 1 word in 4 buckets", "4", "cat", true],
        ["UTF-8 words", "7", "été naïve Zoë 日本", true],
        ["an empty size", "", "cat act", false],
        ["nothing at all", "", "", false],
        ["a refused size", "0", "cat", false],
        // 1 / 16 = 0.0625 exactly, a tie: printf's %.2g gives 0.062; 1 / 10
        // is 0.1, never 0.10.
        ["1 word in 16 buckets, a tie at two figures", "16", "a", true],
        ["1 word in 10 buckets", "10", "a", true],
        // é is 2 bytes, each emoji 4: a cut at 200 bytes would split the 50th
        // emoji (bytes 198 to 201), so it keeps 198 bytes of 602.
        ["a word of 150 emoji", "10", "cat \u00e9" + "\u{1F600}".repeat(150), true],
        // Column 0 of the chart holding words: 10007 buckets in 500 columns,
        // column c from bucket ceil(10007 c / 500), so column 0 is buckets 0
        // to 20, 21 of them, and column 4 buckets 81 to 100, 20. \x01 and
        // \x02 sum to 1 and 2, a and b to 97 and 98: means 2 / 21 and 2 / 20.
        ["column 0 of the chart holding words", "10007", "\x01 \x02 a b zz", false],
        ["the largest size", "2147483647", "A zz", false],
        ["a no-break space inside a word", "10", "a\u00a0b c", true],
        ["a word of 300,000 characters", "10", "cat " + "b".repeat(300000) + " dog", true],
        ["676 two-letter words at 101", "101", pairs(), true],
        ["676 two-letter words at 1000", "1000", pairs(), false],
    ];
    for (const [name, size, words, rows] of cases) {
        await tab.open(url("?" + new URLSearchParams({ size, words })));
        const shown = await check(name, tab, stdinOf(size, words), { rows });
        // The page's link to this table opens the same table.
        if (shown.link[1] === "A link to this table") {
            await tab.open(shown.link[0]);
            await check(name + ", from the page's own link", tab, stdinOf(size, words), { rows });
        } else if (words.length < 1000)
            fail(name, `no link to this table: "${shown.link[1]}"`);
    }
    // The hash of 31, chosen by the link: at 13, the sum puts cat, act and
    // tac all in bucket 0, the hash of 31 in 8, 7 and 0.
    await tab.open(url("?hash=31&size=13&words=cat+act+tac"));
    const shown = await check("the hash of 31", tab, stdinOf("13", "cat act tac"), { rows: true, program: native31 });
    const where = shown.buckets.filter(([, n]) => n).map(([id, , w]) => [id, w]);
    if (!same(where, [[0, ["tac"]], [7, ["act"]], [8, ["cat"]]]))
        fail("the hash of 31", `cat, act, tac in ${JSON.stringify(where)}`);
    if (!/hash of 31/.test(shown.summary))
        fail("the hash of 31", `the summary "${shown.summary}" does not say its numbers are the hash of 31's`);
    // Side by side: main.cpp's table as ever, the hash of 31's beside it.
    await tab.open(url("?hash=both&size=13&words=cat+act+tac"));
    const both = await check("side by side", tab, stdinOf("13", "cat act tac"), { rows: true });
    const beside = await tab.eval(`[[...document.querySelectorAll("#beside [data-bucket]")].filter((e) => e.dataset.count > 0)
        .map((e) => [Number(e.dataset.bucket), [...e.querySelectorAll(".chain > li")].map((l) => l.querySelector(".word").textContent)]),
        document.querySelector("#beside .summary").textContent, document.getElementById("beside").hidden]`);
    if (!same(beside[0], [[0, ["tac"]], [7, ["act"]], [8, ["cat"]]]) || !/hash of 31/.test(beside[1]) || beside[2])
        fail("side by side", `the hash of 31 beside puts cat, act, tac in ${JSON.stringify(beside)}`);
    if (!/hash=both/.test(both.link[0]))
        fail("side by side", `the page's link ${both.link[0]} does not keep both`);
    // Words too many for a link say so, and the link keeps the size.
    const many = Array.from({ length: 600 }, (_, i) => "w" + i).join(" ");
    await tab.open(url("?" + new URLSearchParams({ size: "10", words: many })));
    const long = await check("a link too long", tab, stdinOf("10", many), { rows: true });
    if (!/too long|only/.test(long.link[1]) || !/ 2,000$/.test(long.link[1]) || /words=/.test(long.link[0]))
        fail("a link too long", `the link says "${long.link[1]}", goes to ${long.link[0].slice(-60)}`);
}

function pairs() {
    const letters = "abcdefghijklmnopqrstuvwxyz";
    return [...letters].flatMap((a) => [...letters].map((b) => a + b)).join(" ");
}

// Typed key by key, the page answers as it goes; a refused size is shown,
// then a good one draws the table.
async function typed(tab) {
    await tab.open(url("?size=&words="));
    await check("the empty page", tab, stdinOf("", ""), { rows: false });
    await tab.eval("document.getElementById('size').focus()");
    await tab.type("abc");
    await check("typed: a refused size", tab, stdinOf("abc", ""), { rows: false });
    await tab.clear();
    await tab.type("10");
    await tab.tab();
    await tab.type("cat act\nCat hello");
    await check("typed: then a good size and words", tab, stdinOf("10", "cat act\nCat hello"), { rows: true });
    await tab.type(" dog");
    await check("typed: one word more", tab, stdinOf("10", "cat act\nCat hello dog"), { rows: true });
}

// Each question may take ten times what the test allows, so that a page
// that does not answer fails the test, not the call.
const probed = (tab, work) => tab.probed(work, kLongestAnswerMs * 10);

const figures = [];
function answered(name, p, ms) {
    figures.push(`${name}: drawn in ${ms} ms, the page answered within ${p.longest} ms ` +
        `(${p.asked} probes)`);
    if (p.longest > kLongestAnswerMs)
        fail(name, `the page did not answer for ${p.longest} ms`);
}

async function chooseFile(tab, file) {
    const { root: doc } = await tab.send("DOM.getDocument", {});
    const { nodeId } = await tab.send("DOM.querySelector", { nodeId: doc.nodeId, selector: "#file" });
    await tab.send("DOM.setFileInputFiles", { nodeId, files: [file] });
}
const runsSoFar = (tab) => tab.eval("Number(document.documentElement.dataset.runs)");
const setSize = (tab, size) => tab.eval(`(() => { const s = document.getElementById("size");
    s.value = ${JSON.stringify(size)}; s.dispatchEvent(new Event("input")); })()`);

// Run in the page's worker, so that a run of a chosen file is under way for
// as long as the test looks, however fast the machine: the worker stops in
// the debugger right after it has posted how far the run is, the first time
// after the file's first block is read. The worker posts that at most every
// 100 ms of the run, so at that first block it first lets 100 ms of its own
// clock pass: a run too quick to post anything posts once, at its next read.
const kHoldRun = `(() => {
    let held = 0;
    const read = FileReaderSync.prototype.readAsArrayBuffer;
    FileReaderSync.prototype.readAsArrayBuffer = function (...args) {
        const block = read.apply(this, args);
        if (held === 0) {
            held = 1;
            for (const end = performance.now() + 100; performance.now() < end;)
                ;
        }
        return block;
    };
    const post = self.postMessage;
    self.postMessage = function (m, ...rest) {
        post.call(self, m, ...rest);
        if (held === 1 && m.type === "progress") {
            held = 2;
            debugger;
        }
    };
})()`;

// The dictionary, chosen as a file, at 101 buckets and at 10007.
async function dictionary(tab) {
    const words = fs.readFileSync(kDictionary);
    await tab.open(url("?size=101&words="));
    await tab.settled();
    let runs = await runsSoFar(tab);
    let start = Date.now();
    let sawProgress = null;
    const hold = await tab.holdWorker(kHoldRun);
    let p = await probed(tab, async () => {
        const held = hold.paused(kRunDeadline);
        await chooseFile(tab, kDictionary);
        await held;
        // Past 300 ms, the page shows how far the run is, and that the
        // table is the one before; the run, held, cannot end before.
        sawProgress = await tab.until(`!document.getElementById("progress").hidden &&
            document.getElementById("progress-bar").value > 0 &&
            [document.getElementById("progress-text").textContent,
                document.getElementById("layout").classList.contains("stale")]`,
        "the dictionary at 101: the progress of the run held", kRunDeadline);
        await hold.resume();
        await tab.settled(runs, kRunDeadline);
    });
    answered("the dictionary at 101", p, Date.now() - start);
    if (!/^Running main\.cpp: [\d,]+ bytes of [\d,]+ read/.test(sawProgress[0]) || !sawProgress[1])
        fail("the dictionary at 101", `no progress shown, or the old table not marked: ${sawProgress}`);
    const input101 = Buffer.concat([Buffer.from("101\n"), words]);
    await check("the dictionary at 101", tab, input101, { rows: true, runs });
    // A chain's other words, on demand.
    await tab.eval(`document.querySelector('[data-bucket="50"] [data-more]').click()`);
    await tab.until(`!document.querySelector('[data-bucket="50"] [data-more]')`,
        "the dictionary at 101: bucket 50's other words");
    const opened = await tab.eval(`[...document.querySelectorAll('[data-bucket="50"] .chain > li .word')].map((l) => l.textContent)`);
    const want50 = expected(input101).chains.get(50);
    if (!same(opened, want50.slice(0, 1000)))
        fail("the dictionary at 101", `bucket 50 opened shows ${opened.length} words, the program's ${want50.length}`);

    runs = await runsSoFar(tab);
    start = Date.now();
    p = await probed(tab, async () => {
        await setSize(tab, "10007");
        await tab.settled(runs, kRunDeadline);
    });
    answered("the dictionary at 10007", p, Date.now() - start);
    const input = Buffer.concat([Buffer.from("10007\n"), words]);
    await check("the dictionary at 10007", tab, input, { rows: false, runs });
    // The fullest bucket's words are shown on demand, and any bucket asked for.
    await tab.eval(`document.querySelector("#fullest details").open = true;
        document.getElementById("show-bucket").value = "5000";
        document.querySelector("#lookup-form button").click()`);
    await tab.until(`document.querySelector("#shown [data-bucket]")`,
        "the dictionary at 10007: a bucket shown on demand");
    const asked = await tab.eval(`[document.querySelector("#fullest details").open,
        document.querySelector("#shown [data-bucket]")?.dataset.bucket]`);
    if (!same(asked, [true, "5000"]))
        fail("the dictionary at 10007", `bucket 5000 not shown on demand: ${asked}`);
    await check("the dictionary, bucket 5000 shown", tab, input, { rows: false });

    // Nothing of the spread stays once rows are drawn.
    runs = await runsSoFar(tab);
    await setSize(tab, "11");
    await check("rows after the spread", tab, Buffer.concat([Buffer.from("11\n"), words]),
        { rows: true, runs });
}

// A million words, then a new size: neither stalls the page.
async function million(tab) {
    const file = path.join(scratch, "million");
    const words = fs.readFileSync(kDictionary);
    const n = words.toString("latin1").split("\n").length - 1;
    const copies = Math.ceil(1000000 / n);
    fs.writeFileSync(file, Buffer.concat(Array(copies).fill(words)));
    await tab.open(url("?size=10007&words="));
    await tab.settled();
    let runs = await runsSoFar(tab);
    let start = Date.now();
    let p = await probed(tab, async () => {
        await chooseFile(tab, file);
        await tab.settled(runs, kRunDeadline);
    });
    answered(`${(copies * n).toLocaleString("en")} words at 10007`, p, Date.now() - start);
    const input = Buffer.concat([Buffer.from("10007\n"), fs.readFileSync(file)]);
    await check("a million words at 10007", tab, input, { rows: false, runs });
    runs = await runsSoFar(tab);
    start = Date.now();
    // A new size while a run is under way ends it: the run at 101 is held
    // in the worker until the page ends it.
    const hold = await tab.holdWorker(kHoldRun);
    p = await probed(tab, async () => {
        const held = hold.paused(kRunDeadline);
        await setSize(tab, "101");
        await held;
        await setSize(tab, "7");
        await tab.settled(runs, kRunDeadline);
    });
    answered("then at 101, and at 7 while that ran", p, Date.now() - start);
    const shown = await check("a million words at 7", tab,
        Buffer.concat([Buffer.from("7\n"), fs.readFileSync(file)]), { rows: true, runs });
    if (!shown.ended)
        fail("a run ended by a new size", "no run was ended");
}

// A file that cannot be read, a directory, says so.
async function unreadable(tab) {
    await tab.open(url("?size=10&words="));
    await tab.settled();
    const runs = await runsSoFar(tab);
    await chooseFile(tab, scratch);
    await tab.settled(runs);
    const said = await tab.eval(kRead);
    if (!said.pageMessages.some((m) => /could not be read/.test(m)))
        fail("a directory chosen", `no message says it could not be read: ${JSON.stringify(said.pageMessages)}`);
}

// A size from a link that is not digits only is refused with the reason,
// not changed by the box (which drops a newline: 10, newline, 20 would be
// 1020); typed, it goes to the program as it is. The link offered carries
// the size as the program read it.
async function linkSizes(tab) {
    for (const size of ["10\n20", "10.5", "-3"]) {
        const name = `a link's size ${JSON.stringify(size)}`;
        await tab.open(url("?" + new URLSearchParams({ size, words: "cat" })));
        const shown = await check(name, tab, stdinOf("", "cat"), { rows: false });
        if (!shown.pageMessages.some((m) => m.includes(JSON.stringify(size)) && /not digits only/.test(m)))
            fail(name, `no message says why it is refused: ${JSON.stringify(shown.pageMessages)}`);
    }
    const runs = await runsSoFar(tab);
    await setSize(tab, "10.5");
    await check("a size with a fraction, typed", tab, stdinOf("10.5", "cat"), { rows: true, runs });
    // 100,000 zeros then 7: the program reads 7, and so does the link.
    const zeros = "0".repeat(100000) + "7";
    const again = await runsSoFar(tab);
    await setSize(tab, zeros);
    const shown = await check("a size of 100,000 zeros then 7", tab, stdinOf(zeros, "cat"), { rows: true, runs: again });
    const offered = new URL(shown.link[0]);
    if (shown.link[0].length > 2000 + url("").length || offered.searchParams.get("size") !== "7")
        fail("a size of 100,000 zeros then 7", `the link is ${shown.link[0].length} characters, ` +
            `its size ${JSON.stringify((offered.searchParams.get("size") || "").slice(0, 20))}`);
    // Names an object has of its own are no choice of the page's.
    for (const hash of ["toString", "__proto__", "constructor", "hasOwnProperty"]) {
        await tab.open(url(`?hash=${hash}&size=10&words=cat`));
        const s = await check(`?hash=${hash}`, tab, stdinOf("10", "cat"), { rows: true });
        const menu = await tab.eval(`document.getElementById("hash").value`);
        if (!s.summary.startsWith("Bucket numbers by the character sum.") || menu !== "sum")
            fail(`?hash=${hash}`, `the summary "${s.summary.slice(0, 60)}", the menu "${menu}"`);
    }
}

// Words with markup, typed and from a link, are drawn as their letters: no
// element comes of them.
async function markup(tab) {
    const words = "<b>bold</b> &amp; \"q\" <img>";
    const look = `[[...document.querySelectorAll("#buckets .chain .word")].map((w) => w.textContent),
        document.querySelectorAll("#buckets b, #buckets img, #summary b, #summary img").length]`;
    await tab.open(url("?" + new URLSearchParams({ size: "7", words })));
    await check("markup from a link", tab, stdinOf("7", words), { rows: true });
    let [drawn, elements] = await tab.eval(look);
    if (!same([...drawn].sort(), words.split(" ").sort()) || elements)
        fail("markup from a link", `words drawn ${JSON.stringify(drawn)}, ${elements} elements made of them`);
    await tab.open(url("?size=7&words="));
    await tab.settled();
    await tab.eval("document.getElementById('words').focus()");
    await tab.type(words);
    await check("markup typed", tab, stdinOf("7", words), { rows: true });
    [drawn, elements] = await tab.eval(look);
    if (!same([...drawn].sort(), words.split(" ").sort()) || elements)
        fail("markup typed", `words drawn ${JSON.stringify(drawn)}, ${elements} elements made of them`);
}

// Words are compared as the program's bytes: fe and ff both decode to
// U+FFFD, but at size 1 the lookup of ff compares it with fe, then itself.
async function bytes(tab) {
    const file = path.join(scratch, "fe-ff");
    fs.writeFileSync(file, Buffer.from([0xfe, 0x20, 0xff, 0x0a]));
    await tab.open(url("?size=1&words="));
    await tab.settled();
    const runs = await runsSoFar(tab);
    await chooseFile(tab, file);
    const shown = await check("the bytes fe and ff", tab, Buffer.concat([Buffer.from("1\n"),
        fs.readFileSync(file)]), { rows: true, runs });
    if (!/and compares it with \ufffd, then \ufffd: 2 comparisons\./.test(shown.summary))
        fail("the bytes fe and ff", `the summary says "${shown.summary}"`);
}

// 256 buckets of long words, and of random bytes: the rows drawn never
// hold the page.
async function longRows(tab) {
    const random = path.join(scratch, "random");
    let seed = 12345;
    const noise = Buffer.alloc(300000, 0).map(() => (seed = (Math.imul(seed, 1664525) + 1013904223) >>> 0) >>> 24);
    fs.writeFileSync(random, noise);
    const long = path.join(scratch, "long");
    const letters = [];
    for (let i = 0; i < 20000; i++)
        letters.push(String.fromCharCode(97 + (i % 26)).repeat(150 + (i * 7919) % 251));
    fs.writeFileSync(long, letters.join("\n") + "\n");
    for (const [name, file, size] of [["300 kB of random bytes at 256", random, "256"],
        ["20,000 words of 150 to 400 letters at 256", long, "256"], ["300 kB of random bytes at 101", random, "101"]]) {
        await tab.open(url(`?size=${size}&words=`));
        await tab.settled();
        const runs = await runsSoFar(tab);
        const start = Date.now();
        const p = await probed(tab, async () => {
            await chooseFile(tab, file);
            await tab.settled(runs, kRunDeadline);
        });
        answered(name, p, Date.now() - start);
        await check(name, tab, Buffer.concat([Buffer.from(size + "\n"), fs.readFileSync(file)]), { rows: true, runs });
    }
}

async function main() {
    const browser = new Browser();
    const timed = async (name, f) => {
        const t = Date.now();
        await f();
        process.stdout.write(`test-browser: ${name} took ${Date.now() - t} ms\n`);
    };
    try {
        const tab = await browser.newPage();
        await tab.followWorkers();
        await timed("links", () => fromLinks(tab));
        await timed("typing", () => typed(tab));
        await timed("a link's size", () => linkSizes(tab));
        await timed("markup", () => markup(tab));
        await timed("bytes", () => bytes(tab));
        await timed("long rows", () => longRows(tab));
        if (fs.existsSync(kDictionary)) {
            await timed("the dictionary", () => dictionary(tab));
            await timed("a million words", () => million(tab));
        } else
            fail("the dictionary", `${kDictionary} is missing (Debian: apt-get install wamerican)`);
        await timed("a directory", () => unreadable(tab));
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
    for (const f of figures)
        process.stdout.write(`test-browser: ${f}\n`);
    process.stdout.write(`test-browser: ${failures ? failures + " failures" : "all passed"}\n`);
    process.exitCode = failures ? 1 : 0;
}

if (process.argv.length !== 4) {
    process.stderr.write("test-browser: usage: test-browser.js index.html simple-hash\n");
    process.exit(2);
}
[page, native] = process.argv.slice(2);
// The hash of 31 natively, from the very copy the page was built from.
native31 = path.join(scratch, "hash31");
const built = spawn("c++", ["-std=c++17", "-O2", "-o", native31,
    path.join(path.dirname(page), "web", "hash31.cpp")]);
if (built.status !== 0) {
    process.stderr.write(`test-browser: the native hash of 31 did not build: ${built.stderr}\n`);
    process.exit(1);
}
main().catch((e) => {
    process.stderr.write(`test-browser: ${e.stack}\n`);
    process.exit(1);
});
