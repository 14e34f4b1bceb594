// The page's worker: runs the Generator and the emulated PC, compiled to
// WebAssembly, away from the page's thread, so a long run never freezes the page.
// Each key runs the program until it asks for the next key, ends, faults, or
// spends its budget of instructions.  Messages in and out are plain objects with
// an `op`; the worker answers each in order.
"use strict";

const InstructionBudgetPerKey = 20000000;

if (typeof QuilletModule === "undefined") importScripts("quillet_wasm.js");

let wasm = null;
const ready = QuilletModule().then((module) => {
  wasm = module;
  // The colours of the 256 attributes on a colour and on a monochrome adapter.
  const colours = wasm.HEAPU8.slice(wasm._QuilletCellColours(0), wasm._QuilletCellColours(0) + 256 * 7);
  const monochrome = wasm.HEAPU8.slice(wasm._QuilletCellColours(1), wasm._QuilletCellColours(1) + 256 * 7);
  postMessage({ op: "ready", colours, monochrome });
});

// Bytes into the module's memory for one call; freed by the caller.
function copyIn(bytes) {
  const pointer = wasm._malloc(Math.max(bytes.length, 1));
  wasm.HEAPU8.set(bytes, pointer);
  return pointer;
}

function copyInText(text) {
  return copyIn(new TextEncoder().encode(text + "\0"));
}

function bytesAt(pointer, size) {
  return wasm.HEAPU8.slice(pointer, pointer + size);
}

const States = ["waiting", "ended", "fault", "refused"];

function screenMessage(state, started) {
  return {
    op: "screen",
    state: States[state],
    page: bytesAt(wasm._PcPage(), 4000),
    text: wasm.UTF8ToString(wasm._PcPageText()),
    cursor: { row: wasm._PcCursorRow(), column: wasm._PcCursorColumn(), visible: !!wasm._PcCursorVisible() },
    exitCode: wasm._PcExitCode(),
    fault: wasm.UTF8ToString(wasm._PcFault()),
    keysTaken: wasm._PcKeysTaken(),
    instructions: wasm._PcInstructions(),
    runMs: performance.now() - started,
  };
}

const handlers = {
  // A text of today through quillet make's preparation and the Generator.
  make({ bytes, name, encoding, cut, width, colour }) {
    const started = performance.now();
    const text = copyIn(bytes);
    const namePointer = copyInText(name);
    const colourPointer = copyInText(colour);
    const ok = wasm._QuilletMake(text, bytes.length, namePointer, encoding, cut ? 1 : 0, width, colourPointer);
    const runMs = performance.now() - started;
    [text, namePointer, colourPointer].forEach((pointer) => wasm._free(pointer));
    const changes = [];
    for (let i = 0; i < wasm._QuilletMakeChangeCount(); ++i) {
      changes.push({
        line: wasm._QuilletMakeChangeLine(i),
        column: wasm._QuilletMakeChangeColumn(i),
        message: wasm.UTF8ToString(wasm._QuilletMakeChangeMessage(i)),
      });
    }
    const [linesWrapped, wordsBroken, charactersReplaced, linesCut, charactersCut] = [0, 1, 2, 3, 4].map((i) => wasm._QuilletMakeCount(i));
    return {
      op: "made",
      ok: !!ok,
      error: wasm.UTF8ToString(wasm._QuilletMakeError()),
      program: bytesAt(wasm._QuilletMakeProgram(), wasm._QuilletMakeProgramSize()),
      size: wasm._QuilletMakeSize(),
      limit: wasm._QuilletMakeLimit(),
      lines: wasm._QuilletMakeLines(),
      colourByte: wasm._QuilletMakeColourByte(),
      counts: { linesWrapped, wordsBroken, charactersReplaced, linesCut, charactersCut },
      changes,
      notUtf8: wasm._QuilletMakeNotUtf8Line() ? { line: wasm._QuilletMakeNotUtf8Line(), column: wasm._QuilletMakeNotUtf8Column() } : null,
      runMs,
    };
  },

  // A generated file's facts and its text, as quillet info and quillet text give them.
  read({ bytes }) {
    const pointer = copyIn(bytes);
    const ok = wasm._QuilletReadFile(pointer, bytes.length);
    wasm._free(pointer);
    if (!ok) return { op: "read", ok: false, refusal: wasm.UTF8ToString(wasm._QuilletFileRefusal()) };
    return {
      op: "read",
      ok: true,
      text: wasm.UTF8ToString(wasm._QuilletFileText()),
      lines: wasm._QuilletFileLines(),
      colourByte: wasm._QuilletFileColourByte(),
      colourName: wasm.UTF8ToString(wasm._QuilletFileColourName()),
      size: wasm._QuilletFileSize(),
      limit: wasm._QuilletMakeLimit(),
      longestLine: wasm._QuilletFileLongestLine(),
      viewerMatches: !!wasm._QuilletFileViewerMatches(),
      damage: wasm.UTF8ToString(wasm._QuilletFileDamage()),
    };
  },

  // A file's bytes as text to show: UTF-8 when they are, else code page 437.
  decode({ bytes }) {
    try {
      return { op: "decoded", text: new TextDecoder("utf-8", { fatal: true }).decode(bytes) };
    } catch {
      const pointer = copyIn(bytes);
      const text = wasm.UTF8ToString(wasm._QuilletCp437ToUtf8(pointer, bytes.length));
      wasm._free(pointer);
      return { op: "decoded", text };
    }
  },

  start({ program, adapter, tail, anyProgram }) {
    const started = performance.now();
    const pointer = copyIn(program);
    const tailPointer = copyInText(tail);
    const state = wasm._PcStart(pointer, program.length, adapter, tailPointer, InstructionBudgetPerKey, anyProgram ? 1 : 0);
    wasm._free(pointer);
    wasm._free(tailPointer);
    return screenMessage(state, started);
  },

  key({ name }) {
    const started = performance.now();
    const pointer = copyInText(name);
    const state = wasm._PcPressNamed(pointer);
    wasm._free(pointer);
    return screenMessage(state, started);
  },
};

onmessage = async ({ data }) => {
  await ready;
  let answer;
  try {
    answer = handlers[data.op](data);
  } catch (error) {
    answer = { op: "error", message: String(error && error.message ? error.message : error) };
  }
  answer.id = data.id;
  postMessage(answer);
};
