// node-run.js - simple-hash compiled to WebAssembly, run under node as the
// console program: all of standard input is read first, then the program
// runs, then its output is written and its status is the exit status.
//
//   node --no-experimental-fetch tests/web/node-run.js build-web/web/simple-hash.js
"use strict";

const fs = require("fs");
const path = require("path");
const { runWithBytes } = require("../../web/run.js");

if (process.argv.length < 3) {
    process.stderr.write("node-run: usage: node-run.js simple-hash.js\n");
    process.exit(2);
}
const createSimpleHash = require(path.resolve(process.argv[2]));

const input = fs.readFileSync(0);
runWithBytes(createSimpleHash, input).then(
    (run) => {
        fs.writeSync(1, run.out);
        fs.writeSync(2, run.err);
        process.exitCode = run.status;
    },
    (e) => {
        process.stderr.write(`node-run: ${e.message}\n`);
        process.exitCode = 2;
    });
