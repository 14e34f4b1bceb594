// Runs bundles in DOSBox-X, one after the other in one headless Chromium.
//
//   node run_bundles.mjs JOB.JSON
//
// JOB.JSON: {"chromium": path, "runs": [{"input": folder, "output": folder,
// "marker": text, "timeLimitMs": n, "moments": [...]}, ...]}.  Each input
// folder is a bundle as files: .jsdos/dosbox.conf and the drives' folders.  Its
// batch file ends by echoing the marker; DOS's exit fires no event, so the run
// is over when the marker shows on the console, or at its time limit.  Then
// every file of the emulator's file system is read back with fsReadFile (the
// console tap is lossy text) into the output folder, with STATUS.TXT
// ("finished" or "timed out") and CONSOLE.TXT beside it.
//
// Before that the run's moments come in turn, each photographed from the
// emulator's frame: {"heldBy": "C/RUNNER/NAME"}, when HOLD.COM has made that
// file and the screen has settled, or {"awaited": raw RGB file, "width": w,
// "height": h}, when the screen looks as that picture does (every colour
// within less than a step of the VGA's 6-bit levels); then the key "key" (the
// emulator's key code) is typed.  The pictures go to the output folder as
// PICTURE-n.RGB, 8-bit RGB, with their sizes in PICTURES.TXT, a line each.
//
// The package's JSPI worker build of DOSBox-X runs in a page served from a
// loopback server; its Node build and its browser build without JSPI are not
// dependable (crashes, hangs).  A run that times out takes its page with it:
// the next run gets a fresh one.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const emulatorsDist = path.join(here, 'node_modules', 'emulators', 'dist');
const exitGraceMs = 2000;

function filesBelow(root, prefix = '') {
  const files = [];
  for (const entry of fs.readdirSync(path.join(root, prefix), { withFileTypes: true })) {
    const name = prefix ? `${prefix}/${entry.name}` : entry.name;
    if (entry.isDirectory()) files.push(...filesBelow(root, name));
    else files.push(name);
  }
  return files;
}

