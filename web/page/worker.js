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
  postMessage({ op: "ready" });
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

function textAt(pointer, size) {
  return new TextDecoder().decode(wasm.HEAPU8.subarray(pointer, pointer + size));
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
  // A DOS text through the Generator, as quilgen NAME [words] makes it.
  generate({ bytes, words }) {
    const started = performance.now();
    const text = copyIn(bytes);
    const joined = copyIn(new TextEncoder().encode(words.join("\0") + "\0"));
    const exitCode = wasm._QuilletGenerate(text, bytes.length, joined, words.length);
    wasm._free(text);
    wasm._free(joined);
    return {
      op: "generated",
      exitCode,
      program: bytesAt(wasm._QuilletOutput(), wasm._QuilletOutputSize()),
      console: textAt(wasm._QuilletConsole(), wasm._QuilletConsoleLength()),
      runMs: performance.now() - started,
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

  start({ program, adapter, tail }) {
    const started = performance.now();
    const pointer = copyIn(program);
    const tailPointer = copyInText(tail);
    const state = wasm._PcStart(pointer, program.length, adapter, tailPointer, InstructionBudgetPerKey);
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
