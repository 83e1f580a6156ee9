// export.js - the table saved as text, as examples/table.awk prints it, or
// as CSV: written by the worker from the words it read, the only reader of
// the program's output, and handed over as the program's own bytes.

// Past a million buckets the text form, a line a bucket, is too long to save.
const kTextUpTo = 1000000;

function drawExport(table) {
    $("export").hidden = !table.size;
    $("export-links").hidden = !table.complete;
    $("export-none").hidden = !!table.complete;
    $("export-text-part").hidden = table.size > kTextUpTo;
}

for (const [id, form, type] of [["export-text", "text", "text/plain"],
    ["export-csv", "csv", "text/csv"]]) {
    // Written when asked for, then handed over by a second click of the
    // same link.
    $(id).addEventListener("click", (e) => {
        const a = e.currentTarget;
        if (a.dataset.ready === "1") {
            a.dataset.ready = "";
            return;
        }
        e.preventDefault();
        if (!lastTable || !lastTable.complete)
            return;
        mainRunner.askSaved(form, mainProgram() === "sum" ? "sum" : "h", type + ";charset=utf-8", (blob) => {
            if (!blob)
                return;
            if (a.href.startsWith("blob:"))
                URL.revokeObjectURL(a.href);
            a.href = URL.createObjectURL(blob);
            a.dataset.ready = "1";
            a.dataset.saved = Number(a.dataset.saved || 0) + 1;
            a.click();
        });
    });
}
