// figures.js - what the page and its worker work out without touching the
// page: numbers as C's printf writes them, the table saved as text and CSV,
// the fields of a link and the link offered, the last lines of the output.
// It is part of the script the page and the worker share, and node's tests
// load it on its own (tests/web/test-figures.js).

// x as printf("%.*f", decimals, x) writes it. toFixed rounds the double's
// exact value as printf does, but takes the larger at a tie, where glibc
// takes the even digit: 0.25 is "0.2", 0.0625 at three places "0.062".
// toFixed(100) is the double's exact value: a load factor of words over
// buckets has fewer than 100 binary, so decimal, places.
function printfFixed(x, decimals) {
    if (!Number.isFinite(x) || Math.abs(x) >= 1e21)
        return String(x);
    const exact = Math.abs(x).toFixed(100);
    const point = exact.indexOf(".");
    const kept = exact.slice(0, point) + exact.slice(point + 1, point + 1 + decimals);
    const rest = exact.slice(point + 1 + decimals);
    const half = rest[0] === "5" && /^50*$/.test(rest);
    const up = rest[0] > "5" || (rest[0] === "5" && !half) ||
        (half && Number(kept[kept.length - 1]) % 2 === 1);
    let digits = (BigInt(kept) + (up ? 1n : 0n)).toString().padStart(decimals + 1, "0");
    if (decimals > 0)
        digits = digits.slice(0, digits.length - decimals) + "." + digits.slice(digits.length - decimals);
    return (x < 0 && /[1-9]/.test(digits) ? "-" : "") + digits;
}

// x as printf("%.*g", figures, x): that many significant figures, in the
// fixed form from 0.0001 up, trailing zeros dropped; below, as 4.7e-10.
function printfG(x, figures) {
    if (x === 0)
        return "0";
    // The exponent of the first figure, then again after the rounding,
    // which can carry into a new one (0.0996 to 0.1).
    let e = Math.floor(Math.log10(Math.abs(x)));
    const digitsAt = (ex) => printfFixed(Math.abs(x) / 1, Math.max(0, figures - 1 - ex));
    // log10 can be one off near a power of ten: trust the digits.
    for (const d of [e - 1, e, e + 1]) {
        const s = digitsAt(d).replace(".", "").replace(/^0+/, "");
        if (s.length === figures) {
            e = d;
            break;
        }
    }
    let s = digitsAt(e);
    if (s.replace(".", "").replace(/^0+/, "").length > figures)
        s = digitsAt(++e);
    const sign = x < 0 ? "-" : "";
    if (e >= -4 && e < figures) {
        if (s.includes("."))
            s = s.replace(/0+$/, "").replace(/\.$/, "");
        return sign + s;
    }
    const sig = s.replace(".", "").replace(/^0+/, "").slice(0, figures);
    let mantissa = sig[0] + (figures > 1 ? "." + sig.slice(1) : "");
    mantissa = mantissa.replace(/0+$/, "").replace(/\.$/, "");
    return `${sign}${mantissa}e${e < 0 ? "-" : "+"}${String(Math.abs(e)).padStart(2, "0")}`;
}

// Words per bucket, as the examples' scripts print it ("%.1f"), with two
// figures ("%.2g") below 0.1, where one decimal would say 0.0.
function loadFactor(words, size) {
    const lf = words / size;
    return lf >= 0.1 || words === 0 ? printfFixed(lf, 1) : printfG(lf, 2);
}

// A percentage of a table, never 0 % while some are and never 100 % while
// some are not.
function percentOf(part, whole) {
    const p = Math.round((100 * part) / whole);
    if (p === 0 && part > 0)
        return "less than 1 %";
    if (p === 100 && part < whole)
        return "more than 99 %";
    return `${p} %`;
}

// Bytes as a string of the same length, a character a byte: the worker keeps
// words so, which compares them as the program's bytes, not as what they
// decode to (the bytes fe and ff both decode to U+FFFD).
function binaryOf(bytes) {
    let s = "";
    for (let at = 0; at < bytes.length; at += 8192)
        s += String.fromCharCode.apply(null, bytes.subarray(at, at + 8192));
    return s;
}

function bytesOf(binary) {
    const b = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++)
        b[i] = binary.charCodeAt(i);
    return b;
}

// Where a cut of UTF-8 at `at` bytes keeps every character whole: back to
// the start of the character it would split (at most three bytes back).
function cutAt(bytes, at) {
    if (at >= bytes.length)
        return bytes.length;
    let n = at;
    while (n > 0 && at - n < 3 && (bytes[n] & 0xc0) === 0x80)
        n--;
    return (bytes[n] & 0xc0) === 0x80 ? at : n;
}

const utf8 = new TextDecoder("utf-8");

// A word as the page draws it: whole up to `limit` bytes, longer cut where
// no character is split, with its length in bytes, the program's unit.
function shownWord(binary, limit) {
    if (binary.length <= limit)
        return utf8.decode(bytesOf(binary));
    const bytes = bytesOf(binary.slice(0, limit + 3));
    return utf8.decode(bytes.subarray(0, cutAt(bytes, limit))) +
        `\u2026 (${binary.length.toLocaleString("en")} bytes)`;
}

