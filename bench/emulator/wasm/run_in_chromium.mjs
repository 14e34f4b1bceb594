// Runs emulator_bench_wasm.js (a single-file module) in headless Chromium and
// prints what it prints.  node run_in_chromium.mjs MODULE.js NODE_MODULES_DIR
import { readFileSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { join } from "node:path";

const [modulePath, modules] = process.argv.slice(2);
const puppeteer = createRequire(join(modules, "x.js"))("puppeteer-core");
const page = `<!doctype html><meta charset="utf-8"><title>emulator bench</title>
<script>
  window.lines = [];
  var Module = { print: (line) => window.lines.push(line), printErr: (line) => window.lines.push("stderr " + line),
                 onExit: () => { window.done = true; } };
</script><script src="bench.js"></script>`;
const server = createServer((request, response) => {
  if (request.url === "/bench.js") response.writeHead(200, { "Content-Type": "text/javascript" }).end(readFileSync(modulePath));
  else response.writeHead(200, { "Content-Type": "text/html" }).end(page);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  headless: true,
  args: ["--no-sandbox", "--disable-gpu"],
});
try {
  const tab = await browser.newPage();
  await tab.goto(`http://127.0.0.1:${server.address().port}/`);
  await tab.waitForFunction(() => window.done === true, { timeout: 300000, polling: 200 });
  for (const line of await tab.evaluate(() => window.lines)) console.log(line);
} finally {
  await browser.close();
  server.close();
}
