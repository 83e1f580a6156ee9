// measure.js - how the built page holds up under large inputs, in headless
// chromium: for each, how long until it is drawn, the longest the page took
// to answer a trivial question asked every 50 ms, its elements, and the
// renderer's memory now and at its peak (VmRSS, VmHWM). Not a test: the
// figures depend on the machine; tests/web/test-browser.js has the limits.
//
//   node tests/web/measure.js build-web/index.html [dictionary|million|word|fifty|typing|runs|
//       random|long|distinct200|distinct608]...
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { Browser } = require("./cdp.js");

const kDictionary = "/usr/share/dict/words";
const kDeadline = 900000;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "simple-hash-measure-"));
process.on("exit", () => fs.rmSync(scratch, { recursive: true, force: true }));
let page;

// The renderers among the browser's descendants, with their memory in MiB.
function renderers(browser) {
    const children = new Map();
    for (const pid of fs.readdirSync("/proc").filter((p) => /^\d+$/.test(p))) {
        try {
            const ppid = /PPid:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, "utf8"))[1];
            children.set(ppid, [...(children.get(ppid) || []), pid]);
        } catch (e) {
            // gone meanwhile
        }
    }
    const found = [];
    const walk = (pid) => {
        for (const c of children.get(pid) || []) {
            try {
                if (/--type=renderer/.test(fs.readFileSync(`/proc/${c}/cmdline`, "utf8"))) {
                    const s = fs.readFileSync(`/proc/${c}/status`, "utf8");
                    found.push(`${Number(/VmRSS:\s+(\d+)/.exec(s)[1]) >> 10}/` +
                        `${Number(/VmHWM:\s+(\d+)/.exec(s)[1]) >> 10}`);
                }
            } catch (e) {
                // gone meanwhile
            }
            walk(c);
        }
    };
    walk(String(browser.child.pid));
    return `renderers (MiB now/peak) ${found.join(" ")}`;
}

async function probed(tab, work) {
    const start = Date.now();
    const { longest, asked } = await tab.probed(work, kDeadline);
    return `drawn in ${Date.now() - start} ms, the longest answer ${longest} ms (${asked} probes)`;
}

const runs = (tab) => tab.eval("Number(document.documentElement.dataset.runs)");
const elements = (tab) => tab.eval("document.getElementsByTagName('*').length");
const setSize = (tab, size) => tab.eval(`(() => { const s = document.getElementById("size");
    s.value = ${JSON.stringify(size)}; s.dispatchEvent(new Event("input")); })()`);
const setWords = (tab, words) => tab.eval(`(() => { const w = document.getElementById("words");
    w.value = ${JSON.stringify(words)}; w.dispatchEvent(new Event("input")); })()`);

async function choose(tab, file) {
    const { root: doc } = await tab.send("DOM.getDocument", {});
    const { nodeId } = await tab.send("DOM.querySelector", { nodeId: doc.nodeId, selector: "#file" });
    await tab.send("DOM.setFileInputFiles", { nodeId, files: [file] });
}

// A fresh browser for each, so that the peaks are its own.
async function fresh(work) {
    const browser = new Browser();
    try {
        const tab = await browser.newPage();
        await work(tab, browser);
    } finally {
        await browser.close();
    }
}

async function fileAt(name, file, size, then) {
    await fresh(async (tab, browser) => {
        await tab.open(`file://${path.resolve(page)}?size=${size}&words=`);
        await tab.settled(0, kDeadline);
        let n = await runs(tab);
        const took = await probed(tab, async () => {
            await choose(tab, file);
            await tab.settled(n, kDeadline);
        });
        const second = await tab.eval("document.documentElement.dataset.secondPassMs");
        console.log(`${name} at ${size}: ${took}, ${await elements(tab)} elements, ` +
            `${await tab.eval("document.documentElement.scrollHeight")} px tall, ` +
            (second ? `a second run of ${second} ms for the lookup, ` : "") + renderers(browser));
        if (then) {
            n = await runs(tab);
            const again = await probed(tab, async () => {
                await setSize(tab, then);
                await tab.settled(n, kDeadline);
            });
            console.log(`  then at ${then}: ${again}, ${await elements(tab)} elements, ${renderers(browser)}`);
        }
    });
}

// The dictionary repeated to about `bytes`.
function repeated(name, bytes) {
    const file = path.join(scratch, name);
    const words = fs.readFileSync(kDictionary);
    fs.writeFileSync(file, Buffer.concat(Array(Math.ceil(bytes / words.length)).fill(words)));
    return file;
}