// An output line as shown: a long one cut where no character is split, with
// what is left of it in bytes.
function shownLine(bytes, limit) {
    if (bytes.length <= limit)
        return utf8.decode(bytes);
    const n = cutAt(bytes, limit);
    return utf8.decode(bytes.subarray(0, n)) +
        `\u2026 (${(bytes.length - n).toLocaleString("en")} more bytes)`;
}

// The last `n` things pushed, oldest first, in a ring.
function Tail(n) {
    const ring = [];
    let next = 0;
    this.push = function (x) {
        if (!n)
            return;
        ring[next] = x;
        next = (next + 1) % n;
    };
    this.items = () => ring.slice(next).concat(ring.slice(0, next));
}

// The table saved as examples/table.awk prints it: every bucket with its
// words in the order they came, the load factor, and the fullest bucket,
// the first to reach the largest count as the words came. chainOf(b) gives
// bucket b's words, as binary strings; so is the text returned, a byte a
// character, since the program's words are bytes.
function tableText(size, chainOf, words, fullest) {
    const lines = [];
    for (let b = 0; b < size; b++) {
        const chain = chainOf(b);
        lines.push(`bucket ${b}:` + (chain ? " " + chain.join(" ") : ""));
    }
    lines.push(`${words} words in ${size} buckets: a load factor of ${printfFixed(words / size, 1)}`);
    if (fullest && fullest.count > 1)
        lines.push(`finding a word in bucket ${fullest.id} compares it with up to ${fullest.count} words`);
    return lines.join("\n") + "\n";
}

const csvField = (s) => (/[",\r\n]/.test(s) ? `"${s.replace(/"/g, '""')}"` : s);

// A row a word, bucket by bucket in the order of the chain: chains is
// [bucket, words, sums] in the order of the buckets.
function tableCsv(chains, sumName) {
    const rows = [`bucket,position,word,${sumName}`];
    for (const [id, words, sums] of chains)
        words.forEach((w, i) => rows.push(`${id},${i + 1},${csvField(w)},${sums[i]}`));
    return rows.join("\r\n") + "\r\n";
}

// The page's own choices of program, by a link's name for them.
const kHashes = ["sum", "31", "mix31", "both"];
// The tables a link may ask for: one, or two side by side.
const kTables = ["chains", "linear", "quadratic", "double", "grow"];

// ?table=, &find=, &delete= and &deletion=, for the open tables: a table
// not among kTables, or the same one twice, leaves today's chains.
function tableFields(q) {
    const asked = (q.get("table") || "chains").split(",");
    // The table that grows stands alone: its size is its own.
    const ok = asked.length <= 2 && asked.every((t) => kTables.includes(t)) &&
        new Set(asked).size === asked.length && (asked.length === 1 || !asked.includes("grow"));
    const blank = /[ \t\n\v\f\r]+/;
    return { tables: ok ? asked : ["chains"],
        find: (q.get("find") || "").split(blank).filter((w) => w !== "")[0] || "",
        doomed: (q.get("delete") || "").split(blank).filter((w) => w !== ""),
        deletion: q.get("deletion") === "shift" ? "shift" : "tombstones" };
}

// What a link asks for. A size that is not digits only is refused, with the
// reason, since a field would quietly change it ("10\n20" becomes 1020).
function linkFields(search) {
    const q = new URLSearchParams(search);
    const f = { hash: "sum", step: null, present: q.get("present") === "1", error: null, ...tableFields(q) };
    if (kHashes.includes(q.get("hash")))
        f.hash = q.get("hash");
    if (/^\d+$/.test(q.get("step") || ""))
        f.step = Number(q.get("step"));
    if (q.has("size") || q.has("words")) {
        f.size = q.get("size") || "";
        f.words = q.get("words") || "";
        if (!/^\d*$/.test(f.size)) {
            f.error = `The link's size, ${JSON.stringify(f.size)}, is not digits only, so it is ` +
                "not taken: a size box cannot hold what it holds.";
            f.size = "";
        }
    }
    return f;
}

// The link the page offers: the size as the program read it, the words and
// the rest while the link stays within `limit` characters; longer, the size
// alone, or the choices alone. `more` holds other fields, [name, value],
// such as what a challenge asks, kept with the words.
function shareLink({ size, words, hash, step, file, tables = ["chains"], find = "", doomed = [],
    deletion = "tombstones", more = [] }, limit) {
    const q = new URLSearchParams();
    if (size !== "")
        q.set("size", size);
    if (hash !== "sum")
        q.set("hash", hash);
    if (tables.join(",") !== "chains")
        q.set("table", tables.join(","));
    if (find !== "")
        q.set("find", find);
    if (doomed.length)
        q.set("delete", doomed.join(" "));
    if (deletion !== "tombstones")
        q.set("deletion", deletion);
    const sizeOnly = "?" + q.toString();
    if (!file)
        q.set("words", words);
    if (step !== null)
        q.set("step", String(step));
    for (const [name, value] of more)
        q.set(name, value);
    const full = "?" + q.toString();
    if (file)
        return { href: sizeOnly.length <= limit ? sizeOnly : "?", kind: "file" };
    if (full.length <= limit)
        return { href: full, kind: "full" };
    return { href: sizeOnly.length <= limit ? sizeOnly : "?", kind: "size", length: full.length };
}

if (typeof module === "object" && module.exports)
    module.exports = { printfFixed, printfG, loadFactor, percentOf, binaryOf, bytesOf, cutAt,
        shownWord, shownLine, Tail, tableText, tableCsv, linkFields, shareLink, kTables };
