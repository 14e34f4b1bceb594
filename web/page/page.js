// Quillet's page: the text and the options in, the program out, running live on
// the emulated PC in the worker.  Everything the Generator and the PC do happens
// in the worker; this thread only asks, draws and offers downloads.
"use strict";

const $ = (id) => document.getElementById(id);

// --- The worker and its answers, one promise a request.
function startWorker() {
  const source = $("worker-source");
  if (!source) return new Worker("worker.js");
  // Opened from disk: the worker's script is inside the page, since a browser
  // loads no script file beside a page opened from disk into a worker.
  const url = URL.createObjectURL(new Blob([source.textContent], { type: "text/javascript" }));
  return new Worker(url);
}

const worker = startWorker();
const cellColours = { colour: null, monochrome: null };
const pending = new Map();
let nextId = 1;
let resolveReady;
const workerReady = new Promise((resolve) => (resolveReady = resolve));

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
  droppedBytes: null, // a dropped or chosen file's bytes, used until the text is edited
  textName: "notes.txt",
  program: null, // the program on the screen
  programName: "NOTES.COM",
  running: false,
  keyStartedAt: 0,
};

// For the console and for tests: what the page holds and the last screen shown.
window.quillet = { state, lastScreen: null };

function showStatus(text, isError = false) {
  $("status").textContent = text;
  $("status").classList.toggle("error", isError);
}

function offerDownload(link, bytes, name, type) {
  if (link.href) URL.revokeObjectURL(link.href);
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  link.hidden = false;
}

// --- The text: typed, pasted, dropped or chosen.
function takeFile(file) {
  file.arrayBuffer().then(async (buffer) => {
    state.droppedBytes = new Uint8Array(buffer);
    state.textName = file.name;
    await workerReady;
    $("text").value = (await ask({ op: "decode", bytes: state.droppedBytes })).text;
    $("text-source").textContent = `${file.name}: ${state.droppedBytes.length.toLocaleString("en")} bytes, used as they are.`;
    const base = file.name.replace(/\.[^.]*$/, "").toUpperCase().replace(/[^A-Z0-9_-]/g, "").slice(0, 8);
    if (base) $("name").value = base;
    makeProgram();
  });
}

$("text").addEventListener("input", () => {
  state.droppedBytes = null;
  $("text-source").textContent = "";
});
$("text").addEventListener("dragover", (event) => {
  event.preventDefault();
  $("text").classList.add("dropping");
});
$("text").addEventListener("dragleave", () => $("text").classList.remove("dropping"));
$("text").addEventListener("drop", (event) => {
  event.preventDefault();
  $("text").classList.remove("dropping");
  if (event.dataTransfer.files.length) takeFile(event.dataTransfer.files[0]);
});
$("text-file").addEventListener("change", (event) => {
  if (event.target.files.length) takeFile(event.target.files[0]);
});

function textBytes() {
  return state.droppedBytes ?? new TextEncoder().encode($("text").value);
}

// --- Making the program.
function showReport(summary, changes, isError) {
  $("summary").textContent = summary;
  $("summary").classList.toggle("error", isError);
  const list = $("changes");
  list.replaceChildren(...changes.map((change) => {
    const item = document.createElement("li");
    item.textContent = change;
    return item;
  }));
}

const group = (number) => number.toLocaleString("en");
const counted = (number, one, many) => `${group(number)} ${number === 1 ? one : many}`;
const Encodings = { auto: 0, "utf-8": 1, cp437: 2, latin1: 3, cp1252: 4 };

