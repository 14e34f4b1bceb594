// The page's options and what it does for a person unasked, in headless
// Chromium: each option taken and refused as native quillet make takes and
// refuses it, with its message; the program made again on a change; the
// example; the text and options kept across a reload until forgotten.
// Environment: as page_harness.mjs.
import assert from "node:assert/strict";
import { test } from "node:test";
import { dropFile, nativeMake, offeredProgram, openPage, sampleBytes, served } from "./page_harness.mjs";

// Types into a field as a person does: everything in it replaced.
async function typeInto(page, id, text) {
  await page.focus(`#${id}`);
  await page.keyboard.down("Control");
  await page.keyboard.press("KeyA");
  await page.keyboard.up("Control");
  await page.keyboard.press("Backspace");
  if (text) await page.keyboard.type(text);
}

const generations = (page) => page.evaluate(() => Number(document.body.dataset.generations || 0));

// quillet make's message as the page words it: the page's field for the option.
const asOnThePage = (line) =>
  line.replace(/^quillet make: /, "").replace(/^--width: (.*) \(quillet make --help explains\)$/, "Width: $1");

test("each option is taken and refused as native quillet make takes and refuses it, with its message", async () => {
  const page = await openPage(served());
  await dropFile(page, "sample.txt", sampleBytes);
  await offeredProgram(page);
  const cases = [
    // field, value on the page, quillet make's words for it
    ["width", "12.5", ["--width", "12.5"]],
    ["width", "0", ["--width", "0"]],
    ["width", "0x10", ["--width", "0x10"]],
    ["width", "33", ["--width", "33"]],
    ["name", "A B", ["-o", "A B.COM"]],
    ["name", "TOOLONGNAME", ["-o", "TOOLONGNAME.COM"]],
    ["name", "GPL-3", ["-o", "GPL-3.COM"]],
    ["colour", "pink-on-blue", ["--colour", "pink-on-blue"]],
    ["colour", "0x11", ["--colour", "0x11"]],
    ["colour", "1Fh", ["--colour", "1Fh"]],
  ];
  for (const [field, value, words] of cases) {
    const before = await generations(page);
    await typeInto(page, field, value);
    await page.waitForFunction((n) => Number(document.body.dataset.generations) > n, {}, before);
    await page.waitForFunction(() => document.body.dataset.making === "done");
    const output = words[0] === "-o" ? words[1] : "SAMPLE.COM";
    const native = nativeMake(sampleBytes, "sample.txt", output, words[0] === "-o" ? [] : words);
    const summary = await page.$eval("#summary", (p) => p.textContent);
    if (native.program) {
      assert.ok((await offeredProgram(page)).equals(native.program), `${field} ${value}: the program differs`);
    } else {
      assert.equal(summary, asOnThePage(native.report[0]), `${field} ${value}`);
      assert.equal(await page.$eval("#download", (link) => link.hidden), true, `${field} ${value}: a download stayed`);
    }
    await typeInto(page, field, { width: "80", name: "SAMPLE", colour: "white-on-blue" }[field]);
  }

  // Cut lines keep 80 columns: the width is not offered with them, as --cut takes no --width.
  await page.select("#fit", "cut");
  assert.equal(await page.$eval("#width", (input) => input.disabled), true);
  await page.waitForFunction(() => document.getElementById("download").textContent === "Download SAMPLE.COM" && !document.getElementById("download").hidden);
  assert.ok((await offeredProgram(page)).equals(nativeMake(sampleBytes, "sample.txt", "SAMPLE.COM", ["--cut"]).program));
  await page.close();
});

test("a change of the text or an option makes the program again, once the typing stops", async () => {
  const page = await openPage(served());
  await typeInto(page, "text", "One line.\nA second line, long enough to wrap at twenty columns.\n");
  await offeredProgram(page);
  const before = await generations(page);
  await typeInto(page, "width", "20");
  await page.waitForFunction((n) => Number(document.body.dataset.generations) > n, {}, before);
  await new Promise((resolve) => setTimeout(resolve, 600));
  assert.equal(await generations(page), before + 1, "one make for the change, not one a keystroke");
  const native = nativeMake("One line.\nA second line, long enough to wrap at twenty columns.\n", "notes.txt", "NOTES.COM", ["--width", "20"]);
  assert.ok((await offeredProgram(page)).equals(native.program));
  await page.close();
});

test("the example makes the sample's program; the text and options stay across a reload until forgotten", async () => {
  const page = await openPage(served());
  await page.click("#example");
  await page.waitForFunction(() => document.getElementById("download").textContent === "Download SAMPLE.COM");
  assert.ok((await offeredProgram(page)).equals(nativeMake(sampleBytes, "sample.txt", "SAMPLE.COM").program));

  await typeInto(page, "text", "Kept text.\n");
  await typeInto(page, "name", "KEPT");
  await typeInto(page, "colour", "yellow-on-red");
  await page.reload();
  await page.waitForSelector("body[data-ready=yes]");
  assert.equal(await page.$eval("#text", (area) => area.value), "Kept text.\n");
  assert.equal(await page.$eval("#colour", (input) => input.value), "yellow-on-red");
  await page.waitForFunction(() => document.getElementById("download").textContent === "Download KEPT.COM");
  assert.ok((await offeredProgram(page)).equals(nativeMake("Kept text.\n", "kept.txt", "KEPT.COM", ["--colour", "yellow-on-red"]).program));

  await Promise.all([page.waitForNavigation(), page.click("#forget")]);
  await page.waitForSelector("body[data-ready=yes]");
  assert.equal(await page.$eval("#text", (area) => area.value), "");
  assert.equal(await page.$eval("#colour", (input) => input.value), "white-on-blue");
  await page.close();
});
