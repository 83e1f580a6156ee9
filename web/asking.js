// asking.js - what the page's questions need without a page: the kinds of
// table and what each asks, the fields of a challenge's link, an answer
// checked against the program's figure, the score and the line to copy.
// No answer is worked out here: every figure is the program's, as the
// worker read it from its lines (worker.js, the `next` of a run). The page
// includes this file; node's tests load it on its own
// (tests/web/test-figures.js).

// A table kind's questions, in the order they are asked of each word. A
// question's figure(next) is the program's answer, as a string of digits,
// or null where the worker could not say (that question is then skipped);
// line(next) is the program's own line that holds it; why(next, size) says
// where the answer comes from, in the program's numbers. `click` names the
// attribute of what a click answers with ([data-bucket], [data-slot]).
// `plain` is what ?ask=1 asks. Another kind of table adds itself to
// kAskTables with its own questions (a slot, the slots it probes), whose
// figures its worker puts in the run's `next` beside the chained table's
// (word, id, sum, comparisons, already, before, bytes, length, trace,
// result); &table=NAME asks them.
const kAskTables = {
    chains: {
        plain: ["bucket", "comparisons"],
        questions: {
            sum: {
                text: (n) => `What is the character sum of ${n.word}?`,
                label: "sum",
                figure: (n) => n.sum,
                line: (n) => n.trace,
                why: (n) => (n.bytes && n.bytes.length === n.length
                    ? `its bytes' codes add up: ${n.bytes.join(" + ")} = ${n.sum}`
                    : `the program's trace line gives ${n.sum}`),
            },
            bucket: {
                text: (n) => `Which bucket will ${n.word} go into?`,
                label: "bucket",
                click: "bucket",
                figure: (n) => String(n.id),
                line: (n) => n.result,
                why: (n, size, which) => (which === "31" ? `the trace line gives h = ${n.sum}, ` +
                    "and h is the bucket already" : `${n.sum} mod ${size} = ${n.id}`),
            },
            comparisons: {
                text: (n) => `Once ${n.word} is in, how many words does a lookup of ${n.word} ` +
                    "compare it with?",
                label: "comparisons",
                figure: (n) => (n.comparisons === null ? null : String(n.comparisons)),
                line: (n) => `a lookup compares ${n.word} with ${[...n.before, n.word].join(", then ")}`,
                why: (n) => (n.already ? `${n.word} is in bucket ${n.id} already, and a lookup stops ` +
                    `at the first, comparison ${n.comparisons}`
                    : n.before.length ? `bucket ${n.id} holds ${n.before.join(", ")} before it, so ` +
                        `the lookup meets it at comparison ${n.comparisons}`
                        : `it is the first word in bucket ${n.id}: one comparison finds it`),
            },
        },
    },
};

// The open tables' questions, the same for the three sequences: the slot
// a word ends in and the slots it probes on the way, as open.cpp traced
// its insertion; once all are in, the lookup's (&find=) and each
// deletion's probes, and the slot it finds or empties. The page puts that
// step in `next.open` ({ op, bucket, probes, end, slot }, open-read.js's),
// the trace said in words in `next.traced`, and the slots a deletion's
// shifting moved in `next.moves`; no slot is asked where the trace names
// none (no free slot, a miss).
const kEnded = {
    in: (o) => `, where it put it: slot ${o.slot}`,
    none: () => ", and found no free slot",
    found: (o) => `, and found it in slot ${o.slot}`,
    free: (o) => `, and slot ${o.slot} was free: not found`,
    endless: () => ", and met no free slot in its sequence: not found",
    tomb: (o) => `, found it in slot ${o.slot}, and left a tombstone there`,
    freed: (o) => `, found it in slot ${o.slot}, and left it free`,
};
function probedWhy(n) {
    const o = n.open;
    return `open.cpp started at its bucket, ${o.bucket}, and probed ` +
        `${o.probes.length === 1 ? "slot" : "slots"} ${o.probes.join(", then ")}` + kEnded[o.end](o) +
        (n.moves && n.moves.length ? "; then " + n.moves.map((m) => `${m.word} moved back from slot ` +
            `${m.from} to slot ${m.slot}`).join(", and ") : "");
}
const kSlotAsked = {
    in: (n) => `Which slot will ${n.word} end in?`,
    found: (n) => `In which slot does a lookup of ${n.word} find it?`,
    tomb: (n) => `Deleting ${n.word}: which slot becomes a tombstone?`,
    freed: (n) => `Deleting ${n.word}: which slot becomes free?`,
};
const kProbesAsked = {
    insert: (n) => `How many slots does putting ${n.word} in probe?`,
    find: (n) => `How many slots does a lookup of ${n.word} probe?`,
    delete: (n) => `How many slots does deleting ${n.word} probe?`,
};
const kOpenAsks = {
    open: true,
    plain: ["slot", "probes"],
    questions: {
        sum: kAskTables.chains.questions.sum,
        slot: {
            text: (n) => kSlotAsked[n.open.end](n),
            label: "slot",
            click: "slot",
            figure: (n) => (n.open && Object.hasOwn(kSlotAsked, n.open.end) ? String(n.open.slot) : null),
            line: (n) => n.traced,
            why: probedWhy,
        },
        probes: {
            text: (n) => kProbesAsked[n.open.op](n),
            label: "probes",
            figure: (n) => (n.open ? String(n.open.probes.length) : null),
            line: (n) => n.traced,
            why: probedWhy,
        },
    },
};
for (const sequence of ["linear", "quadratic", "double"])
    kAskTables[sequence] = kOpenAsks;

