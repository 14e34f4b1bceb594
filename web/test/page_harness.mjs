// What the page's tests share: a loopback web server for the built page, one
// headless Chromium, pages opened in contexts of their own, and the native
// programs that every result is held against.
//
// Environment: QUILLET_WEB_DIST (the built page), QUILLET, PCSIM (native
// programs), QUILLET_SAMPLE (examples/sample.txt), QUILLET_WEB_MODULES (the
// folder holding node_modules with puppeteer-core), CHROMIUM (default
// /usr/bin/chromium), QUILLET_WEB_SHOTS (where screenshots go).
import { execFileSync, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { extname, join } from "node:path";
import { after, before } from "node:test";

export const env = (name) => {
  if (!process.env[name]) throw new Error(`${name} is not set`);
  return process.env[name];
};
export const dist = env("QUILLET_WEB_DIST");
export const sample = env("QUILLET_SAMPLE");
export const puppeteer = createRequire(join(env("QUILLET_WEB_MODULES"), "x.js"))("puppeteer-core");
export const shots = process.env.QUILLET_WEB_SHOTS || mkdtempSync(join(tmpdir(), "quillet-web-shots-"));
export const work = mkdtempSync(join(tmpdir(), "quillet-web-"));

// --- The native programs.
// quillet make of the text as the file textName: the program and the report's lines.
export function nativeMake(text, textName, programName, options = []) {
  const folder = mkdtempSync(join(work, "native-"));
  writeFileSync(join(folder, textName), text);
  const run = spawnSync(env("QUILLET"), ["make", textName, "-o", programName, ...options], { cwd: folder, encoding: "utf8" });
  // The page names its Encoding choice where the command line names its option.
  const report = run.stderr.split("\n").filter((line) => line).map((line) => line.replace("(--encoding", "(Encoding"));
  if (run.status !== 0) return { program: null, report };
  return { program: readFileSync(join(folder, programName)), report };
}

// quillet shot's picture of the program after the keys, as PNG bytes.
export function nativeShot(program, keys, machine) {
  const folder = mkdtempSync(join(work, "shot-"));
  writeFileSync(join(folder, "P.COM"), program);
  const args = ["shot", "P.COM", "--machine", machine, "-o", "P.png"];
  if (keys.length) args.push("--keys", keys.join(","));
  execFileSync(env("QUILLET"), args, { cwd: folder, stdio: "pipe" });
  return readFileSync(join(folder, "P.png"));
}

// The pixels where two PNG pictures differ, decoded by the browser.
export async function differingPixels(page, first, second) {
  return page.evaluate(async (first, second) => {
    const pixels = async (bytes) => {
      const bitmap = await createImageBitmap(new Blob([new Uint8Array(bytes)], { type: "image/png" }));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext("2d");
      context.drawImage(bitmap, 0, 0);
      return { width: bitmap.width, height: bitmap.height, data: context.getImageData(0, 0, bitmap.width, bitmap.height).data };
    };
    const [a, b] = [await pixels(first), await pixels(second)];
    if (a.width !== b.width || a.height !== b.height) return -1;
    let differing = 0;
    for (let i = 0; i < a.data.length; i += 4) {
      if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2]) ++differing;
    }
    return differing;
  }, [...first], [...second]);
}

export function nativeText(program) {
  const path = join(mkdtempSync(join(work, "text-")), "P.COM");
  writeFileSync(path, program);
  return execFileSync(env("QUILLET"), ["text", path], { encoding: "utf8" });
}

// pcsim's screens at every key request: [{rows: [25 strings], attributes: [25 strings]}].
export function nativeScreens(program, keys, machine, tail = "") {
  const path = join(mkdtempSync(join(work, "pcsim-")), "P.COM");
  writeFileSync(path, program);
  const args = ["--every-key", "--attributes", "--machine", machine, "--tail", tail, path];
  if (keys.length) args.unshift("--keys", keys.join(","));
  const out = execFileSync(env("PCSIM"), args, { encoding: "utf8" });
  const screens = [];
  const lines = out.split("\n");
  for (let i = 0; i < lines.length; ++i) {
    if (!lines[i].startsWith("snapshot ")) continue;
    const rows = lines.slice(i + 2, i + 27).map((line) => line.slice(1, -1));
    const attributes = lines.slice(i + 28, i + 53).map((line) => line.replace(/^row +\d+: /, ""));
    screens.push({ rows, attributes });
  }
  return screens;
}

// The same runs of attributes as pcsim prints them, from the page's screen bytes.
export function attributeRuns(page) {
  const rows = [];
  for (let row = 0; row < 25; ++row) {
    const runs = [];
    let column = 0;
    while (column < 80) {
      const attribute = page[(row * 80 + column) * 2 + 1];
      let end = column;
      while (end < 80 && page[(row * 80 + end) * 2 + 1] === attribute) ++end;
      runs.push(`${attribute.toString(16).toUpperCase().padStart(2, "0")}h x${end - column}`);
      column = end;
    }
    rows.push(runs.join(", "));
  }
  return rows;
}

// --- The page.
const MimeTypes = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm" };
let server;
let baseUrl;
export const served = () => baseUrl;
let browser;
export const theBrowser = () => browser;

before(async () => {
  server = createServer((request, response) => {
    const name = new URL(request.url, "http://x").pathname.replace(/^\/$/, "/index.html").slice(1);
    const path = join(dist, name);
    if (name.includes("..") || !existsSync(path)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": MimeTypes[extname(path)] || "application/octet-stream" });
    response.end(readFileSync(path));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  baseUrl = `http://127.0.0.1:${server.address().port}/`;
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--allow-file-access-from-files"],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A page in a browser context of its own, so that nothing one test kept in the
// page's storage reaches the next.
export async function openPage(url, viewport = { width: 1400, height: 1000 }, { ready = true } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.once("close", () => context.close().catch(() => {}));
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  page.on("console", (message) => message.type() === "error" && problems.push(message.text()));
  await page.setViewport(viewport);
  await page.goto(url);
  if (ready) await page.waitForSelector("body[data-ready=yes]", { timeout: 20000 });
  page.problems = problems;
  return page;
}

// Drops a file on the page as a person drags one from the desktop.
export async function dropFile(page, name, bytes) {
  await page.evaluate(
    (name, bytes) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(bytes)], name));
      const target = document.getElementById("options");
      target.dispatchEvent(new DragEvent("dragover", { dataTransfer: transfer, bubbles: true }));
      target.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true }));
    },
    name,
    [...bytes],
  );
}

// The bytes behind the download link once the page offers them.
export async function offeredProgram(page) {
  await page.waitForSelector("#download:not([hidden])");
  return Buffer.from(
    await page.evaluate(async () => [...new Uint8Array(await (await fetch(document.getElementById("download").href)).arrayBuffer())]),
  );
}

// The report the page shows: its summary and its lines.
export async function pageReport(page) {
  return page.evaluate(() => [document.getElementById("summary").textContent, ...[...document.querySelectorAll("#changes li")].map((item) => item.textContent)]);
}

export async function screenAfter(page, keysTaken) {
  await page.waitForFunction(
    (n) => window.quillet.lastScreen && (document.body.dataset.keysTaken === String(n) || document.body.dataset.state !== "waiting"),
    {},
    keysTaken,
  );
  return page.evaluate(() => ({
    rows: document.getElementById("screen-text").textContent.split("\n").slice(0, 25),
    page: [...window.quillet.lastScreen.page],
    state: document.body.dataset.state,
  }));
}

export const sampleBytes = readFileSync(sample);
export const sampleProgram = () => nativeMake(sampleBytes, "sample.txt", "SAMPLE.COM").program;
