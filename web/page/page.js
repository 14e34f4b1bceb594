// Quillet's page: the text and the options in, the program out, running live on
// the emulated PC in the worker.  Everything the Generator and the PC do happens
// in the worker, and so does reading a dropped or chosen file; this thread only
// asks, draws and offers downloads, so a large file never freezes the page.
"use strict";

const $ = (id) => document.getElementById(id);

// A text longer than this is not put into the text area, whose layout of a few
// megabytes takes the page's thread for seconds: its name, size and start show.
const LargestTextShown = 256 * 1024;
const MakeDelayMs = 400; // after the last change, before the program is made again
const StorageKey = "quillet-page";

// --- The worker and its answers, one promise a request.
function startWorker() {
  const source = $("worker-source");
  if (!source) return new Worker("worker.js");
  // Opened from disk: the worker's script is inside the page, since a browser
  // loads no script file beside a page opened from disk into a worker.
  const url = URL.createObjectURL(new Blob([source.textContent], { type: "text/javascript" }));
  return new Worker(url);
}

// index.html opened from disk cannot start its worker: a browser refuses a worker
// script from a file.  Say so at once instead of waiting for the PC forever.
const openedFromDisk = location.protocol === "file:" && !$("worker-source");
const worker = openedFromDisk ? null : startWorker();
const cellColours = { colour: null, monochrome: null };
const pending = new Map();
let nextId = 1;
let resolveReady;
const workerReady = new Promise((resolve) => (resolveReady = resolve));

if (worker) {
  worker.onmessage = ({ data }) => {
    if (data.op === "ready") {
      cellColours.colour = data.colours;
      cellColours.monochrome = data.monochrome;
      document.body.dataset.readyMs = performance.now().toFixed(1); // since the navigation began
      resolveReady();
      return;
    }
    const request = pending.get(data.id);
    pending.delete(data.id);
    if (request) request(data);
  };
  worker.onerror = (event) => showStatus(`The emulated PC could not start: ${event.message}`, true);
}

function ask(message, transfer = []) {
  const id = nextId++;
  return new Promise((resolve) => {
    pending.set(id, resolve);
    worker.postMessage({ ...message, id }, transfer);
  });
}

// --- What the page holds.
const screen = new TextScreen($("screen"));
const state = {
  heldFile: null, // {name, size}: a dropped or chosen file the worker holds, used until the text is edited
  textName: "notes.txt",
  program: null, // the program on the screen
  programName: "NOTES.COM",
  anyProgram: false,
  running: false,
  makeCount: 0, // makes asked for; only the last one's answer is shown
};

// For the console and for tests: what the page holds and the last screen shown.
window.quillet = { state, lastScreen: null };

function showStatus(text, isError = false) {
  $("status").textContent = text;
  $("status").classList.toggle("error", isError);
}

function offerDownload(link, bytes, name, type) {
  withdrawDownload(link);
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  link.hidden = false;
}

// A download stays only while it is the valid result of the current text and options.
function withdrawDownload(link) {
  if (link.href) URL.revokeObjectURL(link.href);
  link.removeAttribute("href");
  link.hidden = true;
}

function offerDownloadNow(bytes, name, type) {
  const link = document.createElement("a");
  offerDownload(link, bytes, name, type);
  document.body.append(link);
  link.click();
  link.remove();
}

const group = (number) => number.toLocaleString("en");
const counted = (number, one, many) => `${group(number)} ${number === 1 ? one : many}`;

// --- The text: typed, pasted, dropped anywhere on the page, or chosen.
function nameFromFile(fileName) {
  return fileName.replace(/\.[^.]*$/, "").toUpperCase().replace(/[^A-Z0-9_-]/g, "").slice(0, 8);
}

