// The DOS code pages on the page, in headless Chromium: the code-page choice and
// "carry the font" give the bytes and the report of native quillet make
// --codepage and --no-font; the screen draws the glyphs the program loads into
// the EGA's or VGA's character generator, as quillet shot draws them, and the
// font before them once the program ends; its text is in the code page's letters
// while the font is loaded.
// Environment: as page_harness.mjs.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import {
  differingPixels, dropFile, env, nativeMake, nativeScreens, nativeShot, nativeText, offeredProgram, openPage, pageReport,
  served, work,
} from "./page_harness.mjs";

const previews = join(dirname(fileURLToPath(import.meta.url)), "../../tests/previews");
const fixture = (name) => readFileSync(join(previews, "fixtures", name));
const golden = (name) => readFileSync(join(previews, "golden", name));

const Texts = {
  russian: fixture("russian.txt"),
  greek: fixture("greek.txt"),
  polish: Buffer.from("Pchnąć w tę łódź jeża\nlub ośm skrzyń fig.\n"),
  english: Buffer.from("The café served naïve visitors.\nNothing here needs another code page.\n"),
};

// The page's fields once the make they start has been answered.
async function setFields(page, codePage, carryFont) {
  const before = await page.evaluate(() => Number(document.body.dataset.generations || 0));
  const changed = await page.evaluate((codePage, carryFont) => {
    const select = document.getElementById("codepage");
    const box = document.getElementById("carry-font");
    const changes = [];
    if (select.value !== codePage) (select.value = codePage), changes.push(select);
    if (box.checked !== carryFont) (box.checked = carryFont), changes.push(box);
    for (const element of changes) element.dispatchEvent(new Event("change"));
    return changes.length > 0;
  }, codePage, carryFont);
  if (!changed) return;
  await page.waitForFunction((n) => Number(document.body.dataset.generations) > n, {}, before);
  await page.waitForFunction(() => document.body.dataset.making === "done");
}

// The screen's canvas as PNG bytes.
const canvasPng = async (page) =>
  Buffer.from((await page.$eval("#screen", (canvas) => canvas.toDataURL("image/png"))).split(",")[1], "base64");

