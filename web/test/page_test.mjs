// The web page in headless Chromium, as a person uses it: served from a loopback
// web server and opened from disk, a text dropped in and typed, keys pressed, a
// program opened, files downloaded; each result held against the native programs.
//
// Environment: QUILLET_WEB_DIST (the built page), QUILLET, PCSIM (native
// programs), QUILLET_SAMPLE (examples/sample.txt), QUILLET_WEB_MODULES (the
// folder holding node_modules with puppeteer-core), CHROMIUM (default
// /usr/bin/chromium), QUILLET_WEB_SHOTS (where screenshots go).
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, writeFileSync, existsSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { extname, join } from "node:path";
import { pathToFileURL } from "node:url";
import { after, before, describe, test } from "node:test";

const env = (name) => {
  if (!process.env[name]) throw new Error(`${name} is not set`);
  return process.env[name];
};
const dist = env("QUILLET_WEB_DIST");
const sample = env("QUILLET_SAMPLE");
const puppeteer = createRequire(join(env("QUILLET_WEB_MODULES"), "x.js"))("puppeteer-core");
const shots = process.env.QUILLET_WEB_SHOTS || mkdtempSync(join(tmpdir(), "quillet-web-shots-"));
const work = mkdtempSync(join(tmpdir(), "quillet-web-"));

// --- The native programs.
// quillet make of the text as the file textName: the program and the report's lines.
function nativeMake(text, textName, programName, options = []) {
  const folder = mkdtempSync(join(work, "native-"));
  writeFileSync(join(folder, textName), text);
  const run = spawnSync(env("QUILLET"), ["make", textName, "-o", programName, ...options], { cwd: folder, encoding: "utf8" });
  // The page names its Encoding choice where the command line names its option.
  const report = run.stderr.split("\n").filter((line) => line).map((line) => line.replace("(--encoding", "(Encoding"));
  if (run.status !== 0) return { program: null, report };
  return { program: readFileSync(join(folder, programName)), report };
}

// quillet shot's picture of the program after the keys, as PNG bytes.
function nativeShot(program, keys, machine) {
  const folder = mkdtempSync(join(work, "shot-"));
  writeFileSync(join(folder, "P.COM"), program);
  const args = ["shot", "P.COM", "--machine", machine, "-o", "P.png"];
  if (keys.length) args.push("--keys", keys.join(","));
  execFileSync(env("QUILLET"), args, { cwd: folder, stdio: "pipe" });
  return readFileSync(join(folder, "P.png"));
}

// The pixels where two PNG pictures differ, decoded by the browser.
async function differingPixels(page, first, second) {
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

function nativeText(program) {
  const path = join(mkdtempSync(join(work, "text-")), "P.COM");
  writeFileSync(path, program);
  return execFileSync(env("QUILLET"), ["text", path], { encoding: "utf8" });
}

// pcsim's screens at every key request: [{rows: [25 strings], attributes: [25 strings]}].
function nativeScreens(program, keys, machine, tail = "") {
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
function attributeRuns(page) {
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
let browser;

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

async function openPage(url) {
  const page = await browser.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  page.on("console", (message) => message.type() === "error" && problems.push(message.text()));
  await page.setViewport({ width: 1400, height: 1000 });
  await page.goto(url);
  await page.waitForSelector("body[data-ready=yes]", { timeout: 20000 });
  page.problems = problems;
  return page;
}

// Drops a file on the text area as a person drags one from the desktop.
async function dropFile(page, name, bytes) {
  await page.evaluate(
    (name, bytes) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(bytes)], name));
      const target = document.getElementById("text");
      target.dispatchEvent(new DragEvent("dragover", { dataTransfer: transfer, bubbles: true }));
      target.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true }));
    },
    name,
    [...bytes],
  );
}

// The bytes behind the download link once the page offers them.
async function offeredProgram(page) {
  await page.waitForSelector("#download:not([hidden])");
  return Buffer.from(
    await page.evaluate(async () => [...new Uint8Array(await (await fetch(document.getElementById("download").href)).arrayBuffer())]),
  );
}

// The report the page shows: its summary and its lines.
async function pageReport(page) {
  return page.evaluate(() => [document.getElementById("summary").textContent, ...[...document.querySelectorAll("#changes li")].map((item) => item.textContent)]);
}

