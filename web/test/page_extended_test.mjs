// The extended Viewer on the page, in headless Chromium: chosen by keyboard, it
// gives the bytes and the report of native quillet make --viewer extended, its
// keys (find, go to line, help) give on the screen what the native emulated PC
// shows, and the choice stays across a reload.
// Environment: as page_harness.mjs.
import assert from "node:assert/strict";
import { mkdtempSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import {
  attributeRuns, dropFile, nativeMake, nativeScreens, nativeText, offeredProgram, openPage, pageReport,
  sampleBytes, screenAfter, served, work,
} from "./page_harness.mjs";

const extendedProgram = (options = []) =>
  nativeMake(sampleBytes, "sample.txt", "SAMPLE.COM", ["--viewer", "extended", ...options]);

// The Viewer chosen as a person does by keyboard: Tab from the encoding, then Down.
async function chooseExtended(page) {
  await page.focus("#encoding");
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "viewer", "Tab does not reach the Viewer");
  await page.keyboard.press("ArrowDown");
  assert.equal(await page.$eval("#viewer", (select) => select.value), "extended");
}

test("the extended Viewer gives the bytes and the report of native quillet make --viewer extended", async () => {
  const page = await openPage(served());
  await dropFile(page, "sample.txt", sampleBytes);
  await offeredProgram(page);
  await chooseExtended(page);
  // The extended Viewer takes the whole text, as --split with it is refused.
  assert.equal(await page.$eval("#split", (box) => box.disabled), true);
  const cases = [
    // fields set on the page, quillet make's options for them
    [{}, []],
    [{ fit: "cut", colour: "yellow-on-red" }, ["--cut", "--colour", "yellow-on-red"]],
  ];
  for (const [fields, options] of cases) {
    for (const [id, value] of Object.entries(fields)) {
      if (id === "fit") await page.select("#fit", value);
      else await page.$eval(`#${id}`, (input, value) => ((input.value = value), input.dispatchEvent(new Event("input"))), value);
    }
    const native = extendedProgram(options);
    await page.waitForFunction((size) => document.body.dataset.making === "done" && document.getElementById("download").hidden === false &&
      document.getElementById("summary").textContent.includes(`${size.toLocaleString("en")} bytes`), {}, native.program.length);
    assert.ok((await offeredProgram(page)).equals(native.program), `${options.join(" ")}: the program differs`);
    assert.deepEqual(await pageReport(page), native.report, `${options.join(" ")}: the report differs`);
  }

  // Opened again, it runs and gives its text and facts as native quillet does.
  const path = join(mkdtempSync(join(work, "extended-")), "SAMPLE.COM");
  const program = extendedProgram().program;
  writeFileSync(path, program);
  await page.evaluate(() => (window.quillet.lastScreen = null));
  await (await page.$("#com-file")).uploadFile(path);
  await page.waitForSelector("#open-part:not([hidden])");
  assert.equal((await screenAfter(page, 0)).rows.join("\n"), nativeScreens(program, [], "vga")[0].rows.join("\n"));
  assert.equal(await page.$eval("#extracted", (area) => area.value), nativeText(program));
  assert.match(await page.$eval("#info", (info) => info.textContent), /Viewer: +extended, the one this page carries/);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test("the extended program's keys give, key by key, the screens of the native emulated PC; the choice is kept", async () => {
  // End, a find typed on the legend row, the next and the one before, help,
  // go to line, and the end.
  const keys = ["End", "Up", "/", "t", "h", "e", "Enter", "n", "N", "F1", "x", "G", "4", "0", "Enter", "Esc"];
  const pressed = { Up: "ArrowUp", Esc: "Escape" };
  for (const [machine, value] of [["vga", "vga"], ["mda", "mda"]]) {
    const page = await openPage(served());
    await page.select("#machine", value);
    await chooseExtended(page);
    await dropFile(page, "sample.txt", sampleBytes);
    const program = extendedProgram().program;
    assert.ok((await offeredProgram(page)).equals(program));
    const expected = nativeScreens(program, keys, machine);
    assert.equal(expected.length, keys.length + 1);
    await screenAfter(page, 0);
    await page.focus("#screen");
    for (let i = 0; i <= keys.length; ++i) {
      if (i > 0) await page.keyboard.press(pressed[keys[i - 1]] || keys[i - 1]);
      const shown = await screenAfter(page, i);
      assert.deepEqual(shown.rows, expected[i].rows, `${machine}: the rows after ${keys.slice(0, i).join(",")}`);
      assert.deepEqual(attributeRuns(shown.page), expected[i].attributes, `${machine}: the attributes after ${i} keys`);
    }
    assert.equal((await screenAfter(page, keys.length)).state, "ended");

    if (machine === "vga") {
      // Across a reload the choice stays, and a typed text is made with it.
      await page.reload();
      await page.waitForSelector("body[data-ready=yes]");
      assert.equal(await page.$eval("#viewer", (select) => select.value), "extended");
      await page.type("#text", "Kept with the extended Viewer.\n");
      await page.waitForFunction(() => document.body.dataset.making === "done" && !document.getElementById("download").hidden);
      const kept = nativeMake("Kept with the extended Viewer.\n", "sample.txt", "SAMPLE.COM", ["--viewer", "extended"]);
      assert.ok((await offeredProgram(page)).equals(kept.program), "after a reload: the program differs");
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  }
});
