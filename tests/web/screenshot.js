// screenshot.js - the picture of the page for the README: the built page
// in headless chromium, typed into as a learner would, saved as a PNG.
// It is drawn with the DejaVu fonts, upright and oblique (Debian:
// fonts-dejavu-core fonts-dejavu-extra), and refuses to draw without them.
// No check compares it: another chromium draws text a little differently.
//
//   node tests/web/screenshot.js build-web/index.html pictures/web.png
"use strict";

const { execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const { Browser } = require("./cdp.js");

// The faces the page asks for, as fontconfig names them.
const kFaces = ["DejaVu Sans:style=Book", "DejaVu Sans:style=Bold", "DejaVu Sans:style=Oblique",
    "DejaVu Sans Mono:style=Book", "DejaVu Sans Mono:style=Bold"];

function missingFaces() {
    return kFaces.filter((face) =>
        execFileSync("fc-list", [face, "family"], { encoding: "utf8", timeout: 30000 }).trim() === "");
}

async function main(page, png) {
    const missing = missingFaces();
    if (missing.length)
        throw new Error(`no font for ${missing.join(", ")}; ` +
            "as root: apt-get install fonts-dejavu-core fonts-dejavu-extra");
    const browser = new Browser();
    try {
        const tab = await browser.newPage(1280, 1200);
        await tab.open("file://" + path.resolve(page) + "?size=&words=");
        await tab.settled();
        await tab.eval("document.getElementById('size').focus()");
        await tab.type("10");
        await tab.tab();
        await tab.type("cat act Cat hello dog god");
        await tab.settled();
        const shot = await tab.send("Page.captureScreenshot", { format: "png" });
        fs.writeFileSync(png, Buffer.from(shot.data, "base64"));
        if (tab.errors.length)
            throw new Error("the page threw: " + tab.errors.join("; "));
    } finally {
        await browser.close();
    }
}

if (process.argv.length !== 4) {
    process.stderr.write("screenshot: usage: screenshot.js index.html picture.png\n");
    process.exit(2);
}
main(process.argv[2], process.argv[3]).catch((e) => {
    process.stderr.write(`screenshot: ${e.message}\n`);
    process.exit(1);
});