// Distinct words of 76 letters, about `bytes` of them: a counter written in
// base 26, padded with letters that follow from it.
function distinct(name, bytes) {
    const file = path.join(scratch, name);
    const fd = fs.openSync(file, "w");
    const letters = "abcdefghijklmnopqrstuvwxyz";
    const n = Math.ceil(bytes / 77);
    let chunk = [];
    for (let i = 0; i < n; i++) {
        let w = "";
        for (let x = i, k = 0; k < 6; k++, x = Math.floor(x / 26))
            w += letters[x % 26];
        let pad = "";
        for (let k = 0, x = i * 2654435761 >>> 0; pad.length < 70; k++, x = (Math.imul(x, 1664525) + 1013904223) >>> 0)
            pad += letters[x % 26];
        chunk.push(w + pad);
        if (chunk.length === 100000 || i === n - 1) {
            fs.writeSync(fd, chunk.join("\n") + "\n");
            chunk = [];
        }
    }
    fs.closeSync(fd);
    return file;
}

// 300 kB of bytes from a fixed linear congruential sequence.
function random(name) {
    const file = path.join(scratch, name);
    let seed = 12345;
    fs.writeFileSync(file, Buffer.alloc(300000, 0).map(() =>
        (seed = (Math.imul(seed, 1664525) + 1013904223) >>> 0) >>> 24));
    return file;
}

const measures = {
    async dictionary() {
        for (const size of ["10007", "101"])
            for (let i = 0; i < 3; i++)
                await fileAt("the dictionary", kDictionary, size);
    },
    million: () => fileAt("the dictionary ten times", repeated("million", 10 * fs.statSync(kDictionary).size),
        "10007", "7"),
    fifty: () => fileAt("the dictionary repeated to 50 MB", repeated("fifty", 50000000), "10007"),
    word() {
        const file = path.join(scratch, "word");
        fs.writeFileSync(file, "a".repeat(30000000) + "\n");
        return fileAt("a word of 30,000,000 bytes", file, "10");
    },
    random: async () => {
        await fileAt("300 kB of random bytes", random("random"), "256");
        await fileAt("300 kB of random bytes", random("random"), "101");
    },
    long() {
        const file = path.join(scratch, "long");
        const words = [];
        for (let i = 0; i < 20000; i++)
            words.push(String.fromCharCode(97 + (i % 26)).repeat(150 + (i * 7919) % 251));
        fs.writeFileSync(file, words.join("\n") + "\n");
        return fileAt("20,000 words of 150 to 400 letters", file, "256");
    },
    distinct200: () => fileAt("200 MB of distinct words", distinct("distinct200", 200e6), "10007"),
    distinct608: () => fileAt("608 MB of distinct words", distinct("distinct608", 608e6), "10007"),
    // Keys typed at the end of a box of 40,000 words, at 101 buckets.
    typing: () => fresh(async (tab) => {
        const words = fs.readFileSync(kDictionary, "utf8").split("\n").slice(0, 40000).join(" ");
        await tab.open(`file://${path.resolve(page)}?size=101&words=`);
        await tab.settled(0, kDeadline);
        await setWords(tab, words);
        await tab.settled(0, kDeadline);
        await tab.eval(`(() => { const w = document.getElementById("words"); w.focus();
            w.selectionStart = w.selectionEnd = w.value.length; })()`);
        const waits = [];
        const took = await probed(tab, async () => {
            for (const ch of " zebra quick") {
                const t = Date.now();
                await tab.send("Input.dispatchKeyEvent", { type: "keyDown", text: ch, key: ch });
                await tab.send("Input.dispatchKeyEvent", { type: "keyUp", key: ch });
                waits.push(Date.now() - t);
                await new Promise((r) => setTimeout(r, 150));
            }
            await tab.settled(0, kDeadline);
        });
        console.log(`typing into 40,000 words at 101: a key taken in ${Math.min(...waits)} to ` +
            `${Math.max(...waits)} ms; ${took}`);
    }),
    // 500 runs in a row, 3,000 words at sizes 50 to 249.
    runs: () => fresh(async (tab, browser) => {
        await tab.open(`file://${path.resolve(page)}?size=10&words=`);
        await tab.settled(0, kDeadline);
        await setWords(tab, fs.readFileSync(kDictionary, "utf8").split("\n").slice(0, 3000).join(" "));
        await tab.settled(0, kDeadline);
        for (let i = 1; i <= 500; i++) {
            const n = await runs(tab);
            await setSize(tab, String(50 + (i % 200)));
            await tab.settled(n, kDeadline);
            if (i === 1 || i % 100 === 0)
                console.log(`after ${i} runs: ${renderers(browser)}, ${await elements(tab)} elements`);
        }
    }),
};

const [file, ...which] = process.argv.slice(2);
if (!file || which.some((w) => !(w in measures))) {
    process.stderr.write(`measure: usage: measure.js index.html [${Object.keys(measures).join("|")}]...\n`);
    process.exit(2);
}
page = file;
(async () => {
    for (const w of which.length ? which : Object.keys(measures))
        await measures[w]();
})().catch((e) => {
    process.stderr.write(`measure: ${e.stack}\n`);
    process.exit(1);
});