async function takeFile(file) {
  await workerReady;
  // The worker reads the file; this thread gets its start, or all of it when short.
  const answer = await ask({ op: "take", file, shownBytes: LargestTextShown });
  if (answer.op === "error") {
    showReport(`${file.name} could not be read: ${answer.message}`, [], true);
    return;
  }
  state.heldFile = { name: file.name, size: answer.size };
  state.textName = file.name;
  const facts = `${file.name}: ${group(answer.size)} bytes, used as they are.`;
  if (answer.whole) {
    $("text").value = answer.text;
    showBigText(null);
    $("text-source").textContent = facts;
  } else {
    $("text").value = "";
    showBigText(`${facts} Too long to edit here; its start:`, answer.text);
    $("text-source").textContent = "";
  }
  const base = nameFromFile(file.name);
  if (base) $("name").value = base;
  keep();
  makeProgram();
}

function showBigText(facts, preview = "") {
  $("big-text").hidden = facts === null;
  $("text").hidden = facts !== null;
  $("big-text-facts").textContent = facts ?? "";
  $("big-text-preview").textContent = preview;
}

function dropHeldFile() {
  if (!state.heldFile) return;
  state.heldFile = null;
  if (worker) ask({ op: "forget" });
  $("text-source").textContent = "";
}

$("text").addEventListener("input", () => {
  dropHeldFile();
  keep();
  makeSoon();
});
$("big-text-drop").addEventListener("click", () => {
  dropHeldFile();
  showBigText(null);
  $("text").focus();
  makeSoon();
});

// A file dragged over any part of the page is taken where it is dropped.
let dragDepth = 0;
const carriesFiles = (event) => [...(event.dataTransfer?.types ?? [])].includes("Files");
document.addEventListener("dragenter", (event) => {
  if (!carriesFiles(event)) return;
  ++dragDepth;
  document.body.classList.add("dropping");
});
document.addEventListener("dragleave", () => {
  if (dragDepth > 0 && --dragDepth === 0) document.body.classList.remove("dropping");
});
document.addEventListener("dragover", (event) => {
  if (carriesFiles(event)) event.preventDefault();
});
document.addEventListener("drop", (event) => {
  dragDepth = 0;
  document.body.classList.remove("dropping");
  if (!event.dataTransfer?.files.length) return;
  event.preventDefault();
  takeFile(event.dataTransfer.files[0]);
});
$("text-file").addEventListener("change", (event) => {
  if (event.target.files.length) takeFile(event.target.files[0]);
  event.target.value = "";
});
$("example").addEventListener("click", () => {
  const bytes = Uint8Array.from(atob(QuilletExample.bytes), (c) => c.charCodeAt(0));
  takeFile(new File([bytes], QuilletExample.name));
});

// --- The text and the options kept across a reload, in this browser only.
const KeptFields = ["name", "fit", "width", "colour", "encoding", "codepage", "carry-font", "viewer", "split", "auto-make", "machine", "tail"];

function keep() {
  const kept = { text: state.heldFile ? "" : $("text").value };
  if (kept.text.length > LargestTextShown) kept.text = "";
  for (const id of KeptFields) kept[id] = $(id).type === "checkbox" ? $(id).checked : $(id).value;
  try {
    localStorage.setItem(StorageKey, JSON.stringify(kept));
  } catch {
    // Storage full or refused (a private window): the page works without it.
  }
}

function restore() {
  let kept = null;
  try {
    kept = JSON.parse(localStorage.getItem(StorageKey));
  } catch {
    kept = null;
  }
  if (!kept) return false;
  $("text").value = kept.text ?? "";
  for (const id of KeptFields) {
    if (!(id in kept)) continue;
    if ($(id).type === "checkbox") $(id).checked = !!kept[id];
    // A choice an earlier page offered and this one does not leaves the default.
    else if ($(id).tagName !== "SELECT" || [...$(id).options].some((option) => option.value === kept[id])) $(id).value = kept[id];
  }
  return $("text").value !== "";
}

$("forget").addEventListener("click", () => {
  try {
    localStorage.removeItem(StorageKey);
  } catch {
    // Nothing was kept.
  }
  location.reload();
});

// --- Making the program.
function showReport(summary, lines, isError, parts = []) {
  $("summary").textContent = summary;
  $("summary").classList.toggle("error", isError);
  const item = (text) => {
    const element = document.createElement("li");
    element.textContent = text;
    return element;
  };
  $("changes").replaceChildren(...lines.map(item));
  $("parts").hidden = parts.length === 0;
  $("parts").replaceChildren(...parts);
}

