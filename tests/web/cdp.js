// cdp.js - Debian's chromium, headless, driven through the DevTools
// protocol on a pipe (descriptors 3 and 4), for the page's tests and its
// screenshot. Every call has a deadline, so a browser that stops answering
// fails the run instead of hanging it.
"use strict";

const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

const kCallDeadline = 30000;

class Browser {
    constructor() {
        this.profile = fs.mkdtempSync(path.join(os.tmpdir(), "simple-hash-chromium-"));
        const flags = ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--remote-debugging-pipe", `--user-data-dir=${this.profile}`,
            "--hide-scrollbars", "--font-render-hinting=none", "about:blank"];
        // Chromium refuses to start its sandbox as root.
        if (process.getuid && process.getuid() === 0)
            flags.unshift("--no-sandbox");
        this.child = spawn(process.env.CHROMIUM || "chromium", flags,
            { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
        this.stderr = "";
        this.child.stderr.on("data", (d) => { this.stderr = (this.stderr + d).slice(-4000); });
        this.next = 1;
        this.calls = new Map();
        this.listeners = [];
        this.exited = new Promise((resolve) => this.child.on("exit", resolve));
        this.child.on("exit", () => {
            for (const { reject } of this.calls.values())
                reject(new Error("chromium ended: " + this.stderr.trim()));
            this.calls.clear();
        });
        let pending = Buffer.alloc(0);
        this.child.stdio[4].on("data", (chunk) => {
            pending = Buffer.concat([pending, chunk]);
            let end;
            while ((end = pending.indexOf(0)) !== -1) {
                this.receive(JSON.parse(pending.subarray(0, end).toString("utf8")));
                pending = pending.subarray(end + 1);
            }
        });
    }

    receive(message) {
        if (message.id !== undefined) {
            const call = this.calls.get(message.id);
            if (!call)
                return;
            this.calls.delete(message.id);
            clearTimeout(call.timer);
            if (message.error)
                call.reject(new Error(`${call.method}: ${message.error.message}`));
            else
                call.resolve(message.result);
            return;
        }
        for (const l of this.listeners)
            l(message);
    }

    send(method, params = {}, sessionId = undefined, deadline = kCallDeadline) {
        const id = this.next++;
        const message = { id, method, params };
        if (sessionId)
            message.sessionId = sessionId;
        return new Promise((resolve, reject) => {
            const timer = setTimeout(() => {
                this.calls.delete(id);
                reject(new Error(`${method}: no answer within ${deadline} ms`));
            }, deadline);
            this.calls.set(id, { resolve, reject, timer, method });
            this.child.stdio[3].write(JSON.stringify(message) + "\0");
        });
    }

    // The next event of this name in this session.
    event(method, sessionId, deadline = kCallDeadline) {
        return new Promise((resolve, reject) => {
            const timer = setTimeout(() => {
                this.listeners = this.listeners.filter((l) => l !== listen);
                reject(new Error(`${method}: not seen within ${deadline} ms`));
            }, deadline);
            const listen = (m) => {
                if (m.method !== method || m.sessionId !== sessionId)
                    return;
                clearTimeout(timer);
                this.listeners = this.listeners.filter((l) => l !== listen);
                resolve(m.params);
            };
            this.listeners.push(listen);
        });
    }

    async newPage(width = 1280, height = 900) {
        const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
        const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
        const page = new Page(this, sessionId);
        await page.send("Page.enable");
        await page.send("Runtime.enable");
        await page.send("Emulation.setDeviceMetricsOverride",
            { width, height, deviceScaleFactor: 1, mobile: false });
        await page.send("Network.enable");
        page.errors = [];
        page.requests = [];
        this.listeners.push((m) => {
            if (m.sessionId !== sessionId)
                return;
            if (m.method === "Runtime.exceptionThrown")
                page.errors.push(m.params.exceptionDetails.exception?.description ||
                    m.params.exceptionDetails.text);
            if (m.method === "Network.requestWillBeSent")
                page.requests.push(m.params.request.url);
        });
        return page;
    }

    async close() {
        const timer = setTimeout(() => this.child.kill("SIGKILL"), 5000);
        this.send("Browser.close").catch(() => {});
        await this.exited;
        clearTimeout(timer);
        fs.rmSync(this.profile, { recursive: true, force: true });
    }
}

class Page {
    constructor(browser, sessionId) {
        this.browser = browser;
        this.sessionId = sessionId;
        this.workers = []; // the sessions of the page's workers, the newest last
    }

    send(method, params, deadline) {
        return this.browser.send(method, params, this.sessionId, deadline);
    }

    async open(url) {
        const loaded = this.browser.event("Page.loadEventFired", this.sessionId);
        await this.send("Page.navigate", { url });
        await loaded;
    }

    // The value of a JavaScript expression in the page, awaited.
    async eval(expression, deadline) {
        const r = await this.send("Runtime.evaluate",
            { expression, awaitPromise: true, returnByValue: true }, deadline);
        if (r.exceptionDetails)
            throw new Error("in the page: " + (r.exceptionDetails.exception?.description ||
                r.exceptionDetails.text));
        return r.result.value;
    }

    // Waits until a JavaScript expression in the page is true, and gives its
    // value; `what` names the wait if the deadline comes first.
    async until(expression, what, deadline = kCallDeadline) {
        const end = Date.now() + deadline;
        for (;;) {
            const value = await this.eval(expression);
            if (value)
                return value;
            if (Date.now() > end)
                throw new Error(`${what}: not seen within ${deadline} ms`);
            await new Promise((r) => setTimeout(r, 20));
        }
    }