// The report of a run: the summary, the notes, and every lossy change with the
// line and column of the text where it was made.
function madeReport(answer, programName) {
  const { counts } = answer;
  let summary = `${programName}: ${counted(answer.lines, "line", "lines")}, ${group(answer.size)} bytes, ` +
    `${Math.floor((answer.size * 100) / answer.limit)}% of the limit; ${counted(counts.linesWrapped, "line", "lines")} wrapped, ` +
    `${counted(counts.charactersReplaced, "character", "characters")} replaced`;
  if (counts.wordsBroken) summary += `, ${counted(counts.wordsBroken, "word", "words")} broken`;
  if (counts.linesCut) summary += `, ${counted(counts.linesCut, "line", "lines")} cut (${counted(counts.charactersCut, "character", "characters")} lost)`;
  const notes = [];
  if (answer.notUtf8) {
    notes.push(`${state.textName}:${answer.notUtf8.line}:${answer.notUtf8.column}: note: not UTF-8 from here on, so the text was read as code page 437 (Encoding chooses another)`);
  }
  if (answer.colourByte & 0x80) notes.push(`note: colour ${answer.colourByte} has bit 7 set: a bright background, since the program switches blinking off`);
  const changes = answer.changes.map((change) => `${state.textName}:${change.line}:${change.column}: warning: ${change.message}`);
  return { summary, lines: [...notes, ...changes] };
}

async function makeProgram() {
  await workerReady;
  const name = $("name").value.toUpperCase();
  if (!$("name").checkValidity() || !name) {
    showReport("The name must be a DOS name of 1 to 8 letters, digits, _ or -.", [], true);
    return;
  }
  const programName = `${name}.COM`;
  if (!state.droppedBytes) state.textName = `${name.toLowerCase()}.txt`;
  const answer = await ask({
    op: "make",
    bytes: textBytes(),
    name: `${name.toLowerCase()}.txt`,
    encoding: Encodings[$("encoding").value],
    cut: $("fit").value === "cut",
    width: Number($("width").value),
    colour: $("colour").value.trim() || "31",
  });
  document.body.dataset.generateMs = answer.runMs?.toFixed(1);
  document.body.dataset.generations = Number(document.body.dataset.generations || 0) + 1;
  if (answer.op === "error" || !answer.ok) {
    let message = answer.op === "error" ? answer.message : answer.error;
    if (answer.ok === false && answer.size > answer.limit) {
      message = `${programName} would be ${group(answer.size)} bytes, over the limit of ${group(answer.limit)}: ` +
        `${group(answer.size - answer.limit)} bytes must go.`;
    }
    showReport(message, [], true);
    $("download").hidden = true;
    return;
  }
  const report = madeReport(answer, programName);
  showReport(report.summary, report.lines, false);
  offerDownload($("download"), answer.program, programName, "application/octet-stream");
  $("download").textContent = `Download ${programName}`;
  $("open-part").hidden = true;
  runProgram(answer.program, programName, false);
}

$("make").addEventListener("click", makeProgram);

// --- Running it.
const MachineNames = ["VGA", "EGA mono", "CGA", "MDA"];
const monochrome = () => $("machine").value === "1" || $("machine").value === "3";

function showScreen(answer) {
  if (answer.op === "error") {
    showStatus(`The emulated PC failed: ${answer.message}`, true);
    return;
  }
  window.quillet.lastScreen = answer;
  const drawStarted = performance.now();
  screen.draw(answer.page, monochrome() ? cellColours.monochrome : cellColours.colour, answer.cursor);
  $("screen-text").textContent = answer.text;
  document.body.dataset.drawMs = (performance.now() - drawStarted).toFixed(2);
  const machine = MachineNames[$("machine").value];
  const keys = `${answer.keysTaken} key${answer.keysTaken === 1 ? "" : "s"}`;
  state.running = answer.state === "waiting";
  if (answer.state === "waiting") showStatus(`${state.programName} on ${machine}, ${keys}: waiting for a key.`);
  else if (answer.state === "ended") showStatus(`${state.programName} on ${machine} ended after ${keys} with exit code ${answer.exitCode}.`);
  else showStatus(`${state.programName} on ${machine} was stopped: ${answer.fault}`, true);
  document.body.dataset.state = answer.state;
  document.body.dataset.keysTaken = answer.keysTaken;
}

