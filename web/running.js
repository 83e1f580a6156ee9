// running.js - the programs run in a Web Worker, the page told how far
// they are, a new input ending the run under way; and the page's start.

// What the program reads: the size as typed and Enter, then the words and
// Enter, or the file's bytes, then the end of input.
function runMessage() {
    return {
        type: "run",
        program,
        sizeLine: sizeBox.value + "\n",
        words: chosenFile ? null : encoder.encode(wordsBox.value + "\n"),
        file: chosenFile,
        limits: { ...kLimits, turns: stepLimit(), hold: askHold() },
    };
}

// Enter in a field keeps what was typed and chosen: the form is never sent.
$("form").addEventListener("submit", (e) => {
    e.preventDefault();
});
sizeBox.addEventListener("input", inputChanged);
wordsBox.addEventListener("input", inputChanged);
fileBox.addEventListener("change", inputChanged);

// The programs run in a worker started from the page's own script. A new
// input while one runs ends that worker, run and all; an idle one is kept,
// with the table it read, to answer for a bucket's words.
const workerUrl = URL.createObjectURL(new Blob([window.simpleHashScript],
    { type: "text/javascript" }));
let runSizeLength = 0;

function Runner() {
    this.worker = null;
    this.busy = false;
    this.asked = new Map(); // bucket -> what to do with its words
}
// Starts a run; handle(message) gets what the worker posts.
Runner.prototype.start = function (message, handle) {
    // A bucket asked for may be a second run under way: it ends too.
    if (this.worker && (this.busy || this.asked.size)) {
        this.worker.terminate();
        this.worker = null;
        const root = document.documentElement;
        root.dataset.ended = Number(root.dataset.ended || 0) + 1;
    }
    if (!this.worker)
        this.worker = new Worker(workerUrl);
    this.busy = true;
    this.asked = new Map();
    this.worker.onmessage = (e) => {
        const m = e.data;
        if (m.type === "bucket" || m.type === "saved") {
            const key = m.type === "bucket" ? m.id : "saved " + m.form;
            const then = this.asked.get(key);
            this.asked.delete(key);
            if (then)
                then(m.type === "bucket" ? m : m.blob);
            return;
        }
        if (m.type !== "progress")
            this.busy = false;
        handle(m);
    };
    this.worker.onerror = (e) => {
        e.preventDefault();
        this.busy = false;
        this.worker = null;
        handle({ type: "crash", message: e.message });
    };
    this.worker.postMessage(message);
};
Runner.prototype.ask = function (id, then) {
    if (!this.worker || this.busy)
        return;
    this.asked.set(id, then);
    this.worker.postMessage({ type: "bucket", id });
};
// The table saved, written by the worker from the words it read.
Runner.prototype.askSaved = function (form, sumName, mime, then) {
    if (!this.worker || this.busy)
        return;
    this.asked.set("saved " + form, then);
    this.worker.postMessage({ type: "saved", form, sumName, mime });
};
Runner.prototype.stop = function () {
    if (this.worker && this.busy) {
        this.worker.terminate();
        this.worker = null;
        this.busy = false;
    }
};
const mainRunner = new Runner();
const besideRunner = new Runner();

// Side by side, the main table is main.cpp's and the other the hash of 31's.
const mainProgram = () => (program === "both" ? "sum" : program);

function showProgress(m) {
    const box = $("progress");
    box.hidden = false;
    $("layout").classList.add("stale");
    $("layout").setAttribute("aria-busy", "true");
    const bar = $("progress-bar");
    const what = `Running ${program === "both" ? "main.cpp and the hash of 31" : programs.get(program).name}`;
    if (m) {
        bar.max = m.total;
        bar.value = m.read;
        $("progress-text").textContent = `${what}: ${plural(m.read, "byte", "bytes")} of ` +
            `${m.total.toLocaleString("en")} read, ${plural(m.words, "word", "words")} answered` +
            (m.pass === 2 ? "; now a second time, to find where the last word first is in its " +
                "bucket, past the words kept here. " : ". ") +
            "The table below is the one before.";
    } else
        $("progress-text").textContent = `${what}\u2026 The table below is the one before.`;
}

function hideProgress() {
    $("progress").hidden = true;
    $("layout").classList.remove("stale");
    $("layout").removeAttribute("aria-busy");
}

