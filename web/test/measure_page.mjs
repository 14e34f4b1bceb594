// Measures the web page in headless Chromium and prints a report: the sizes of
// its files, plain and gzipped; the time from navigation to a ready emulated PC,
// served from a loopback server; the time from a key to the drawn screen on a
// text of 31,000 lines (End and Home alternating); and the Generator's time for
// the largest text that fits.  A report, not a test: the machines are shared.
// Environment as page_test.mjs.
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { extname, join } from "node:path";
import { gzipSync } from "node:zlib";

const dist = process.env.QUILLET_WEB_DIST;
const puppeteer = createRequire(join(process.env.QUILLET_WEB_MODULES, "x.js"))("puppeteer-core");
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

// --- Sizes.
const served = readdirSync(dist).filter((name) => name !== "quillet.html");
let total = 0;
let totalGzipped = 0;
console.log("| File | Bytes | Gzipped |\n|---|---:|---:|");
for (const name of [...served, "quillet.html"]) {
  const bytes = readFileSync(join(dist, name));
  const gzipped = gzipSync(bytes, { level: 9 }).length;
  if (name !== "quillet.html") {
    total += bytes.length;
    totalGzipped += gzipped;
  }
  console.log(`| ${name} | ${bytes.length.toLocaleString("en")} | ${gzipped.toLocaleString("en")} |`);
}
console.log(`| the served page, all files | ${total.toLocaleString("en")} (${kb(total)}) | ${totalGzipped.toLocaleString("en")} (${kb(totalGzipped)}) |`);

// --- The page in Chromium.
const MimeTypes = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm" };
const server = createServer((request, response) => {
  const name = new URL(request.url, "http://x").pathname.replace(/^\/$/, "/index.html").slice(1);
  try {
    const bytes = readFileSync(join(dist, name));
    response.writeHead(200, { "Content-Type": MimeTypes[extname(name)] || "application/octet-stream" }).end(bytes);
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  headless: true,
  args: ["--no-sandbox", "--disable-gpu"],
});

// The resident memory of this browser's renderer processes (the page's and its
// worker's), in KB: the descendants of the browser's process started as renderers.
function rendererMemoryKb() {
  const parents = new Map();
  for (const pid of readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    try {
      parents.set(Number(pid), Number(readFileSync(`/proc/${pid}/stat`, "utf8").replace(/^.*\) /, "").split(" ")[1]));
    } catch {
      // The process ended meanwhile.
    }
  }
  const root = browser.process().pid;
  const descends = (pid) => pid === root || (pid > 1 && parents.has(pid) && descends(parents.get(pid)));
  let total = 0;
  for (const pid of parents.keys()) {
    try {
      if (!descends(pid) || !readFileSync(`/proc/${pid}/cmdline`, "utf8").includes("--type=renderer")) continue;
      total += Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, "utf8"))[1]);
    } catch {
      // The process ended meanwhile.
    }
  }
  return total;
}

async function open() {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForSelector("body[data-ready=yes]");
  return page;
}

async function make(page, text) {
  await page.$eval("#colour", (input) => (input.value = ""));
  await page.evaluate((text) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([text], "big.txt"));
    document.getElementById("text").dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true }));
  }, text);
  await page.waitForFunction(() => document.body.dataset.state === "waiting");
}

const readyTimes = [];
for (let i = 0; i < 7; ++i) {
  const page = await open();
  readyTimes.push(Number(await page.$eval("body", (body) => body.dataset.readyMs)));
  await page.close();
}
console.log(`\ntime to ready, served from loopback: median ${median(readyTimes).toFixed(0)} ms of ${readyTimes.length} loads`);

