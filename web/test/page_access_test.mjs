// The web page for everyone, in headless Chromium: axe-core's checks at each
// stage, the whole job by keyboard alone, a phone's width, and what a failed
// make, a program that is not a generated file and a page opened from disk show.
// Environment: as page_harness.mjs.
import assert from "node:assert/strict";
import { mkdtempSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { test } from "node:test";
import {
  dist, dropFile, env, nativeMake, offeredProgram, openPage, sample, sampleBytes, sampleProgram, screenAfter,
  served, shots, work,
} from "./page_harness.mjs";

const axeSource = createRequire(join(env("QUILLET_WEB_MODULES"), "x.js")).resolve("axe-core/axe.min.js");

// axe-core's serious and critical findings on the page as it is now.
async function seriousViolations(page) {
  if (!(await page.evaluate(() => typeof axe !== "undefined"))) await page.addScriptTag({ path: axeSource });
  const violations = await page.evaluate(async () => (await axe.run(document)).violations);
  return violations
    .filter((violation) => violation.impact === "serious" || violation.impact === "critical")
    .map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(" ")).join(", ")}`);
}

const focusedId = (page) => page.evaluate(() => document.activeElement?.id || document.activeElement?.dataset.key || "");

// Presses Tab until the element with this id (or data-key) has the focus.
async function tabTo(page, id, shift = false) {
  for (let i = 0; i < 60; ++i) {
    if ((await focusedId(page)) === id) return;
    if (shift) await page.keyboard.down("Shift");
    await page.keyboard.press("Tab");
    if (shift) await page.keyboard.up("Shift");
  }
  assert.fail(`Tab never reached #${id}`);
}

// The bytes a download link hands over when it is followed.
function catchDownloads(page) {
  return page.evaluate(() => {
    window.followedDownloads = [];
    document.addEventListener("click", (event) => {
      const link = event.target.closest("a[download]");
      if (!link) return;
      event.preventDefault();
      window.followedDownloads.push({ name: link.download, href: link.href });
    }, true);
  });
}

async function followedDownload(page) {
  await page.waitForFunction(() => window.followedDownloads.length > 0);
  const { name, bytes } = await page.evaluate(async () => {
    const { name, href } = window.followedDownloads.shift();
    return { name, bytes: [...new Uint8Array(await (await fetch(href)).arrayBuffer())] };
  });
  return { name, bytes: Buffer.from(bytes) };
}

test("axe-core finds nothing serious on first load, after a make and after opening a program", async () => {
  const page = await openPage(served());
  assert.deepEqual(await seriousViolations(page), [], "on first load");
  await dropFile(page, "sample.txt", sampleBytes);
  await offeredProgram(page);
  await screenAfter(page, 0);
  assert.deepEqual(await seriousViolations(page), [], "after a make");
  const path = join(mkdtempSync(join(work, "axe-")), "SAMPLE.COM");
  writeFileSync(path, sampleProgram());
  await (await page.$("#com-file")).uploadFile(path);
  await page.waitForSelector("#open-part:not([hidden])");
  assert.deepEqual(await seriousViolations(page), [], "after opening a program");
  await page.close();
});

test("the whole job by keyboard alone: choose a file, set options, make, page on the screen, leave it, download", async () => {
  const page = await openPage(served());
  await catchDownloads(page);
  await page.evaluate(() => document.activeElement?.blur());

  // The text file's chooser is reached by Tab and opened by Space.
  await tabTo(page, "text-file");
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.keyboard.press("Space")]);
  await chooser.accept([sample]);
  await page.waitForFunction(() => document.getElementById("name").value === "SAMPLE");

  // Options by keyboard: a width of 60 and a name.
  await tabTo(page, "name");
  await page.keyboard.down("Control");
  await page.keyboard.press("KeyA");
  await page.keyboard.up("Control");
  await page.keyboard.type("WALK");
  await tabTo(page, "width");
  await page.keyboard.press("Backspace");
  await page.keyboard.press("Backspace");
  await page.keyboard.type("60");

  // Enter on the button makes the program; Tab and Space never go to it.
  await tabTo(page, "make");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.getElementById("download").textContent === "Download WALK.COM");
  assert.equal((await screenAfter(page, 0)).state, "waiting");

  // On the screen the keys are the program's; Tab leaves it and is no key of its own.
  await tabTo(page, "screen");
  await page.keyboard.press("PageDown");
  await screenAfter(page, 1);
  await page.keyboard.press("Tab");
  assert.notEqual(await focusedId(page), "screen");
  await page.keyboard.press("PageDown");
  assert.equal(await page.evaluate(() => document.body.dataset.keysTaken), "1", "a key off the screen reached the program");

  // Back to the download, and Enter follows it.
  await tabTo(page, "download", true);
  await page.keyboard.press("Enter");
  const download = await followedDownload(page);
  assert.equal(download.name, "WALK.COM");
  assert.ok(download.bytes.equals(nativeMake(sampleBytes, "sample.txt", "WALK.COM", ["--width", "60"]).program));
  await page.close();
});

