// run.js - one run of simple-hash compiled to WebAssembly: a fresh instance
// of the program, its standard input fed from bytes, its standard output,
// standard error and exit status collected. The page and the node runner
// both run the program through it.
"use strict";

// A byte buffer that doubles as it fills.
function ByteSink() {
    let bytes = new Uint8Array(4096);
    let length = 0;
    this.push = function (b) {
        if (length === bytes.length) {
            const more = new Uint8Array(bytes.length * 2);
            more.set(bytes);
            bytes = more;
        }
        // The runtime hands over bytes as signed chars.
        bytes[length++] = b & 255;
    };
    this.bytes = function () {
        return bytes.subarray(0, length);
    };
}

// createProgram is the factory emscripten wrote (createSimpleHash); input a
// Uint8Array. Resolves to { out, err, status, read }: the two outputs as
// Uint8Arrays, the exit status, and how many bytes of input were read.
// A run that ends in a crash rejects.
function runSimpleHash(createProgram, input) {
    let at = 0;
    let status = null;
    const out = new ByteSink();
    const err = new ByteSink();
    return createProgram({
        // null is the end of input, every time it is asked again.
        stdin: () => (at < input.length ? input[at++] : null),
        stdout: out.push,
        stderr: err.push,
        onExit: (code) => {
            status = code;
        },
        // exit() unwinds to callMain, in node too, where the runtime would
        // otherwise end the whole process.
        quit: (code, exception) => {
            throw exception;
        },
    }).then((program) => {
        program.callMain([]);
        if (status === null)
            throw new Error("the program did not end");
        return { out: out.bytes(), err: err.bytes(), status, read: at };
    });
}

if (typeof module === "object")
    module.exports = { runSimpleHash };