const extendedViewer = () => $("viewer").value === "extended";
const Encodings = { auto: 0, "utf-8": 1, cp437: 2, latin1: 3, cp1252: 4 };
const MaxChangesShown = 20; // as quillet make reports them

// The report of a run as quillet make gives it: the summary of each program,
// the notes, and the lossy changes with the line and column where each was made.
function madeReport(answer) {
  const { counts, extended } = answer;
  const summaries = answer.parts.map((part) => {
    // The extended Viewer's program is bound by memory: its summary gives the packing and the memory.
    let line = extended
      ? `${part.name}: ${counted(part.lines, "line", "lines")}, ${group(part.size)} bytes, the text's ${group(extended.textBytes)} ` +
        `packed to ${Math.floor((extended.packedBytes * 100) / extended.textBytes)}%; ` +
        `needs ${group(Math.floor((extended.memoryParagraphs * 16 + 1023) / 1024))} KB of memory${answer.summaryNote}`
      : `${part.name}: ${counted(part.lines, "line", "lines")}, ${group(part.size)} bytes, ` +
        `${Math.floor((part.size * 100) / answer.limit)}% of the limit${answer.summaryNote}`;
    if (answer.parts.length > 1) return line;
    line += `; ${counted(counts.linesWrapped, "line", "lines")} wrapped, ${counted(counts.charactersReplaced, "character", "characters")} replaced`;
    if (counts.wordsBroken) line += `, ${counted(counts.wordsBroken, "word", "words")} broken`;
    if (counts.linesCut) line += `, ${counted(counts.linesCut, "line", "lines")} cut (${counted(counts.charactersCut, "character", "characters")} lost)`;
    if (counts.trailingBlanksDropped) line += `, trailing blanks dropped from ${counted(counts.trailingBlanksDropped, "line", "lines")}`;
    if (counts.formFeedPages) line += `, ${counted(counts.formFeedPages, "page", "pages")} started by a form feed`;
    return line;
  });
  const notes = [];
  if (answer.parts.length > 1) {
    notes.push(`${state.textName}: split into ${answer.parts.length} parts; ${counted(counts.linesWrapped, "line", "lines")} wrapped, ` +
      `${counted(counts.charactersReplaced, "character", "characters")} replaced`);
  }
  if (answer.notUtf8) {
    // The page names its Encoding choice where the command line names its option.
    notes.push(`${state.textName}:${answer.notUtf8.line}:${answer.notUtf8.column}: ${answer.notUtf8.note.replace("(--encoding", "(Encoding")}`);
  }
  if (answer.colourByte & 0x80) {
    notes.push(`note: colour ${answer.colourByte} (${answer.colourName}) has bit 7 set: a bright background, since the program switches blinking off`);
  }
  const changes = answer.changes.map((change) => `${state.textName}:${change.line}:${change.column}: warning: ${change.message}`);
  if (answer.changeCount > MaxChangesShown) {
    const more = answer.changeCount - MaxChangesShown;
    changes.push(`${state.textName}: warning: ${counted(more, "more change", "more changes")} like these`);
  }
  return { summary: summaries[0], lines: [...summaries.slice(1), ...notes, ...changes] };
}

// The result of the last make is gone as soon as the text or an option changes.
function withdrawResult() {
  withdrawDownload($("download"));
}

let makeTimer = 0; // 0 while no make is waiting for the typing to stop
function makeSoon() {
  document.body.dataset.making = "soon";
  withdrawResult();
  clearTimeout(makeTimer);
  if ($("auto-make").checked) makeTimer = setTimeout(makeProgram, MakeDelayMs);
  else document.body.dataset.making = "done";
}

function hasText() {
  return state.heldFile !== null || $("text").value !== "";
}