    // Waits until the page has drawn the program's answer to its input, and
    // has drawn more than `runs` answers since it was opened.
    async settled(runs = 0, deadline = kCallDeadline) {
        await this.until(`document.documentElement.dataset.state === "idle" &&
            Number(document.documentElement.dataset.runs) > ${runs}`,
        "the page settled", deadline);
    }

    // Follows the page's dedicated workers from now on: chromium attaches
    // each as it starts, in the order they start, and detaches it when it ends.
    async followWorkers() {
        this.browser.listeners.push((m) => {
            if (m.sessionId !== this.sessionId)
                return;
            if (m.method === "Target.attachedToTarget" && m.params.targetInfo.type === "worker")
                this.workers.push(m.params.sessionId);
            else if (m.method === "Target.detachedFromTarget")
                this.workers = this.workers.filter((s) => s !== m.params.sessionId);
        });
        await this.send("Target.setAutoAttach",
            { autoAttach: true, waitForDebuggerOnStart: false, flatten: true });
    }

    // Runs `hook`, a script, in the page's newest worker, with its debugger
    // on: each `debugger` statement the hook reaches stops the worker there,
    // and nothing it does goes on, until the test resumes it. So a run can be
    // held still while the test looks at the page, however fast the machine.
    // paused() must be called before what makes the worker stop.
    async holdWorker(hook) {
        const sessionId = this.workers[this.workers.length - 1];
        if (!sessionId)
            throw new Error("the page has no worker to hold");
        const send = (method, params) => this.browser.send(method, params, sessionId);
        await send("Debugger.enable");
        const r = await send("Runtime.evaluate", { expression: hook });
        if (r.exceptionDetails)
            throw new Error("in the worker: " + (r.exceptionDetails.exception?.description ||
                r.exceptionDetails.text));
        return {
            paused: (deadline) => this.browser.event("Debugger.paused", sessionId, deadline),
            resume: () => send("Debugger.resume"),
        };
    }

    // Holds the page's timers of these delays, in ms, until the test fires
    // them, so that when the page has waited that long is the test's to
    // say, not the machine's speed; every other timer keeps the clock. A
    // held timer the page clears is dropped, as it would be. Gives held(),
    // how many are set and not cleared; fire(), which runs them in the order
    // they were set and gives how many ran; and free(), the clock back for
    // timers set from then on. The hold ends with the page: a new one opened
    // has the clock.
    async holdTimers(...delays) {
        await this.eval(`(() => {
            const set = window.setTimeout, clear = window.clearTimeout;
            const held = new Map();
            let last = 0;
            // Ids below zero: the browser's own are above it.
            window.setTimeout = function (f, ms, ...args) {
                if (!${JSON.stringify(delays.map(Number))}.includes(Number(ms)))
                    return set.call(window, f, ms, ...args);
                held.set(--last, () => f(...args));
                return last;
            };
            window.clearTimeout = function (id) {
                held.delete(id);
                clear.call(window, id);
            };
            window.heldTimers = {
                held: () => held.size,
                fire: () => {
                    const due = [...held.values()];
                    held.clear();
                    due.forEach((f) => f());
                    return due.length;
                },
                free: () => {
                    window.setTimeout = set;
                    window.clearTimeout = clear;
                },
            };
        })()`);
        return {
            held: () => this.eval("window.heldTimers.held()"),
            fire: () => this.eval("window.heldTimers.fire()"),
            free: () => this.eval("window.heldTimers.free()"),
        };
    }

    async key(key, code, keyCode, text, modifiers = 0) {
        const base = { key, code, windowsVirtualKeyCode: keyCode, modifiers };
        await this.send("Input.dispatchKeyEvent",
            { type: text ? "keyDown" : "rawKeyDown", text, ...base });
        await this.send("Input.dispatchKeyEvent", { type: "keyUp", ...base });
    }

    // Types text into the focused element a key at a time, as a person does.
    async type(text) {
        for (const ch of text) {
            if (ch === "\n")
                await this.key("Enter", "Enter", 13, "\r");
            else
                await this.send("Input.dispatchKeyEvent", { type: "keyDown", text: ch, key: ch });
            if (ch !== "\n")
                await this.send("Input.dispatchKeyEvent", { type: "keyUp", key: ch });
        }
    }

    async tab() {
        await this.key("Tab", "Tab", 9, undefined);
    }

    // Empties the focused field as a person does: select all, then Backspace.
    async clear() {
        await this.key("a", "KeyA", 65, undefined, 2);
        await this.key("Backspace", "Backspace", 8, undefined);
    }

    // Asks the page a trivial question every 50 ms while `work` runs, each
    // within `deadline`; gives the longest wait for an answer, and how many
    // were asked.
    async probed(work, deadline) {
        let running = true;
        let longest = 0;
        let asked = 0;
        const probe = (async () => {
            while (running) {
                const t = Date.now();
                await this.eval("1", deadline);
                longest = Math.max(longest, Date.now() - t);
                asked++;
                await new Promise((r) => setTimeout(r, 50));
            }
        })();
        try {
            await work();
        } finally {
            running = false;
            await probe;
        }
        return { longest, asked };
    }
}

module.exports = { Browser };
