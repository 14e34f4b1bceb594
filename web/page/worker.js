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
    cellWidth: wasm._PcCellWidth(),
    exitCode: wasm._PcExitCode(),
    fault: wasm.UTF8ToString(wasm._PcFault()),
    keysTaken: wasm._PcKeysTaken(),
    instructions: wasm._PcInstructions(),
    // The glyphs the EGA's or VGA's character generator holds: the screen's font.
    generator: wasm._PcGlyphs() ? { glyphs: bytesAt(wasm._PcGlyphs(), 256 * 32), height: wasm._PcCharacterHeight() } : null,
    runMs: performance.now() - started,
  };
}

// The file the page's text came from, held here so that a large one never
// crosses to the page's thread: {name, bytes}, until the text is edited.
let heldText = null;
const readFile = (file) => new Uint8Array(new FileReaderSync().readAsArrayBuffer(file));
const MaxChangesSent = 20; // the page reports as many as quillet make does, then their count

// A file's bytes as text to show: UTF-8 when they are, else code page 437.
function decoded(bytes, end) {
  try {
    new TextDecoder("utf-8", { fatal: true }).decode(bytes);
    return new TextDecoder("utf-8").decode(bytes.subarray(0, end));
  } catch {
    const part = bytes.subarray(0, end);
    const pointer = copyIn(part);
    const text = wasm.UTF8ToString(wasm._QuilletCp437ToUtf8(pointer, part.length));
    wasm._free(pointer);
    return text;
  }
}

// A generated file's facts and its text, as quillet info and quillet text give them.
function facts(bytes) {
  const pointer = copyIn(bytes);
  const ok = wasm._QuilletReadFile(pointer, bytes.length);
  wasm._free(pointer);
  if (!ok) return { ok: false, refusal: wasm.UTF8ToString(wasm._QuilletFileRefusal()) };
  return {
    ok: true,
    text: wasm.UTF8ToString(wasm._QuilletFileText()),
    lines: wasm._QuilletFileLines(),
    colourByte: wasm._QuilletFileColourByte(),
    colourName: wasm.UTF8ToString(wasm._QuilletFileColourName()),
    size: wasm._QuilletFileSize(),
    limit: wasm._QuilletMakeLimit(),
    longestLine: wasm._QuilletFileLongestLine(),
    viewerMatches: !!wasm._QuilletFileViewerMatches(),
    extended: !!wasm._QuilletFileExtended(),
    codePage: wasm.UTF8ToString(wasm._QuilletFileCodePage()),
    damage: wasm.UTF8ToString(wasm._QuilletFileDamage()),
  };
}

// The programs of the last make, kept for a part's download.
let madeParts = [];

// The parts of a split text as one zip, packed by fflate, which is loaded the
// first time a text is split.
function zipOf(parts) {
  if (typeof fflate === "undefined") importScripts("fflate.js");
  return fflate.zipSync(Object.fromEntries(parts.map(({ name, program }) => [name, program])));
}

