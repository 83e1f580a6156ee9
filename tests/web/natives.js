// natives.js - the native programs that the open and growing tables'
// tests compare the page with: every run bounded by a deadline, and the
// hash programs by the page's names, the hash of 31 and mix31 compiled
// from the very copies that the page's build wrote.
"use strict";

const { spawnSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

// A dictionary-sized run of open.cpp or grow.cpp takes a second or two;
// this is what a loaded machine may need, not what a run should take.
const kRunDeadline = 120000;

function spawn(command, args, input) {
    const r = spawnSync(command, args, { input, timeout: kRunDeadline, maxBuffer: 1 << 30 });
    if (r.error || r.status === null)
        throw new Error(`${command} did not end: ${r.error || r.signal}`);
    return r;
}

// program: the native main.cpp; pageWeb: the directory of the page's build
// that holds hash31.cpp and mix31.cpp.
function hashPrograms(program, pageWeb) {
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "simple-hash-natives-"));
    process.on("exit", () => fs.rmSync(scratch, { recursive: true, force: true }));
    const natives = { sum: program };
    for (const [hash, file] of [["31", "hash31"], ["mix31", "mix31"]]) {
        natives[hash] = path.join(scratch, file);
        const r = spawn("c++", ["-std=c++17", "-O2", "-o", natives[hash], path.join(pageWeb, file + ".cpp")]);
        if (r.status !== 0)
            throw new Error(`${file} did not build: ${r.stderr}`);
    }
    return natives;
}

module.exports = { kRunDeadline, spawn, hashPrograms };