async function makeProgram() {
  clearTimeout(makeTimer);
  makeTimer = 0;
  if (!worker) return;
  await workerReady;
  const count = ++state.makeCount;
  document.body.dataset.making = "busy";
  withdrawResult();
  if (!hasText()) {
    showReport("", [], false);
    document.body.dataset.making = "done";
    return;
  }
  // The fields go to the worker as they are, so that quillet make's own checks
  // take or refuse them; an empty field is an option not given.
  const name = $("name").value.toUpperCase();
  if (!state.heldFile) state.textName = `${name.toLowerCase() || "notes"}.txt`;
  const answer = await ask({
    op: "make",
    bytes: state.heldFile ? null : new TextEncoder().encode($("text").value),
    programName: `${name}.COM`,
    encoding: Encodings[$("encoding").value],
    cut: $("fit").value === "cut",
    width: $("width").value || "80",
    colour: $("colour").value || "31",
    split: $("split").checked && !extendedViewer(),
    extended: extendedViewer(),
    codePage: $("codepage").value === "auto" ? 0 : Number($("codepage").value),
    noFont: !$("carry-font").checked,
  });
  if (count !== state.makeCount) return; // a later make is on its way
  document.body.dataset.generateMs = answer.runMs?.toFixed(1);
  document.body.dataset.generations = Number(document.body.dataset.generations || 0) + 1;
  if (!$("auto-make").checked || makeTimer === 0) document.body.dataset.making = "done";
  if (answer.op === "error" || !answer.ok) {
    showMakeFailure(answer.op === "error" ? `The Generator failed: ${answer.message}` : answer.error);
    if (answer.size > answer.limit) offerSplit();
    return;
  }
  const report = madeReport(answer);
  showReport(report.summary, report.lines, false, partLinks(answer));
  const first = answer.parts[0];
  if (answer.parts.length === 1) {
    offerDownload($("download"), answer.program, first.name, "application/octet-stream");
    $("download").textContent = `Download ${first.name}`;
  } else {
    const zipName = `${name}.zip`;
    offerDownload($("download"), answer.zip, zipName, "application/zip");
    $("download").textContent = `Download the ${answer.parts.length} parts as ${zipName}`;
  }
  $("open-part").hidden = true;
  runProgram(answer.program, first.name, false);
}

// Each part of a split text, to download one by one.
function partLinks(answer) {
  if (answer.parts.length < 2) return [];
  return answer.parts.map((part, index) => {
    const item = document.createElement("li");
    const button = document.createElement("button");
    button.type = "button";
    button.className = "link-button";
    button.textContent = `Download ${part.name}`;
    button.addEventListener("click", async () => {
      const bytes = await ask({ op: "part", index });
      if (bytes.op === "part") offerDownloadNow(bytes.program, part.name, "application/octet-stream");
    });
    item.append(button, ` (${group(part.size)} bytes)`);
    return item;
  });
}

// A failed make leaves nothing of the previous program: no download, and a
// screen that says so instead of showing a program the options no longer give.
function showMakeFailure(message) {
  showReport(message, [], true);
  withdrawResult();
  state.program = null;
  state.running = false;
  screen.clear();
  $("screen-text").textContent = "";
  showStatus("No program: the make failed (see its message).", true);
  document.body.dataset.state = "none";
}

// A text too large for one program can go as several, as with --split.
function offerSplit() {
  const button = document.createElement("button");
  button.type = "button";
  button.id = "split-now";
  button.textContent = "Split it into parts";
  button.addEventListener("click", () => {
    $("split").checked = true;
    keep();
    makeProgram();
  });
  $("changes").replaceChildren(Object.assign(document.createElement("li"), { className: "offer" }));
  $("changes").firstChild.append(button);
}

$("make").addEventListener("click", async () => {
  await makeProgram();
  // The result belongs next to the button that asked for it, in sight.
  $("report").scrollIntoView({ block: "nearest" });
});