const handlers = {
  // A dropped or chosen text file: held here; the page gets all of it as text
  // when it is at most shownBytes long, else its start.
  take({ file, shownBytes }) {
    const bytes = readFile(file);
    heldText = { name: file.name, bytes };
    const whole = bytes.length <= shownBytes;
    // The start of a long text: enough lines for a look, cut at a line end.
    let end = bytes.length;
    if (!whole) {
      end = Math.min(bytes.length, 8192);
      const lineEnd = bytes.lastIndexOf(0x0a, end);
      if (lineEnd > 0) end = lineEnd + 1;
    }
    return { op: "taken", size: bytes.length, whole, text: decoded(bytes, end) };
  },

  forget() {
    heldText = null;
    return { op: "forgotten" };
  },

  // A text of today through quillet make's preparation and the Generator: the
  // bytes given, or the held file's.
  make({ bytes, programName, encoding, cut, width, colour, split, extended, codePage, noFont }) {
    const started = performance.now();
    if (!bytes) bytes = heldText ? heldText.bytes : new Uint8Array(0);
    const text = copyIn(bytes);
    const namePointer = copyInText(programName);
    const colourPointer = copyInText(colour);
    const widthPointer = copyInText(width);
    const ok = wasm._QuilletMake(text, bytes.length, namePointer, encoding, cut ? 1 : 0, widthPointer, colourPointer, split ? 1 : 0, extended ? 1 : 0, codePage, noFont ? 1 : 0);
    const runMs = performance.now() - started;
    [text, namePointer, widthPointer, colourPointer].forEach((pointer) => wasm._free(pointer));
    const changeCount = wasm._QuilletMakeChangeCount();
    const changes = [];
    for (let i = 0; i < Math.min(changeCount, MaxChangesSent); ++i) {
      changes.push({
        line: wasm._QuilletMakeChangeLine(i),
        column: wasm._QuilletMakeChangeColumn(i),
        message: wasm.UTF8ToString(wasm._QuilletMakeChangeMessage(i)),
      });
    }
    const [linesWrapped, wordsBroken, charactersReplaced, linesCut, charactersCut, trailingBlanksDropped, formFeedPages] =
      [0, 1, 2, 3, 4, 5, 6].map((i) => wasm._QuilletMakeCount(i));
    const size = wasm._QuilletMakeSize();
    const limit = wasm._QuilletMakeLimit();
    let error = wasm.UTF8ToString(wasm._QuilletMakeError());
    // The extended Viewer's program is bound by memory, not by the standard limit.
    if (!ok && !extended && size > limit) {
      const over = size - limit;
      const font = !!wasm._QuilletMakeCarriesFont();
      error = `${programName} would be ${size.toLocaleString("en")} bytes${font ? " with its font" : ""}, over the limit of ${limit.toLocaleString("en")}: ` +
        `${over.toLocaleString("en")} byte${over === 1 ? "" : "s"} must go (or use --split${font ? " or --no-font" : ""})`;
    }
    madeParts = [];
    for (let i = 0; i < wasm._QuilletMakePartCount(); ++i) {
      madeParts.push({
        name: wasm.UTF8ToString(wasm._QuilletMakePartName(i)),
        lines: wasm._QuilletMakePartLines(i),
        program: bytesAt(wasm._QuilletMakePartProgram(i), wasm._QuilletMakePartSize(i)),
      });
    }
    return {
      op: "made",
      ok: !!ok,
      error,
      program: madeParts[0]?.program,
      zip: madeParts.length > 1 ? zipOf(madeParts) : null,
      parts: madeParts.map(({ name, lines, program }) => ({ name, lines, size: program.length })),
      size,
      limit,
      summaryNote: wasm.UTF8ToString(wasm._QuilletMakeSummaryNote()),
      extended: extended ? { textBytes: wasm._QuilletMakeExtendedSize(0), packedBytes: wasm._QuilletMakeExtendedSize(1), memoryParagraphs: wasm._QuilletMakeExtendedSize(2) } : null,
      colourByte: wasm._QuilletMakeColourByte(),
      colourName: wasm.UTF8ToString(wasm._QuilletMakeColourName()),
      counts: { linesWrapped, wordsBroken, charactersReplaced, linesCut, charactersCut, trailingBlanksDropped, formFeedPages },
      changes,
      changeCount,
      notUtf8: wasm._QuilletMakeNotUtf8Line()
        ? { line: wasm._QuilletMakeNotUtf8Line(), column: wasm._QuilletMakeNotUtf8Column(), note: wasm.UTF8ToString(wasm._QuilletMakeEncodingNote()) }
        : null,
      runMs,
    };
  },

  // One part of the last split text, to download.
  part({ index }) {
    return { op: "part", program: madeParts[index].program };
  },

  // A program opened to run: its bytes and what quillet info tells of it.
  open({ file }) {
    const program = readFile(file);
    return { op: "opened", program, size: program.length, largestProgram: wasm._PcLargestProgram(), facts: facts(program) };
  },

  // machine: its --machine name; consoleFont: the screen's glyphs, which a
  // VGA's character generator holds at the start.
  start({ program, machine, tail, anyProgram, consoleFont }) {
    const started = performance.now();
    const pointer = copyIn(program);
    const machinePointer = copyInText(machine);
    const tailPointer = copyInText(tail);
    const fontPointer = copyIn(consoleFont);
    const state = wasm._PcStart(pointer, program.length, machinePointer, tailPointer, InstructionBudgetPerKey, anyProgram ? 1 : 0, fontPointer);
    [pointer, machinePointer, tailPointer, fontPointer].forEach((at) => wasm._free(at));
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
    answer = await handlers[data.op](data);
  } catch (error) {
    answer = { op: "error", message: String(error && error.message ? error.message : error) };
  }
  answer.id = data.id;
  // A split text's zip is handed over, not copied: it is as large as the text.
  postMessage(answer, answer.zip ? [answer.zip.buffer] : []);
};
