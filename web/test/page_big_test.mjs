// Large texts in headless Chromium: a 10 MB file read and prepared in the worker,
// never put into the text area, refused with an offer of parts; a text split into
// parts downloads as one zip, or part by part, each part native quillet make's.
// Environment: as page_harness.mjs.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { test } from "node:test";
import { dist, env, openPage, pageReport, screenAfter, served, work } from "./page_harness.mjs";

// The page's own zip library, to read what the page packed.
const fflate = createRequire(join(dist, "x.js"))(join(dist, "fflate.js"));

// native quillet make --split: every part's name and bytes, and the report.
function nativeSplit(text, textName, programName) {
  const folder = mkdtempSync(join(work, "split-"));
  writeFileSync(join(folder, textName), text);
  const run = spawnSync(env("QUILLET"), ["make", textName, "-o", programName, "--split"], { cwd: folder, encoding: "utf8" });
  assert.equal(run.status, 0, run.stderr);
  const parts = Object.fromEntries(readdirSync(folder).filter((name) => name.endsWith(".COM")).map((name) => [name, readFileSync(join(folder, name))]));
  return { parts, report: run.stderr.split("\n").filter((line) => line) };
}

// A text of paragraphs with blank lines between, about size bytes.
function paragraphs(size) {
  const paragraph = "A line of words that goes on for a while, about as long as a line of a book.\n".repeat(6) + "\n";
  return Buffer.from(paragraph.repeat(Math.ceil(size / paragraph.length)));
}

test("a 10 MB file is read in the worker, shown by its name, size and start, and refused with an offer of parts", async () => {
  const folder = mkdtempSync(join(work, "big-"));
  const path = join(folder, "huge.txt");
  const text = paragraphs(10 * 1024 * 1024);
  writeFileSync(path, text);
  const page = await openPage(served());
  await (await page.$("#text-file")).uploadFile(path);
  await page.waitForSelector("#summary.error", { timeout: 60000 });
  assert.equal(await page.$eval("#text", (area) => area.value.length), 0, "the text went into the text area");
  assert.equal(await page.$eval("#big-text", (part) => part.hidden), false);
  assert.match(await page.$eval("#big-text-facts", (p) => p.textContent), new RegExp(`^huge\\.txt: ${text.length.toLocaleString("en")} bytes`));
  assert.ok((await page.$eval("#big-text-preview", (pre) => pre.textContent)).startsWith("A line of words"));
  assert.match(await page.$eval("#summary", (p) => p.textContent), /^HUGE\.COM would be [\d,]+ bytes, over the limit of 64,768: [\d,]+ bytes must go \(or use --split\)$/);
  assert.equal(await page.$eval("#download", (link) => link.hidden), true);
  assert.equal(await page.$eval("#split-now", (button) => button.textContent), "Split it into parts");
  await page.close();
});

test("a text split into parts downloads as one zip and part by part, each part the one native quillet make --split writes", async () => {
  const text = paragraphs(300 * 1024);
  const native = nativeSplit(text, "long.txt", "LONG.COM");
  assert.ok(Object.keys(native.parts).length >= 5);
  const folder = mkdtempSync(join(work, "long-"));
  writeFileSync(join(folder, "long.txt"), text);
  const page = await openPage(served());
  await (await page.$("#text-file")).uploadFile(join(folder, "long.txt"));
  await page.waitForSelector("#split-now");
  await page.click("#split-now");
  await page.waitForFunction(() => /^Download the \d+ parts as LONG\.zip$/.test(document.getElementById("download").textContent));
  assert.deepEqual(await pageReport(page), native.report);

  const zip = Buffer.from(await page.evaluate(async () => [...new Uint8Array(await (await fetch(document.getElementById("download").href)).arrayBuffer())]));
  const entries = fflate.unzipSync(new Uint8Array(zip));
  assert.deepEqual(Object.keys(entries).sort(), Object.keys(native.parts).sort());
  for (const [name, bytes] of Object.entries(entries)) assert.ok(Buffer.from(bytes).equals(native.parts[name]), `${name} differs`);

  // One part by itself, and the first part running.
  const second = await page.evaluate(async () => {
    const caught = new Promise((resolve) => {
      document.addEventListener("click", (event) => {
        const link = event.target.closest("a[download]");
        if (!link) return;
        event.preventDefault();
        fetch(link.href).then((answer) => answer.arrayBuffer()).then((buffer) => resolve({ name: link.download, bytes: [...new Uint8Array(buffer)] }));
      }, true);
    });
    document.querySelectorAll("#parts button")[1].click();
    return caught;
  });
  assert.equal(second.name, "LONG2.COM");
  assert.ok(Buffer.from(second.bytes).equals(native.parts["LONG2.COM"]));
  assert.equal((await screenAfter(page, 0)).state, "waiting");
  assert.match(await page.$eval("#status", (status) => status.textContent), /^LONG1\.COM on VGA/);
  await page.close();
});

// Every code point of the Basic Multilingual Plane on a line of its own, alone
// and before a combining acute, through the page and through native quillet
// make: the same parts, byte for byte, so the page's Unicode data is quillet's.
test("every code point of the Basic Multilingual Plane converts on the page as with native quillet make", async () => {
  const codePoints = [];
  for (let c = 0; c <= 0xffff; ++c) if (c < 0xd800 || c > 0xdfff) codePoints.push(c);
  const folder = mkdtempSync(join(work, "bmp-"));
  const page = await openPage(served());
  await page.click("#split");
  for (const [name, tail] of [["alone.txt", ""], ["acute.txt", "\u0301"]]) {
    const text = Buffer.from(codePoints.map((c) => String.fromCharCode(c) + tail + "\n").join(""));
    const stem = name.replace(/\.txt$/, "").toUpperCase();
    const native = nativeSplit(text, name, `${stem}.COM`);
    writeFileSync(join(folder, name), text);
    await (await page.$("#text-file")).uploadFile(join(folder, name));
    // A guard against a hang, not a measure: taking these 190,000 lines runs
    // close to puppeteer's 30 s default on a loaded machine.
    await page.waitForFunction((name) => document.getElementById("text-source").textContent.startsWith(name) || document.getElementById("big-text-facts").textContent.startsWith(name), { timeout: 180000 }, name);
    await page.waitForFunction((zipName) => document.body.dataset.making === "done" && document.getElementById("download").textContent.endsWith(` parts as ${zipName}`), { timeout: 180000 }, `${stem}.zip`);
    const zip = Buffer.from(await page.evaluate(async () => [...new Uint8Array(await (await fetch(document.getElementById("download").href)).arrayBuffer())]));
    const entries = fflate.unzipSync(new Uint8Array(zip));
    assert.deepEqual(Object.keys(entries).sort(), Object.keys(native.parts).sort(), name);
    for (const [part, bytes] of Object.entries(entries)) assert.ok(Buffer.from(bytes).equals(native.parts[part]), `${name}: ${part} differs`);
  }
  await page.close();
});
