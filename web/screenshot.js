// screenshot.js - the picture of the page for the README: the built page
// in headless chromium, typed into as a learner would, saved as a PNG.
//
//   node web/screenshot.js build-web/index.html pictures/web.png
"use strict";

const fs = require("fs");
const path = require("path");
const { Browser } = require("./cdp.js");

async function main(page, png) {
    const browser = new Browser();
    try {
        const tab = await browser.newPage(1280, 1000);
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