// The largest text: 782 lines of 80 characters and one of 75, CR LF ended, a
// 64,768-byte program.
const largest = ("x".repeat(80) + "\r\n").repeat(782) + "y".repeat(75) + "\r\n";
{
  const page = await open();
  await make(page, largest);
  const size = await page.evaluate(async () => (await (await fetch(document.getElementById("download").href)).arrayBuffer()).byteLength);
  const times = [];
  for (let i = 0; i < 9; ++i) {
    await page.click("#make");
    await page.waitForFunction((n) => document.body.dataset.generations === String(n), {}, i + 2);
    times.push(Number(await page.$eval("body", (body) => body.dataset.generateMs)));
  }
  console.log(`generation of the largest text (${largest.length.toLocaleString("en")} bytes, a ${size.toLocaleString("en")}-byte program): median ${median(times).toFixed(1)} ms in the worker`);
  await page.close();
}

// Key to drawn screen on 31,000 one-character lines.
{
  const lines = Array.from({ length: 31000 }, (_, i) => String.fromCharCode(0x41 + (i % 26)) + "\r\n").join("");
  const page = await open();
  await make(page, lines);
  const times = { End: { drawn: [], run: [], draw: [] }, Home: { drawn: [], run: [], draw: [] } };
  for (let i = 0; i < 40; ++i) {
    const key = i % 2 ? "Home" : "End";
    await page.click(`[data-key=${key}]`);
    await page.waitForFunction((n) => document.body.dataset.keysTaken === String(n), {}, i + 1);
    times[key].drawn.push(Number(await page.$eval("body", (body) => body.dataset.keyMs)));
    times[key].run.push(Number(await page.$eval("body", (body) => body.dataset.keyRunMs)));
    times[key].draw.push(Number(await page.$eval("body", (body) => body.dataset.drawMs)));
  }
  for (const [key, { drawn, run, draw }] of Object.entries(times)) {
    console.log(`key to drawn screen, 31,000 lines, ${key} (End and Home alternating, ${drawn.length} each): median ${median(drawn).toFixed(2)} ms, slowest ${Math.max(...drawn).toFixed(2)} ms; of which the emulated PC in the worker: median ${median(run).toFixed(2)} ms, the drawing: median ${median(draw).toFixed(2)} ms`);
  }
  await page.close();
}

// A 10 MB file chosen: the longest task of the page's thread while it is taken,
// refused and then split into parts, and the tab's memory after it (the resident
// memory of the browser's renderer processes: the page's and its worker's).
{
  const folder = mkdtempSync(join(tmpdir(), "quillet-measure-"));
  const path = join(folder, "huge.txt");
  const paragraph = "A line of words that goes on for a while, about as long as a line of a book.\n".repeat(6) + "\n";
  writeFileSync(path, paragraph.repeat(Math.ceil((10 * 1024 * 1024) / paragraph.length)));
  const page = await open();
  await page.evaluate(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => window.longTasks.push(...list.getEntries().map((entry) => entry.duration))).observe({ type: "longtask" });
  });
  const beforeKb = rendererMemoryKb();
  const started = Date.now();
  await (await page.$("#text-file")).uploadFile(path);
  await page.waitForSelector("#split-now", { timeout: 120000 });
  const refusedMs = Date.now() - started;
  await page.click("#split-now");
  await page.waitForFunction(() => /parts as/.test(document.getElementById("download").textContent), { timeout: 300000 });
  const splitMs = Date.now() - started - refusedMs;
  const parts = await page.$$eval("#parts li", (items) => items.length);
  await new Promise((resolve) => setTimeout(resolve, 500));
  const longest = await page.evaluate(() => Math.max(0, ...window.longTasks));
  const rendererKb = rendererMemoryKb();
  console.log(`10 MB file (${statSync(path).size.toLocaleString("en")} bytes): refused with the offer of parts after ${refusedMs} ms, split into ${parts} parts ${splitMs} ms later; longest task of the page's thread ${longest.toFixed(0)} ms; the tab's memory ${(beforeKb / 1024).toFixed(0)} MB before it, ${(rendererKb / 1024).toFixed(0)} MB after it`);
  await page.close();
  rmSync(folder, { recursive: true });
}

await browser.close();
server.close();
