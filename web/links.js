// links.js - the page's link to its table, and what a link opens. The
// fields are read and the link written by figures.js's linkFields and
// shareLink; here they meet the page.

let linkError = null; // why a link's size was not taken, until new input

// The link to what is shown: the size as the program read it (a size of
// 100,000 zeros then 7 is 7), the words as the program splits them, on the
// C locale's whitespace only (a no-break space stays inside its word), the
// hash and the step; within kLinkChars, or the size alone, saying why.
function updateLink(table) {
    const link = $("share");
    const words = wordsBox.value.split(kBlanks).filter((w) => w !== "").join(" ");
    const size = table && table.size ? String(table.size) : sizeBox.value;
    // A link that asks starts from the first word.
    const made = shareLink({ size, words, hash: program, step: asking ? null : step, file: chosenFile !== null,
        tables, find: openFind, doomed: openDoomed, deletion: openDeletion,
        more: asking ? askLinkFields(asking) : [] }, kLinkChars);
    link.href = made.href;
    if (made.kind === "file")
        link.textContent = "A link to this size (the word list stays here)";
    else if (made.kind === "size")
        link.textContent = `A link to ${made.href === "?" ? "the page" : "this size"} only: the ` +
            `${made.href === "?" ? "size and " : ""}words would make it ` +
            `${made.length.toLocaleString("en")} characters long, and a link here ` +
            `holds ${kLinkChars.toLocaleString("en")}`;
    else
        link.textContent = "A link to this table";
}

// The link the page was opened with: its size, words, hash, step and
// presentation. With no words, side by side opens on an example where the
// two hashes differ: at 13, cat, act and tac are 0, 0, 0 by the sum and
// 8, 7, 0 by the hash of 31.
function fromLink(search) {
    const fields = linkFields(search);
    program = fields.hash;
    $("hash").value = program;
    fromLinkForClass(fields);
    fromLinkForAsk(search);
    fromLinkForOpen(fields);
    linkError = fields.error;
    if (fields.size !== undefined) {
        sizeBox.value = fields.size;
        wordsBox.value = fields.words;
    } else if (program === "both") {
        sizeBox.value = "13";
        wordsBox.value = "cat act tac";
    } else {
        sizeBox.value = "10";
        wordsBox.value = "cat act Cat hello";
    }
}
