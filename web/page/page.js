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
const pending = new Map();
let nextId = 1;
let resolveReady;
const workerReady = new Promise((resolve) => (resolveReady = resolve));

worker.onmessage = ({ data }) => {
  if (data.op === "ready") {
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

async function makeProgram() {
  await workerReady;
  const name = $("name").value.toUpperCase();
  if (!$("name").checkValidity() || !name) {
    showReport("The name must be a DOS name of 1 to 8 letters or digits.", [], true);
    return;
  }
  const words = [`${name.toLowerCase()}.txt`];
  if ($("tabs").checked) words.push("/e");
  const colour = $("colour").value.trim();
  if (colour) words.push(colour);
  const answer = await ask({ op: "generate", bytes: textBytes(), words });
  document.body.dataset.generateMs = answer.runMs.toFixed(1);
  document.body.dataset.generations = Number(document.body.dataset.generations || 0) + 1;
  if (answer.op === "error" || answer.exitCode !== 0 || answer.program.length === 0) {
    const message = answer.op === "error" ? answer.message : answer.console.trim().split("\n").pop();
    showReport(message, [], true);
    $("download").hidden = true;
    return;
  }
  const programName = `${name}.COM`;
  showReport(`${programName}: ${answer.program.length.toLocaleString("en")} bytes.`, [], false);
  offerDownload($("download"), answer.program, programName, "application/octet-stream");
  $("download").textContent = `Download ${programName}`;
  runProgram(answer.program, programName);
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
  screen.draw(answer.page, monochrome(), answer.cursor);
  $("screen-text").textContent = answer.text;
  const machine = MachineNames[$("machine").value];
  const keys = `${answer.keysTaken} key${answer.keysTaken === 1 ? "" : "s"}`;
  state.running = answer.state === "waiting";
  if (answer.state === "waiting") showStatus(`${state.programName} on ${machine}, ${keys}: waiting for a key.`);
  else if (answer.state === "ended") showStatus(`${state.programName} on ${machine} ended after ${keys} with exit code ${answer.exitCode}.`);
  else showStatus(`${state.programName} on ${machine} was stopped: ${answer.fault}`, true);
  document.body.dataset.state = answer.state;
  document.body.dataset.keysTaken = answer.keysTaken;
}

async function runProgram(program, name) {
  state.program = program;
  state.programName = name;
  const answer = await ask({ op: "start", program, adapter: Number($("machine").value), tail: $("tail").value });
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

$("restart").addEventListener("click", () => state.program && runProgram(state.program, state.programName));
$("machine").addEventListener("change", () => state.program && runProgram(state.program, state.programName));
$("tail").addEventListener("change", () => state.program && runProgram(state.program, state.programName));
for (const button of document.querySelectorAll("[data-key]")) {
  button.addEventListener("click", () => pressKey(button.dataset.key));
}

// Keys of the keyboard by the names the emulated PC gives them.
const KeyNames = {
  PageUp: "PgUp", PageDown: "PgDn", ArrowUp: "Up", ArrowDown: "Down", ArrowLeft: "Left",
  ArrowRight: "Right", Home: "Home", End: "End", Escape: "Esc", Enter: "Enter", Tab: "Tab",
  Backspace: "Backspace", Insert: "Ins", Delete: "Del", " ": "Space", ",": "Comma",
};
$("screen").addEventListener("keydown", (event) => {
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
  runProgram(program, file.name.toUpperCase());
});

workerReady.then(() => {
  showStatus("Ready: make a program, or open a .COM file.");
  document.body.dataset.ready = "yes";
});