test("on a phone the page never scrolls sideways, the keys fit, and the screen goes full screen", async () => {
  const page = await openPage(served(), { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  await dropFile(page, "sample.txt", sampleBytes);
  await offeredProgram(page);
  await screenAfter(page, 0);
  const layout = await page.evaluate(() => ({
    scrollWidth: document.documentElement.scrollWidth,
    keys: [...document.querySelectorAll(".keys button")].map((button) => button.getBoundingClientRect().right),
    screen: document.getElementById("screen").getBoundingClientRect().right,
  }));
  assert.ok(layout.scrollWidth <= 390, `the page is ${layout.scrollWidth} pixels wide`);
  assert.ok(Math.max(...layout.keys, layout.screen) <= 390, `a key or the screen reaches ${Math.max(...layout.keys, layout.screen)}`);
  // The README's picture at a phone's width: the program running, its keys below.
  await page.$eval("#run-heading", (heading) => heading.scrollIntoView());
  await page.screenshot({ path: join(shots, "web-page-phone.png"), fullPage: false });

  await page.tap("#full-screen");
  await page.waitForFunction(() => document.fullscreenElement?.id === "screen-box");
  const width = await page.$eval("#screen", (canvas) => canvas.getBoundingClientRect().width);
  assert.ok(width >= 350, `the full screen's screen is ${width} pixels wide`);
  assert.equal(await focusedId(page), "screen");
  await page.close();
});

test("a failed make leaves no download of the program before, and says why in sight", async () => {
  const page = await openPage(served(), { width: 1280, height: 800 });
  await dropFile(page, "sample.txt", sampleBytes);
  await offeredProgram(page);
  await page.$eval("#colour", (input) => (input.value = ""));
  await page.click("#colour");
  await page.keyboard.type("blue-on-blue");
  await page.click("#make");
  await page.waitForSelector("#summary.error");
  const native = nativeMake(sampleBytes, "sample.txt", "SAMPLE.COM", ["--colour", "blue-on-blue"]);
  assert.equal(native.program, null);
  assert.equal(await page.$eval("#summary", (p) => p.textContent), native.report[0].replace(/^quillet make: /, ""));
  assert.equal(await page.$eval("#download", (link) => link.hidden || link.offsetParent === null), true);
  assert.equal(await page.$eval("#download", (link) => link.hasAttribute("href")), false);
  const rect = await page.$eval("#summary", (p) => JSON.parse(JSON.stringify(p.getBoundingClientRect())));
  assert.ok(rect.top >= 0 && rect.bottom <= 800, `the error is at ${rect.top} to ${rect.bottom}, out of sight`);
  assert.equal(await page.evaluate(() => document.body.dataset.state), "none");
  await page.close();
});

test("opened programs: one that is not a generated file is said to be one; one too large for a .COM program is refused", async () => {
  const folder = mkdtempSync(join(work, "others-"));
  const other = join(folder, "EXIT.COM");
  writeFileSync(other, Buffer.from([0xb8, 0x05, 0x4c, 0xcd, 0x21])); // mov ax,4C05h; int 21h
  const big = join(folder, "BIG.COM");
  writeFileSync(big, Buffer.alloc(147000, 0x90));
  const page = await openPage(served());
  await (await page.$("#com-file")).uploadFile(other);
  await page.waitForSelector("#open-part:not([hidden])");
  assert.match(await page.$eval("#info", (info) => info.textContent),
    /^EXIT\.COM is not a generated file: .*This page runs generated files; others may stop at a DOS call it does not emulate\.$/);
  assert.equal(await page.$eval("#text-download", (link) => link.hidden), true);
  await (await page.$("#com-file")).uploadFile(big);
  await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("BIG.COM"));
  assert.equal(await page.$eval("#status", (status) => status.textContent),
    "BIG.COM is 147,000 bytes, too large for a .COM program (at most 65,278).");
  await page.close();
});

test("index.html opened from disk points at once to quillet.html", async () => {
  const page = await openPage(pathToFileURL(join(dist, "index.html")).href, undefined, { ready: false });
  await page.waitForSelector("#from-disk:not([hidden])", { timeout: 2000 });
  assert.equal(await page.$eval("#from-disk a", (link) => new URL(link.href).pathname.endsWith("/quillet.html")), true);
  await page.close();
});
