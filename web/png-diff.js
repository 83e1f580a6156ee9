// png-diff.js - whether two PNG pictures show the same thing: the same size,
// and at most a few pixels that differ by more than a little. Text drawn by
// another build of chromium or FreeType differs in its anti-aliasing, and a
// PNG encoder may pack the same pixels in other bytes; a moved or changed
// part of the page differs in thousands of pixels.
//
//   node web/png-diff.js pictures/web.png build-web/web.png
"use strict";

const fs = require("fs");
const zlib = require("zlib");

// Pixels whose channels all lie within this of each other are the same.
const kTolerance = 48;
// The share of pixels that may differ: a text caret, a little
// anti-aliasing. Two letters of a word swapped in the picture (god, gdo)
// are 0.04 %.
const kShare = 0.0001;

// Decodes an 8-bit, non-interlaced greyscale, RGB or RGBA PNG, as chromium
// writes them, into rows of bytes.
function decode(file) {
    const png = fs.readFileSync(file);
    if (png.subarray(0, 8).toString("latin1") !== "\x89PNG\r\n\x1a\n")
        throw new Error(`${file}: not a PNG picture`);
    let width, height, depth, colour, interlace;
    const data = [];
    for (let at = 8; at < png.length;) {
        const length = png.readUInt32BE(at);
        const type = png.subarray(at + 4, at + 8).toString("latin1");
        const body = png.subarray(at + 8, at + 8 + length);
        if (type === "IHDR") {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            [depth, colour] = [body[8], body[9]];
            interlace = body[12];
        } else if (type === "IDAT") {
            data.push(body);
        }
        at += 12 + length;
    }
    const channels = { 0: 1, 2: 3, 6: 4 }[colour];
    if (depth !== 8 || !channels || interlace !== 0)
        throw new Error(`${file}: only 8-bit greyscale, RGB or RGBA PNGs without interlacing`);
    const raw = zlib.inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const pixels = Buffer.alloc(height * stride);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        const row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const out = pixels.subarray(y * stride, (y + 1) * stride);
        const up = y ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
        for (let i = 0; i < stride; i++) {
            const a = i >= channels ? out[i - channels] : 0;
            const b = up[i];
            const c = i >= channels ? up[i - channels] : 0;
            let v = row[i];
            if (filter === 1) v += a;
            else if (filter === 2) v += b;
            else if (filter === 3) v += (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c;
                const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            } else if (filter !== 0)
                throw new Error(`${file}: row ${y} has an unknown filter ${filter}`);
            out[i] = v & 255;
        }
    }
    return { width, height, channels, pixels };
}

// The pixel at i as RGB.
function rgb(p, i) {
    const at = i * p.channels;
    return p.channels === 1 ? [p.pixels[at], p.pixels[at], p.pixels[at]] :
        [p.pixels[at], p.pixels[at + 1], p.pixels[at + 2]];
}

if (process.argv.length !== 4) {
    process.stderr.write("png-diff: usage: png-diff.js one.png other.png\n");
    process.exit(2);
}
try {
    const [a, b] = process.argv.slice(2).map(decode);
    if (a.width !== b.width || a.height !== b.height) {
        process.stderr.write(`png-diff: ${a.width}x${a.height} against ${b.width}x${b.height}\n`);
        process.exit(1);
    }
    let differ = 0;
    for (let i = 0; i < a.width * a.height; i++) {
        const [p, q] = [rgb(a, i), rgb(b, i)];
        if (p.some((v, k) => Math.abs(v - q[k]) > kTolerance))
            differ++;
    }
    const share = differ / (a.width * a.height);
    process.stdout.write(`png-diff: ${differ} of ${a.width * a.height} pixels differ\n`);
    process.exit(share > kShare ? 1 : 0);
} catch (e) {
    process.stderr.write(`png-diff: ${e.message}\n`);
    process.exit(2);
}