// The emulators package and an empty page, on 127.0.0.1 only.
function serve() {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    if (url.pathname === '/') {
      response.setHeader('content-type', 'text/html');
      response.end('<!doctype html><title>DOSBox-X</title><script src="/emulators/emulators.js"></script>');
      return;
    }
    const file = path.join(emulatorsDist, path.basename(url.pathname));
    if (!url.pathname.startsWith('/emulators/') || !fs.existsSync(file)) {
      response.statusCode = 404;
      response.end();
      return;
    }
    response.setHeader('content-type', file.endsWith('.wasm') ? 'application/wasm' : 'text/javascript');
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// In the page: start DOSBox-X on the files, wait for the marker, read every
// file back, end the emulator under a timer.  The files come as base64 and are
// decoded into fresh arrays here: the package sends an array's whole buffer, so
// a view into a larger one (a small Node Buffer lies in a shared pool) would
// bring the rest along.
async function runInPage(files, marker, timeLimitMs, exitGraceMs, moments) {
  const decode = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  const encode = (bytes) => {
    let text = '';
    for (let at = 0; at < bytes.length; at += 0x8000) {
      text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
    }
    return btoa(text);
  };
  const timer = (ms) => new Promise((resolve) => setTimeout(() => resolve('timer'), ms));
  emulators.pathPrefix = '/emulators/';
  const entries = files.map(({ path, base64 }) => ({ path, contents: decode(base64) }));
  const ci = await emulators.dosboxXJspiWorker(entries);
  let shown = '';
  const ended = new Promise((resolve) => {
    ci.events().onStdout((text) => {
      shown += text;
      if (shown.includes(marker)) resolve('marker');
    });
  });
  const deadline = Date.now() + timeLimitMs;
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const rgbOf = (image) => {
    const rgb = new Uint8Array(image.width * image.height * 3);
    for (let from = 0, to = 0; to < rgb.length; from += 4, to += 3) {
      rgb[to] = image.data[from];
      rgb[to + 1] = image.data[from + 1];
      rgb[to + 2] = image.data[from + 2];
    }
    return rgb;
  };
  const looksAlike = (a, b) => {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (Math.abs(a[i] - b[i]) > 3) return false;
    return true;
  };
  const exists = async (path) => {
    let node = await ci.fsTree();
    for (const part of path.split('/')) {
      node = (node.nodes ?? []).find((child) => child.name === part);
      if (!node) return false;
    }
    return true;
  };
  const frame = async () => {
    try {
      const image = await ci.screenshot();
      return { width: image.width, height: image.height, rgb: rgbOf(image) };
    } catch {
      return null;  // no frame yet
    }
  };
  const pictures = [];
  for (const moment of moments) {
    let picture = null;
    if (moment.heldBy) {
      while (Date.now() < deadline && !(await exists(moment.heldBy))) await sleep(50);
      // Settled: the same picture twice, a few frames apart.
      let last = null;
      while (Date.now() < deadline) {
        await sleep(150);
        picture = await frame();
        if (picture && last && picture.width === last.width && looksAlike(picture.rgb, last.rgb)) break;
        last = picture;
      }
    } else {
      const awaited = decode(moment.awaited);
      while (Date.now() < deadline) {
        picture = await frame();
        if (picture && picture.width === moment.width && picture.height === moment.height &&
            looksAlike(picture.rgb, awaited)) break;
        await sleep(150);
      }
    }
    if (!picture) break;
    pictures.push({ width: picture.width, height: picture.height, rgb: encode(picture.rgb) });
    if (Date.now() >= deadline) break;
    ci.simulateKeyPress(moment.key);
  }
  const how = await Promise.race([ended, timer(Math.max(0, deadline - Date.now()))]);
  const read = {};
  const walk = async (node, prefix) => {
    for (const child of node.nodes ?? []) {
      const name = prefix ? `${prefix}/${child.name}` : child.name;
      if (child.nodes) await walk(child, name);
      else read[name] = encode(await ci.fsReadFile(name));
    }
  };
  if (how === 'marker') await walk(await ci.fsTree(), '');
  await Promise.race([ci.exit(), timer(exitGraceMs)]);
  return { finished: how === 'marker', console: shown, files: read, pictures };
}

async function main() {
  const job = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
  const server = await serve();
  const address = `http://127.0.0.1:${server.address().port}/`;
  const browser = await puppeteer.launch({
    executablePath: job.chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--mute-audio'],
  });
  const openPage = async () => {
    const page = await browser.newPage();
    await page.goto(address);
    return page;
  };
  let page = await openPage();
  for (const run of job.runs) {
    const started = Date.now();
    const files = filesBelow(run.input).map((name) => ({
      path: name,
      base64: fs.readFileSync(path.join(run.input, name)).toString('base64'),
    }));
    const moments = (run.moments ?? []).map((moment) => ({
      ...moment,
      awaited: moment.awaited ? fs.readFileSync(moment.awaited).toString('base64') : '',
    }));
    // The hard limit of a run, should the page itself stop answering.
    let hardLimit;
    let result;
    try {
      result = await Promise.race([
        page.evaluate(runInPage, files, run.marker, run.timeLimitMs, exitGraceMs, moments),
        new Promise((resolve) => {
          hardLimit = setTimeout(() => resolve(null), run.timeLimitMs + 4 * exitGraceMs);
        }),
      ]);
    } catch (error) {
      result = { finished: false, console: `the page failed: ${error.message}\n`, files: {} };
    }
    clearTimeout(hardLimit);
    if (result === null) result = { finished: false, console: 'the page hung\n', files: {} };
    if (!result.finished) {
      await page.close().catch(() => {});
      page = await openPage();
    }
    fs.mkdirSync(run.output, { recursive: true });
    for (const [name, base64] of Object.entries(result.files)) {
      const file = path.join(run.output, 'files', name);
      fs.mkdirSync(path.dirname(file), { recursive: true });
      fs.writeFileSync(file, Buffer.from(base64, 'base64'));
    }
    const sizes = (result.pictures ?? []).map((picture, number) => {
      fs.writeFileSync(path.join(run.output, `PICTURE-${number}.RGB`), Buffer.from(picture.rgb, 'base64'));
      return `${picture.width} ${picture.height}\n`;
    });
    fs.writeFileSync(path.join(run.output, 'PICTURES.TXT'), sizes.join(''));
    fs.writeFileSync(path.join(run.output, 'CONSOLE.TXT'), result.console);
    fs.writeFileSync(path.join(run.output, 'STATUS.TXT'),
                     `${result.finished ? 'finished' : 'timed out'}\n${Date.now() - started}\n`);
  }
  await browser.close();
  server.closeAllConnections();
  server.close();
}

main().then(() => process.exit(0), (error) => {
  console.error(error);
  process.exit(1);
});
