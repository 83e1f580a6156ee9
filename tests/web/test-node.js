// test-node.js - simple-hash compiled to WebAssembly and run under node,
// against the console program built natively: for every input below, the
// same standard output, standard error and exit status, byte for byte.
//
//   node tests/web/test-node.js build-web/simple-hash-node build/simple-hash
"use strict";

const { spawnSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

const kRunDeadline = 60000;
const kDictionary = "/usr/share/dict/words";

// name, input, and for a word too big for memory the address space the
// native program is given (KiB), which the WebAssembly build's own limit
// of 128 MiB matches in effect. The dialogue's cases run under node
// already (ctest with SIMPLE_HASH=build-web/simple-hash-node); these are
// what they do not hold: many-byte characters, memory, a long output.
const cases = [
    ["UTF-8", "10\nété naïve 日本\n"],
    ["a word of 17,000,000 bytes", "10\n" + "a".repeat(17000000) + "\n"],
    ["a word too big for memory", "10\ncat\n" + "a".repeat(40000000) + "\ndog\n", 65536],
    // libc++ keeps every digit of the size; the page takes this many.
    ["33,000,000 zeros then 7", "0".repeat(33000000) + "7\ncat\n"],
];
if (fs.existsSync(kDictionary))
    cases.push(["the dictionary at 10007",
        Buffer.concat([Buffer.from("10007\n"), fs.readFileSync(kDictionary)])]);

// Standard input is a file, as the program may stop before reading it all.
const inputFile = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "simple-hash-")), "input");
process.on("exit", () => fs.rmSync(path.dirname(inputFile), { recursive: true, force: true }));

function run(command, input, memoryKiB) {
    fs.writeFileSync(inputFile, input);
    const fd = fs.openSync(inputFile, "r");
    const args = memoryKiB ? ["-c", `ulimit -v ${memoryKiB} && exec "$0"`, command] : [];
    const r = spawnSync(memoryKiB ? "sh" : command, args,
        { stdio: [fd, "pipe", "pipe"], timeout: kRunDeadline, maxBuffer: 1 << 26 });
    fs.closeSync(fd);
    if (r.error || r.status === null)
        throw new Error(`${command} did not end: ${r.error || r.signal}`);
    return r;
}

// The first difference, with a little of what stands around it.
function difference(a, b) {
    let i = 0;
    while (i < a.length && i < b.length && a[i] === b[i])
        i++;
    const show = (x) => JSON.stringify(x.subarray(Math.max(0, i - 20), i + 40).toString("latin1"));
    return `${a.length} bytes against ${b.length}, first differing at byte ${i}: ` +
        `${show(a)} against ${show(b)}`;
}

if (process.argv.length !== 4) {
    process.stderr.write("test-node: usage: test-node.js simple-hash-node simple-hash\n");
    process.exit(2);
}
const [wasm, native] = process.argv.slice(2);
let failures = 0;
for (const [name, input, memoryKiB] of cases) {
    const w = run(wasm, input);
    const n = run(native, input, memoryKiB);
    for (const stream of ["stdout", "stderr"]) {
        if (!w[stream].equals(n[stream])) {
            failures++;
            process.stderr.write(`test-node: ${name}: ${stream}: ${difference(w[stream], n[stream])}\n`);
        }
    }
    if (w.status !== n.status) {
        failures++;
        process.stderr.write(`test-node: ${name}: status ${w.status}, natively ${n.status}\n`);
    }
}
process.stdout.write(`test-node: ${cases.length} inputs, ` +
    `${failures ? failures + " differences" : "all the same"}\n`);
process.exitCode = failures ? 1 : 0;