for (const id of ["name", "width", "colour"]) $(id).addEventListener("input", () => (keep(), makeSoon()));
for (const id of ["fit", "encoding", "codepage", "carry-font", "viewer", "split"]) $(id).addEventListener("change", () => (keep(), makeSoon()));
$("auto-make").addEventListener("change", keep);
// Cut lines keep the screen's 80 columns; a width is for wrapping only, as with quillet make.
function showFit() {
  $("width").disabled = $("fit").value === "cut";
  // The extended Viewer takes the whole text in one program, as --split with it is refused.
  $("split").disabled = extendedViewer();
}
$("fit").addEventListener("change", showFit);
$("viewer").addEventListener("change", showFit);

// --- Running it.
// The machine's option values are its --machine names.
const monochrome = () => $("machine").value === "ega-mono" || $("machine").value === "mda";

function showScreen(answer) {
  if (answer.op === "error") {
    showStatus(`The emulated PC failed: ${answer.message}`, true);
    return;
  }
  window.quillet.lastScreen = answer;
  const drawStarted = performance.now();
  screen.draw(answer.page, monochrome() ? cellColours.monochrome : cellColours.colour, answer.cursor, answer.generator, answer.cellWidth);
  $("screen-text").textContent = answer.text;
  document.body.dataset.drawMs = (performance.now() - drawStarted).toFixed(2);
  const machineName = $("machine").selectedOptions[0].textContent;
  const keys = `${answer.keysTaken} key${answer.keysTaken === 1 ? "" : "s"}`;
  state.running = answer.state === "waiting";
  if (answer.state === "waiting") showStatus(`${state.programName} on ${machineName}, ${keys}: waiting for a key.`);
  else if (answer.state === "ended") showStatus(`${state.programName} on ${machineName} ended after ${keys} with exit code ${answer.exitCode}.`);
  else if (answer.state === "refused") showStatus(`${state.programName} does not run: ${answer.fault}.`, true);
  else showStatus(`${state.programName} on ${machineName} was stopped: ${answer.fault}${state.anyProgram ? NotGeneratedNote : ""}`, true);
  document.body.dataset.state = answer.state;
  document.body.dataset.keysTaken = answer.keysTaken;
}

async function runProgram(program, name, anyProgram) {
  state.program = program;
  state.programName = name;
  state.anyProgram = anyProgram;
  const answer = await ask({ op: "start", program, machine: $("machine").value, tail: $("tail").value, anyProgram, consoleFont: GlyphBytes });
  showScreen(answer);
}

async function pressKey(name) {
  if (!state.running) return;
  const pressedAt = performance.now();
  const answer = await ask({ op: "key", name });
  if (answer.op !== "error" && answer.state === undefined) return;
  showScreen(answer);
  document.body.dataset.keyMs = (performance.now() - pressedAt).toFixed(2);
  document.body.dataset.keyRunMs = answer.runMs.toFixed(2);
}

const restart = () => state.program && runProgram(state.program, state.programName, state.anyProgram);
$("restart").addEventListener("click", restart);
$("machine").addEventListener("change", () => (keep(), restart()));
$("tail").addEventListener("change", () => (keep(), restart()));
for (const button of document.querySelectorAll("[data-key]")) {
  button.addEventListener("click", () => pressKey(button.dataset.key));
}

// Keys of the keyboard by the names the emulated PC gives them.
const KeyNames = {
  PageUp: "PgUp", PageDown: "PgDn", ArrowUp: "Up", ArrowDown: "Down", ArrowLeft: "Left",
  ArrowRight: "Right", Home: "Home", End: "End", Escape: "Esc", Enter: "Enter",
  Backspace: "Backspace", Insert: "Ins", Delete: "Del", " ": "Space", ",": "Comma",
};

// Keys go to the program only while its screen has the focus; Tab always moves
// the focus on, so the screen is never a trap, and everywhere else the keys do
// what they do on any page.
$("screen").addEventListener("keydown", (event) => {
  if (event.ctrlKey || event.altKey || event.metaKey) return;
  let name = KeyNames[event.key];
  if (!name && /^F([1-9]|10)$/.test(event.key)) name = event.key;
  if (!name && event.key.length === 1 && event.key.charCodeAt(0) < 0x7f) name = event.key;
  if (!name) return;
  event.preventDefault();
  pressKey(name);
});
$("screen").addEventListener("click", () => $("screen").focus());

