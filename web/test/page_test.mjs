// The web page in headless Chromium, as a person uses it: served from a loopback
// web server and opened from disk, a text dropped in and typed, keys pressed, a
// program opened, files downloaded; each result held against the native programs.
// Environment: as page_harness.mjs.
import assert from "node:assert/strict";
import { existsSync, mkdtempSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { describe, test } from "node:test";
import {
  attributeRuns, differingPixels, dist, dropFile, nativeMake, nativeScreens, nativeShot, nativeText,
  offeredProgram, openPage, pageReport, sampleBytes, sampleProgram, screenAfter, served, shots, work,
} from "./page_harness.mjs";

for (const where of ["served", "from disk"]) {
  describe(`the page ${where}`, () => {
    const url = () => (where === "served" ? served() : pathToFileURL(join(dist, "quillet.html")).href);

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
      for (const [machine, value, tail] of [["vga", "vga", ""], ["mda", "mda", ""], ["cga", "cga", " /s"]]) {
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
  const page = await openPage(served());
  const folder = mkdtempSync(join(work, "downloads-"));
  const session = await page.createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder, browserContextId: page.browserContext().id });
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
  await page.select("#machine", "mda");
  await page.waitForFunction(() => document.body.dataset.keysTaken === "0" && document.getElementById("status").textContent.includes("MDA"));
  await page.click("[data-key=PgDn]");
  await page.waitForFunction(() => document.body.dataset.keysTaken === "1");
  const mono = Buffer.from(await page.$eval("#screen", (canvas) => canvas.toDataURL("image/png").split(",")[1]), "base64");
  assert.equal(await differingPixels(page, mono, nativeShot(sampleProgram(), ["PgDn"], "mda")), 0, "the page's MDA picture differs from quillet shot's");
  await page.screenshot({ path: join(shots, "web-page.png") });
  await page.close();
  console.log(`screenshots in ${shots}: ${readdirSync(shots).join(", ")}`);
});