async function runProgram(program, name, anyProgram) {
  state.program = program;
  state.programName = name;
  state.anyProgram = anyProgram;
  const answer = await ask({ op: "start", program, adapter: Number($("machine").value), tail: $("tail").value, anyProgram });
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

$("restart").addEventListener("click", () => state.program && runProgram(state.program, state.programName, state.anyProgram));
$("machine").addEventListener("change", () => state.program && runProgram(state.program, state.programName, state.anyProgram));
$("tail").addEventListener("change", () => state.program && runProgram(state.program, state.programName, state.anyProgram));
for (const button of document.querySelectorAll("[data-key]")) {
  button.addEventListener("click", () => pressKey(button.dataset.key));
}

// Keys of the keyboard by the names the emulated PC gives them.
const KeyNames = {
  PageUp: "PgUp", PageDown: "PgDn", ArrowUp: "Up", ArrowDown: "Down", ArrowLeft: "Left",
  ArrowRight: "Right", Home: "Home", End: "End", Escape: "Esc", Enter: "Enter", Tab: "Tab",
  Backspace: "Backspace", Insert: "Ins", Delete: "Del", " ": "Space", ",": "Comma",
};
// Keys go to the program while the screen or one of its buttons has the focus, or
// nothing that takes typing does.
function takesTyping(element) {
  return element && (element.isContentEditable || ["INPUT", "TEXTAREA", "SELECT"].includes(element.tagName));
}

document.addEventListener("keydown", (event) => {
  if (takesTyping(document.activeElement)) return;
  let name = KeyNames[event.key];
  if (!name && /^F([1-9]|10)$/.test(event.key)) name = event.key;
  if (!name && event.key.length === 1 && event.key.charCodeAt(0) < 0x7f) name = event.key;
  if (!name || event.ctrlKey || event.altKey || event.metaKey) return;
  event.preventDefault();
  pressKey(name);
});

$("png").addEventListener("click", () => {
  $("screen").toBlob((blob) => {
    blob.arrayBuffer().then((buffer) =>
      offerDownloadNow(new Uint8Array(buffer), state.programName.replace(/\.COM$/i, "") + ".png", "image/png"));
  }, "image/png");
});

function offerDownloadNow(bytes, name, type) {
  const link = document.createElement("a");
  offerDownload(link, bytes, name, type);
  document.body.append(link);
  link.click();
  link.remove();
}

// --- Opening a program made before.
$("com-file").addEventListener("change", async (event) => {
  const file = event.target.files[0];
  if (!file) return;
  const program = new Uint8Array(await file.arrayBuffer());
  await workerReady;
  const name = file.name.toUpperCase();
  runProgram(program, name, true);
  showOpenedFile(await ask({ op: "read", bytes: program }), name);
});

// What quillet info tells of an opened file, and its text as quillet text gives it.
function showOpenedFile(answer, name) {
  $("open-part").hidden = false;
  $("open-heading").textContent = name;
  if (!answer.ok) {
    $("info").textContent = `${name} is not a generated file: ${answer.refusal}. It runs all the same, as any small .COM program.`;
    $("extracted").value = "";
    $("text-download").hidden = true;
    return;
  }
  $("info").textContent = [
    `Lines:         ${group(answer.lines)}`,
    `Colour:        ${answer.colourByte} (${answer.colourName})`,
    `Size:          ${group(answer.size)} bytes, ${Math.floor((answer.size * 100) / answer.limit)}% of the limit of ${group(answer.limit)}`,
    `Longest line:  ${counted(answer.longestLine, "character", "characters")}`,
    `Viewer:        ${answer.viewerMatches ? "the one this page carries, byte for byte" : "not the one this page carries"}`,
    ...(answer.damage ? [`Damage:        ${answer.damage}`] : []),
  ].join("\n");
  $("extracted").value = answer.text;
  $("text-download").hidden = false;
  offerDownload($("text-download"), new TextEncoder().encode(answer.text), name.replace(/\.COM$/i, "") + ".txt", "text/plain");
}

workerReady.then(() => {
  showStatus("Ready: make a program, or open a .COM file.");
  document.body.dataset.ready = "yes";
});