$("full-screen").addEventListener("click", async () => {
  if (document.fullscreenElement) {
    await document.exitFullscreen();
    return;
  }
  try {
    await $("screen-box").requestFullscreen();
    $("screen").focus();
  } catch (error) {
    showStatus(`Full screen was refused: ${error.message}`, true);
  }
});
document.addEventListener("fullscreenchange", () => {
  $("full-screen").textContent = document.fullscreenElement ? "Leave" : "Full";
  $("full-screen").title = document.fullscreenElement ? "Leave full screen" : "Full screen";
});

$("png").addEventListener("click", () => {
  $("screen").toBlob((blob) => {
    blob.arrayBuffer().then((buffer) =>
      offerDownloadNow(new Uint8Array(buffer), state.programName.replace(/\.COM$/i, "") + ".png", "image/png"));
  }, "image/png");
});

// --- Opening a program made before.
const NotGeneratedNote = ". This page runs generated files; others may stop at a DOS call it does not emulate.";

$("com-file").addEventListener("change", async (event) => {
  const file = event.target.files[0];
  event.target.value = "";
  if (!file) return;
  await workerReady;
  const name = file.name.toUpperCase();
  const answer = await ask({ op: "open", file });
  if (answer.op === "error") {
    showStatus(`${name} could not be read: ${answer.message}`, true);
    return;
  }
  showOpenedFile(answer.facts, name);
  // An extended Viewer's program is an EXE, which DOS loads whatever its size.
  if (answer.size > answer.largestProgram && !answer.facts.extended) {
    withdrawDownload($("text-download"));
    state.program = null;
    state.running = false;
    screen.clear();
    $("screen-text").textContent = "";
    document.body.dataset.state = "none";
    showStatus(`${name} is ${group(answer.size)} bytes, too large for a .COM program (at most ${group(answer.largestProgram)}).`, true);
    return;
  }
  runProgram(answer.program, name, true);
});

// What quillet info tells of an opened file, and its text as quillet text gives it.
function showOpenedFile(answer, name) {
  $("open-part").hidden = false;
  $("open-heading").textContent = name;
  if (!answer.ok) {
    $("info").textContent = `${name} is not a generated file: ${answer.refusal}${NotGeneratedNote}`;
    $("extracted").value = "";
    $("extracted").hidden = true;
    withdrawDownload($("text-download"));
    return;
  }
  $("info").textContent = [
    `Lines:         ${group(answer.lines)}`,
    `Colour:        ${answer.colourByte} (${answer.colourName})`,
    answer.extended
      ? `Size:          ${group(answer.size)} bytes`
      : `Size:          ${group(answer.size)} bytes, ${Math.floor((answer.size * 100) / answer.limit)}% of the limit of ${group(answer.limit)}`,
    `Code page:     ${answer.codePage}`,
    `Longest line:  ${counted(answer.longestLine, "character", "characters")}`,
    `Viewer:        ${answer.extended ? "extended, " : ""}${answer.viewerMatches ? "the one this page carries, byte for byte" : "not the one this page carries"}`,
    ...(answer.damage ? [`Damage:        ${answer.damage}`] : []),
  ].join("\n");
  $("extracted").value = answer.text;
  $("extracted").hidden = false;
  offerDownload($("text-download"), new TextEncoder().encode(answer.text), name.replace(/\.COM$/i, "") + ".txt", "text/plain");
  $("text-download").textContent = `Download the text of ${name}`;
}

// --- Starting.
showFit();
if (openedFromDisk) {
  $("from-disk").hidden = false;
  showStatus("The emulated PC cannot start in index.html opened from disk: open quillet.html.", true);
  for (const control of document.querySelectorAll("main button, main input, main select, main textarea")) control.disabled = true;
} else {
  const restored = restore();
  showFit();
  workerReady.then(() => {
    showStatus("Ready: make a program, or open a .COM file.");
    document.body.dataset.ready = "yes";
    if (restored && $("auto-make").checked) makeProgram();
  });
}