function run() {
    const mine = ++pending;
    timer = null;
    const root = document.documentElement;
    root.dataset.state = "running";
    updateLink();
    const message = runMessage();
    // The table that grows sets its own size: the output shown is the
    // program's at its first, 8 buckets.
    if (tables[0] === "grow")
        message.sizeLine = "8\n";
    runSizeLength = encoder.encode(message.sizeLine).length;
    const start = performance.now();
    let slow = false;
    let lastProgress = null;
    let left = (program === "both" ? 2 : 1) + (openTables().length ? 1 : 0);
    const slowTimer = setTimeout(() => {
        slow = true;
        showProgress(lastProgress);
    }, kProgressAfterMs);
    const finish = () => {
        if (--left)
            return false;
        clearTimeout(slowTimer);
        hideProgress();
        alignBeside();
        if (timer === null)
            root.dataset.state = "idle";
        return true;
    };
    const stopped = (m) => {
        $("messages").append(el("p", { class: "message" }, "The program stopped: " + m.message));
    };
    mainRunner.start({ ...message, program: mainProgram() }, (m) => {
        if (mine !== pending)
            return;
        if (m.type === "progress") {
            lastProgress = m;
            if (slow)
                showProgress(m);
        } else if (m.type === "done") {
            const ran = performance.now();
            m.result.run = mine; // which run's, for the open table's questions
            draw(m.result, () => {
                const drawn = performance.now();
                if (finish()) {
                    root.dataset.runs = Number(root.dataset.runs || 0) + 1;
                    root.dataset.runMs = Math.round(ran - start);
                    root.dataset.drawMs = Math.round(drawn - ran);
                }
                // A lookup past the words the worker keeps reads a second run.
                const second = m.result.secondPassMs;
                root.dataset.secondPassMs = second === undefined ? "" : Math.round(second);
                $("timing").textContent = `The program ran in ${Math.round(ran - start)} ms` +
                    (second === undefined ? "" : `, ${Math.round(second)} ms of it a second run for the lookup`) +
                    `; the page drew its answer in ${Math.round(drawn - ran)} ms.`;
            });
        } else if (m.type === "crash") {
            finish();
            stopped(m);
        }
    });
    runOpenTables(message, mine, finish);
    $("layout").classList.toggle("both", program === "both");
    $("beside").hidden = program !== "both";
    if (program !== "both") {
        besideRunner.stop();
        $("beside").querySelectorAll(".summary, .buckets, .fullest")
            .forEach((e) => e.replaceChildren());
        return;
    }
    besideRunner.start({ ...message, program: "31" }, (m) => {
        if (mine !== pending)
            return;
        if (m.type === "done") {
            drawBeside(m.result, () => {
                if (finish())
                    root.dataset.runs = Number(root.dataset.runs || 0) + 1;
            });
        } else if (m.type === "crash") {
            finish();
            stopped(m);
        }
    });
}

function soon() {
    clearTimeout(timer);
    document.documentElement.dataset.state = "typing";
    const large = chosenFile !== null || wordsBox.value.length > 100000;
    timer = setTimeout(run, large ? 400 : 120);
}

// The words box grows with its words, up to a few lines.
function fit() {
    wordsBox.style.height = "auto";
    wordsBox.style.height = Math.min(wordsBox.scrollHeight + 4, 240) + "px";
}

sizeBox.addEventListener("input", soon);
wordsBox.addEventListener("input", () => {
    fit();
    soon();
});

fileBox.addEventListener("change", () => {
    const file = fileBox.files[0];
    if (!file)
        return;
    // The worker reads the file as the program asks for it.
    chosenFile = file;
    wordsBox.disabled = true;
    $("from-file").hidden = false;
    $("from-file").textContent = `The file \u201c${file.name}\u201d, ` +
        plural(file.size, "byte", "bytes") + ", goes in place of these words.";
    $("forget-file").hidden = false;
    run();
});

$("forget-file").addEventListener("click", () => {
    chosenFile = null;
    fileBox.value = "";
    wordsBox.disabled = false;
    $("from-file").hidden = true;
    $("forget-file").hidden = true;
    wordsBox.focus();
    run();
});

fromLink(location.search);
$("hash").addEventListener("change", () => {
    program = $("hash").value;
    run();
});
fit();
run();
