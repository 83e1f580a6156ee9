// run.js - one run of simple-hash compiled to WebAssembly: a fresh instance
// of the program, its standard input read and its output written in
// blocks. The page, its worker and the node runner all run the program
// through it.
"use strict";

// createProgram is a factory emscripten wrote (createSimpleHash). read(buf)
// fills the start of the Uint8Array buf with input and returns how many
// bytes it gave, 0 at the end of input; write(fd, bytes) takes a block of
// standard output (fd 1) or error (fd 2), a view that is reused after it
// returns; ready(program), if given, is called before main(), and args are
// its command line (examples/open.cpp takes one). Resolves to the exit
// status; a run that ends in a crash rejects.
function runSimpleHash(createProgram, read, write, ready, args = []) {
    let status = null;
    return createProgram({
        onExit: (code) => {
            status = code;
        },
        // exit() unwinds to callMain, in node too, where the runtime would
        // otherwise end the whole process.
        quit: (code, exception) => {
            throw exception;
        },
        // Nothing on the console: the output is write's.
        print: () => {},
        printErr: () => {},
    }).then((program) => {
        // The runtime would call a callback for every byte; its streams
        // take whole blocks once their operations are these.
        const block = (fd) => ({
            read: (stream, buffer, offset, length) =>
                read(buffer.subarray(offset, offset + length)),
            write: (stream, buffer, offset, length) => {
                write(fd, buffer.subarray(offset, offset + length));
                return length;
            },
        });
        for (const fd of [0, 1, 2])
            program.FS.getStream(fd).stream_ops = block(fd);
        if (ready)
            ready(program);
        program.callMain(args);
        if (status === null)
            throw new Error("the program did not end");
        return status;
    });
}

// A byte buffer that doubles as it fills.
function ByteSink() {
    let bytes = new Uint8Array(4096);
    let length = 0;
    this.push = function (block) {
        if (length + block.length > bytes.length) {
            let size = bytes.length * 2;
            while (size < length + block.length)
                size *= 2;
            const more = new Uint8Array(size);
            more.set(bytes.subarray(0, length));
            bytes = more;
        }
        bytes.set(block, length);
        length += block.length;
    };
    this.bytes = function () {
        return bytes.subarray(0, length);
    };
}

// The whole input at once, the whole output collected: resolves to
// { out, err, status, read }, the two outputs as Uint8Arrays and how many
// bytes of input the program read.
function runWithBytes(createProgram, input) {
    let at = 0;
    const sinks = [null, new ByteSink(), new ByteSink()];
    const read = (buf) => {
        const n = Math.min(buf.length, input.length - at);
        buf.set(input.subarray(at, at + n));
        at += n;
        return n;
    };
    return runSimpleHash(createProgram, read, (fd, bytes) => sinks[fd].push(bytes))
        .then((status) => ({ out: sinks[1].bytes(), err: sinks[2].bytes(), status, read: at }));
}

if (typeof module === "object" && module.exports)
    module.exports = { runSimpleHash, runWithBytes };