async function screenAfter(page, keysTaken) {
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

const sampleBytes = readFileSync(sample);
const sampleProgram = () => nativeMake(sampleBytes, "sample.txt", "SAMPLE.COM").program;

for (const where of ["served", "from disk"]) {
  describe(`the page ${where}`, () => {
    const url = () => (where === "served" ? baseUrl : pathToFileURL(join(dist, "quillet.html")).href);

    test("the sample dropped in gives the bytes and the report of native quillet make", async () => {
      const page = await openPage(url());
      await dropFile(page, "sample.txt", sampleBytes);
      const program = await offeredProgram(page);
      const native = nativeMake(sampleBytes, "sample.txt", "SAMPLE.COM");
      assert.ok(program.equals(native.program), "the page's program differs from the native one");
      assert.deepEqual(await pageReport(page), native.report);
      assert.equal(await page.$eval("#download", (link) => link.download), "SAMPLE.COM");
      assert.deepEqual(page.problems, []);
      await page.close();
    });

    test("keys give, key by key, the rows and attributes of the native emulated PC", async () => {
      const keys = ["PgDn", "PgDn", "Down", "End", "Up", "PgUp", "Home", "Esc"];
      for (const [machine, value, tail] of [["vga", "0", ""], ["mda", "3", ""], ["cga", "2", " /s"]]) {
        const page = await openPage(url());
        await page.select("#machine", value);
        await page.select("#tail", tail);
        await dropFile(page, "sample.txt", sampleBytes);
        const expected = nativeScreens(sampleProgram(), keys, machine, tail);
        assert.equal(expected.length, keys.length + 1);
        for (let i = 0; i <= keys.length; ++i) {
          if (i > 0) {
            const button = await page.$(`[data-key=${keys[i - 1]}]`);
            if (button && i % 2) await button.click();
            else {
              await page.focus("#screen");
              await page.keyboard.press({ PgDn: "PageDown", PgUp: "PageUp", Down: "ArrowDown", Up: "ArrowUp", Esc: "Escape" }[keys[i - 1]] || keys[i - 1]);
            }
          }
          const shown = await screenAfter(page, i);
          assert.deepEqual(shown.rows, expected[i].rows, `${machine}: the rows after ${i} keys`);
          assert.deepEqual(attributeRuns(shown.page), expected[i].attributes, `${machine}: the attributes after ${i} keys`);
        }
        assert.equal((await screenAfter(page, keys.length)).state, "ended");
        await page.close();
      }
    });

    test("a text too large is refused with the sizes native quillet make gives, and nothing is offered", async () => {
      const page = await openPage(url());
      const big = Buffer.from(("word ".repeat(15) + "\n").repeat(900));
      await dropFile(page, "big.txt", big);
      await page.waitForSelector("#summary.error");
      const message = await page.$eval("#summary", (p) => p.textContent);
      const native = nativeMake(big, "big.txt", "BIG.COM");
      assert.equal(native.program, null);
      const numbers = (text) => text.match(/\d[\d,]*/g);
      assert.match(message, /^BIG\.COM would be [\d,]+ bytes, over the limit of 64,768: [\d,]+ bytes must go/);
      assert.deepEqual(numbers(message), numbers(native.report.join(" ")));
      assert.equal(await page.$eval("#download", (link) => link.hidden), true);
      await page.close();
    });

    test("a typed UTF-8 text, with the width and colour chosen, gives what native quillet make gives", async () => {
      const page = await openPage(url());
      const text = "Café “quoted” — naïve ő, 5 €, ﬁne → here.\nA paragraph long enough to wrap at forty columns, and then some more words to wrap again.\n";
      await page.$eval("#text", (area) => (area.value = ""));
      await page.type("#text", text);
      await page.$eval("#width", (input) => (input.value = "40"));
      await page.$eval("#colour", (input) => (input.value = "yellow-on-red"));
      await page.click("#make");
      const program = await offeredProgram(page);
      const native = nativeMake(Buffer.from(text), "notes.txt", "NOTES.COM", ["--width", "40", "--colour", "yellow-on-red"]);
      assert.ok(program.equals(native.program), "the page's program differs from the native one");
      assert.deepEqual(await pageReport(page), native.report);
      const shown = await screenAfter(page, 0);
      assert.equal(shown.rows[0].trimEnd(), 'Café "quoted" -- naïve o, 5 EUR, fine ->');
      assert.equal(shown.page[1], 0x4e);
      await page.close();
    });

    test("an opened .COM runs, with its facts and its text as native quillet gives them", async () => {
      const folder = mkdtempSync(join(work, "open-"));
      const made = join(folder, "SAMPLE.COM");
      writeFileSync(made, sampleProgram());
      const page = await openPage(url());
      await (await page.$("#com-file")).uploadFile(made);
      const shown = await screenAfter(page, 0);
      assert.deepEqual(shown.rows, nativeScreens(sampleProgram(), [], "vga")[0].rows);
      await page.waitForSelector("#open-part:not([hidden])");
      assert.equal(await page.$eval("#extracted", (area) => area.value), nativeText(sampleProgram()));
      assert.match(await page.$eval("#info", (info) => info.textContent), /Colour: +31 \(white-on-blue\)[^]*the one this page carries/);
      await page.close();

      // Any other small program runs too, and is told apart.
      const other = join(folder, "EXIT.COM");
      writeFileSync(other, Buffer.from([0xb8, 0x05, 0x4c, 0xcd, 0x21])); // mov ax,4C05h; int 21h
      const second = await openPage(url());
      await (await second.$("#com-file")).uploadFile(other);
      assert.equal((await screenAfter(second, 0)).state, "ended");
      assert.match(await second.$eval("#status", (status) => status.textContent), /exit code 5/);
      assert.match(await second.$eval("#info", (info) => info.textContent), /not a generated file/);
      await second.close();

      // A program that does what this PC does not offer is stopped, with the reason.
      const halting = join(folder, "HALT.COM");
      writeFileSync(halting, Buffer.from([0xf4])); // hlt
      const third = await openPage(url());
      await (await third.$("#com-file")).uploadFile(halting);
      assert.equal((await screenAfter(third, 0)).state, "fault");
      assert.match(await third.$eval("#status", (status) => status.textContent), /HALT\.COM on VGA was stopped: .*HLT/);
      await third.close();
    });
  });
}

test("the program and the screen picture download", async () => {
  const page = await openPage(baseUrl);
  const folder = mkdtempSync(join(work, "downloads-"));
  const session = await page.createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder });
  await dropFile(page, "sample.txt", sampleBytes);
  await page.click("#make");
  await offeredProgram(page);
  await page.waitForFunction(() => document.body.dataset.state === "waiting");
  await page.click("#download");
  await page.click("#png");
  const deadline = Date.now() + 10000;
  while (Date.now() < deadline && !(existsSync(join(folder, "SAMPLE.COM")) && existsSync(join(folder, "SAMPLE.png")))) {
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.ok(readFileSync(join(folder, "SAMPLE.COM")).equals(sampleProgram()));
  const png = readFileSync(join(folder, "SAMPLE.png"));
  assert.equal(png.readUInt32BE(16), 720);
  assert.equal(png.readUInt32BE(20), 400);
  assert.equal(await differingPixels(page, png, nativeShot(sampleProgram(), [], "vga")), 0, "the page's picture differs from quillet shot's");

  // A monochrome machine's picture too, after a key.
  await page.select("#machine", "3");
  await page.waitForFunction(() => document.body.dataset.keysTaken === "0" && document.getElementById("status").textContent.includes("MDA"));
  await page.click("[data-key=PgDn]");
  await page.waitForFunction(() => document.body.dataset.keysTaken === "1");
  const mono = Buffer.from(await page.$eval("#screen", (canvas) => canvas.toDataURL("image/png").split(",")[1]), "base64");
  assert.equal(await differingPixels(page, mono, nativeShot(sampleProgram(), ["PgDn"], "mda")), 0, "the page's MDA picture differs from quillet shot's");
  await page.screenshot({ path: join(shots, "web-page.png") });
  await page.close();
  console.log(`screenshots in ${shots}: ${readdirSync(shots).join(", ")}`);
});