test("the code-page choice and carry the font give the bytes and the report of native quillet make", async () => {
  const page = await openPage(served());
  // Offered as the rest of the options: labelled, auto and the font by default.
  assert.equal(await page.$eval("#codepage", (select) => select.value), "auto");
  assert.equal(await page.$eval("#carry-font", (box) => box.checked), true);
  assert.equal(await page.$eval("#codepage", (select) => select.labels[0].textContent.trim().split("\n")[0]), "Code page");
  const offered = await page.$$eval("#codepage option", (options) => options.map((option) => option.value));
  assert.deepEqual(offered.slice(0, 5), ["auto", "437", "850", "852", "866"]);

  const cases = [
    // text, code page on the page, carry the font, quillet make's options, the code page in the summary
    ["russian", "auto", true, [], "866"],
    ["greek", "auto", true, [], "737"],
    ["polish", "auto", true, [], "852"],
    ["english", "auto", true, [], null],
    ["russian", "auto", false, ["--no-font"], "866"],
    ["russian", "855", true, ["--codepage", "855"], "855"],
    ["greek", "869", false, ["--codepage", "869", "--no-font"], "869"],
    ["polish", "437", true, ["--codepage", "437"], "437"],
  ];
  for (const [language, codePage, carryFont, options, named] of cases) {
    const what = `${language} ${options.join(" ")}`;
    await setFields(page, codePage, carryFont);
    const before = await page.evaluate(() => Number(document.body.dataset.generations || 0));
    await dropFile(page, `${language}.txt`, Texts[language]);
    await page.waitForFunction((n) => Number(document.body.dataset.generations) > n && document.body.dataset.making === "done", {}, before);
    const programName = `${language.toUpperCase().slice(0, 8)}.COM`;
    const native = nativeMake(Texts[language], `${language}.txt`, programName, options);
    assert.ok(native.program, `${what}: native quillet make failed: ${native.report}`);
    assert.ok((await offeredProgram(page)).equals(native.program), `${what}: the program differs`);
    assert.deepEqual(await pageReport(page), native.report, `${what}: the report differs`);
    const summary = native.report[0];
    if (named) assert.match(summary, new RegExp(`; code page ${named}, `), what);
    else assert.doesNotMatch(summary, /code page/, what);
    assert.equal(summary.includes("with the font loader"), carryFont && named !== null && named !== "437", what);
  }
  // Both kept across a reload, as the other options are.
  await setFields(page, "866", false);
  await page.reload();
  await page.waitForSelector("body[data-ready=yes]");
  assert.equal(await page.$eval("#codepage", (select) => select.value), "866");
  assert.equal(await page.$eval("#carry-font", (box) => box.checked), false);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test("the code page is chosen by keyboard alone, and the summary that names it is announced", async () => {
  const page = await openPage(served());
  await dropFile(page, "russian.txt", Texts.russian);
  await offeredProgram(page);
  await page.focus("#viewer");
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "codepage", "Tab does not reach the code page");
  // Down from auto: 437, 850, 852, 866.
  for (let i = 0; i < 4; ++i) await page.keyboard.press("ArrowDown");
  assert.equal(await page.$eval("#codepage", (select) => select.value), "866");
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "carry-font", "Tab does not reach carry the font");
  await page.keyboard.press("Space");
  await page.waitForFunction(() => document.body.dataset.making === "done" && !document.getElementById("download").hidden &&
    !document.getElementById("summary").textContent.includes("font loader"));
  const native = nativeMake(Texts.russian, "russian.txt", "RUSSIAN.COM", ["--codepage", "866", "--no-font"]);
  assert.ok((await offeredProgram(page)).equals(native.program));
  // The summary stands in the report, which is a polite live region.
  assert.equal(await page.$eval("#report", (report) => `${report.getAttribute("role")} ${report.getAttribute("aria-live")}`), "status polite");
  assert.match(await page.$eval("#summary", (summary) => summary.textContent), /; code page 866, as asked; /);
  await page.close();
});

test("the screen shows the glyphs the program loads, as quillet shot draws them, and the font before them once it ends", async () => {
  const page = await openPage(served());
  const cases = [
    // text, the page's machine, its name in the status line, quillet shot's, its golden picture, the cell's size
    ["greek", "vga", "VGA", "vga", "greek-vga.png", [9, 16]],
    ["russian", "vga", "VGA", "vga", "russian-vga.png", [9, 16]],
    ["russian", "ega-mono", "EGA mono", "ega-mono", "russian-ega-mono.png", [9, 14]],
    ["russian", "ega", "EGA", "ega", "russian-ega.png", [8, 14]],
  ];
  for (const [language, machine, machineName, shotMachine, picture, [width, height]] of cases) {
    const what = `${language} on ${shotMachine}`;
    await page.select("#machine", machine);
    await page.evaluate(() => (window.quillet.lastScreen = null));
    await dropFile(page, `${language}.txt`, Texts[language]);
    const program = await offeredProgram(page);
    await page.waitForFunction((status) => window.quillet.lastScreen && document.body.dataset.state === "waiting" &&
      document.getElementById("status").textContent.startsWith(status), {}, `${language.toUpperCase()}.COM on ${machineName},`);
    assert.deepEqual(await page.$eval("#screen", (canvas) => [canvas.width, canvas.height]), [80 * width, 25 * height], what);
    const drawn = await canvasPng(page);
    assert.equal(await differingPixels(page, drawn, golden(picture)), 0, `${what}: the screen differs from ${picture}`);
    assert.equal(await differingPixels(page, drawn, nativeShot(program, [], shotMachine)), 0, `${what}: the screen differs from quillet shot`);
    // The screen's text in the code page's letters, as the native emulated PC prints it.
    const rows = (await page.$eval("#screen-text", (text) => text.textContent)).split("\n").slice(0, 25);
    assert.deepEqual(rows, nativeScreens(program, [], shotMachine)[0].rows, what);
    const firstWord = Texts[language].toString().split(/\s/)[0];
    assert.ok(rows[0].startsWith(firstWord), `${what}: ${rows[0]}`);

    // Esc ends the program, which puts the font before it back.
    await page.focus("#screen");
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => document.body.dataset.state === "ended");
    assert.deepEqual(await page.$eval("#screen", (canvas) => [canvas.width, canvas.height]), [80 * width, 25 * height], what);
    // The page draws the cursor, which DOS shows again; quillet shot draws none:
    // its two lines of 8 pixels are all that may differ.
    const apart = await differingPixels(page, await canvasPng(page), nativeShot(program, ["Esc"], shotMachine));
    assert.ok(apart >= 0 && apart <= 16, `${what}: after Esc, ${apart} pixels differ`);
  }
  // On a CGA the font is fixed: code page 437's glyphs and letters, as quillet shot and pcsim give them.
  await page.select("#machine", "cga");
  await page.waitForFunction(() => document.body.dataset.state === "waiting" && document.getElementById("status").textContent.includes("CGA"));
  const program = nativeMake(Texts.russian, "russian.txt", "RUSSIAN.COM").program;
  assert.equal(await differingPixels(page, await canvasPng(page), nativeShot(program, [], "cga")), 0, "russian on cga");
  const rows = (await page.$eval("#screen-text", (text) => text.textContent)).split("\n").slice(0, 25);
  assert.deepEqual(rows, nativeScreens(program, [], "cga")[0].rows, "russian on cga");
  assert.deepEqual(page.problems, []);
  await page.close();
});