// The growing table's question, at each doubling from M to 2M buckets,
// about each word the table held at M: the bucket it goes to at 2M. `n`
// is one of a doubling's words as the worker read them (grow-run.js):
// { word, from: M, to: 2M, before: its bucket at M, after: its bucket at
// 2M, sum: the sum the program printed at 2M, or null by the hash of 31,
// which prints h }. By the character sum, b at M is sum mod M, and sum
// mod 2M leaves the same b or b + M.
const kGrowAsks = {
    grow: true,
    plain: ["moved"],
    questions: {
        moved: {
            text: (n) => `The table doubles from ${n.from} to ${n.to} buckets. ${n.word} was in bucket ` +
                `${n.before}: which bucket does it go to?`,
            label: "bucket",
            figure: (n) => String(n.after),
            line: (n) => `Your word hashed to ${n.after}`,
            why: (n, size, which) => (which === "sum" && n.sum !== null
                ? `a word of bucket ${n.before} at ${n.from} goes to ${n.before} or ${n.before} + ` +
                    `${n.from} at ${n.to}: ${n.sum} mod ${n.to} = ${n.after}`
                : `the program, run at ${n.to} buckets, put it there: its bucket at ${n.to} owes ` +
                    `nothing to its bucket at ${n.from}`),
        },
    },
};

kAskTables.grow = kGrowAsks;

const kFirstAsked = 20;
// The most words a link may ask about: a challenge is a lesson's few
// minutes, and a link should not ask its way through a word list.
const kMostAsked = 90;

// What a link asks: ?ask=1 the table's plain questions; ?ask=sum the sum
// first, then those; or a list such as ask=bucket,comparisons, in the
// table's own order. &first=N words (20 if not said), &hide=sums, &table=.
// null when the link asks nothing the table knows.
function askFields(search, tables = kAskTables) {
    const q = new URLSearchParams(search);
    const table = q.get("table") || "chains";
    const kind = Object.prototype.hasOwnProperty.call(tables, table) ? tables[table] : null;
    const value = q.get("ask");
    if (!kind || value === null || value === "" || value === "0")
        return null;
    const order = Object.keys(kind.questions);
    let asked;
    if (value === "1")
        asked = kind.plain;
    else if (value === "sum")
        asked = ["sum", ...kind.plain];
    else {
        const listed = value.split(",");
        asked = order.filter((k) => listed.includes(k));
    }
    if (!asked.length)
        return null;
    const first = /^\d+$/.test(q.get("first") || "") ? Number(q.get("first")) : kFirstAsked;
    return { table, asked: order.filter((k) => asked.includes(k)),
        first: Math.max(1, Math.min(first, kMostAsked)),
        hideSums: (q.get("hide") || "").split(",").includes("sums") };
}

// The link's fields back, as askFields reads them.
function askLinkFields(fields, tables = kAskTables) {
    const kind = tables[fields.table];
    const plain = kind.plain.join(",");
    const list = fields.asked.join(",");
    const more = [["ask", list === plain ? "1" : list === "sum," + plain ? "sum" : list]];
    if (fields.first !== kFirstAsked)
        more.push(["first", String(fields.first)]);
    if (fields.hideSums)
        more.push(["hide", "sums"]);
    if (fields.table !== "chains")
        more.push(["table", fields.table]);
    return more;
}

// An answer against the program's figure, both as decimal digits: a sum
// may be longer than a double holds exactly, so they are compared as text.
function checkAnswer(given, figure) {
    const text = String(given).trim();
    if (!/^\d+$/.test(text))
        return { valid: false, reason: "An answer is a whole number, such as 7." };
    const strip = (s) => s.replace(/^0+(?=\d)/, "");
    return { valid: true, right: strip(text) === strip(String(figure)), given: strip(text) };
}

// R of N: the questions answered, those right at the first try.
function scoreLine(right, answered) {
    return `${right} of ${answered} right`;
}

// The line to copy at the end: the link, the score, and each answer given
// with the program's where they differ. answers: [{ word, label, given,
// figure, right }], in the order asked.
function copyText(link, right, answered, answers) {
    const each = answers.map((a) => `${a.word} ${a.label} ${a.given}` +
        (a.right ? " right" : ` wrong (the program: ${a.figure})`));
    return `simple-hash challenge ${link} : ${scoreLine(right, answered)}` +
        (each.length ? "; " + each.join(", ") : "");
}

// A word's bytes, as the worker read them from the trace line, for the
// table of codes: each with what it looks like, a printable ASCII byte as
// itself, any other by its number alone.
function codeCells(bytes) {
    return bytes.map((b) => [b > 32 && b < 127 ? String.fromCharCode(b) : `byte ${b}`, b]);
}

if (typeof module === "object" && module.exports)
    module.exports = { kAskTables, kGrowAsks, askFields, askLinkFields, checkAnswer, scoreLine, copyText, codeCells };