test("the extended Viewer takes another code page than 437 only without the font, as quillet make does, and opened programs name their code page", async () => {
  const page = await openPage(served());
  await page.select("#viewer", "extended");
  await dropFile(page, "russian.txt", Texts.russian);
  await page.waitForFunction(() => document.body.dataset.making === "done" && document.getElementById("summary").textContent !== "");
  // Refused with the font, as native quillet make refuses it, the page's choice named for its option.
  const refused = nativeMake(Texts.russian, "russian.txt", "RUSSIAN.COM", ["--viewer", "extended"]);
  assert.equal(refused.program, null);
  assert.equal(await page.$eval("#summary", (summary) => summary.textContent),
    refused.report[0].replace(/^quillet make: /, "").replace("with --no-font", 'with "carry the font" off'));
  assert.equal(await page.$eval("#download", (link) => link.hidden), true);
  await setFields(page, "auto", false);
  const made = nativeMake(Texts.russian, "russian.txt", "RUSSIAN.COM", ["--viewer", "extended", "--no-font"]);
  assert.ok((await offeredProgram(page)).equals(made.program), "the extended program differs");
  assert.deepEqual(await pageReport(page), made.report);

  // Opened again, each program's text and code page are what quillet text and info give.
  const programs = [
    ["EXT.COM", made.program],
    ["FONT.COM", nativeMake(Texts.russian, "russian.txt", "FONT.COM").program],
    ["GREEK.COM", nativeMake(Texts.greek, "greek.txt", "GREEK.COM", ["--no-font"]).program],
  ];
  for (const [name, program] of programs) {
    const path = join(mkdtempSync(join(work, "opened-")), name);
    writeFileSync(path, program);
    await page.evaluate(() => (document.getElementById("extracted").value = ""));
    await (await page.$("#com-file")).uploadFile(path);
    await page.waitForFunction(() => document.getElementById("extracted").value !== "");
    assert.equal(await page.$eval("#extracted", (area) => area.value), nativeText(program), name);
    const info = execFileSync(env("QUILLET"), ["info", path], { encoding: "utf8" });
    const codePage = info.match(/^ {2}code page: +(.*)$/m)[1];
    assert.match(await page.$eval("#info", (element) => element.textContent), new RegExp(`^Code page: +${codePage.replace(/[()]/g, "\\$&")}$`, "m"), name);
  }
  assert.deepEqual(page.problems, []);
  await page.close();
});
