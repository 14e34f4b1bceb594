// Writes the page into the dist folder: index.html with its files beside it, for
// a web server, and quillet.html, everything in one file, for opening from disk.
//   assemble_page.mjs --page DIR --glyphs glyphs.js --module quillet_wasm.js
//                     --single-module quillet_wasm_single.js --example sample.txt
//                     --zip fflate/umd/index.js --code-pages code_pages.list --dist DIR
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { basename, dirname, join } from "node:path";

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].slice(2)] = process.argv[i + 1];
for (const name of ["page", "glyphs", "module", "single-module", "example", "zip", "code-pages", "dist"]) {
  if (!args[name]) {
    console.error(`assemble_page: --${name} is missing`);
    process.exit(2);
  }
}

const read = (path) => readFileSync(path, "utf8");
mkdirSync(args.dist, { recursive: true });

// The example text to try, as a script beside the glyph table.
const exampleScript = join(args.dist, "example.js");
// Its bytes as they are: the page takes it as it takes a dropped file.
writeFileSync(
  exampleScript,
  `// The example text the page offers to try: the bytes of ${basename(args.example)}.\n` +
    `const QuilletExample = { name: ${JSON.stringify(basename(args.example))}, bytes: "${readFileSync(args.example).toString("base64")}" };\n`,
);

// The page's own scripts in the order they run; the tables first.
const pageScripts = [args.glyphs, exampleScript, join(args.page, "screen.js"), join(args.page, "page.js")];
// The code-page choice offers the family as common/code_pages/code_pages.list
// names it, in its order: "866: Russian and Belarusian".
const escaped = (text) => text.replace(/&/g, "&amp;").replace(/</g, "&lt;");
const codePageOptions = read(args["code-pages"])
  .split("\n")
  .map((line) => line.replace(/#.*/, "").trim())
  .filter((line) => line)
  .map((line) => {
    const [, number, languages] = line.match(/^(\d+)\s+\S+\s+(.*)$/);
    return `<option value="${number}">${number}: ${escaped(languages)}</option>`;
  })
  .join("\n        ");
const template = read(join(args.page, "index.html")).replace("<!-- code pages -->", () => codePageOptions);

// Text inside <script> or <style> ends at "</script" or "</style"; a JavaScript
// string or comment says the same with the slash escaped.
const inline = (text) => text.replace(/<\/(script|style)/gi, "<\\/$1");

const served = template
  .replace("<!-- style -->", '<link rel="stylesheet" href="style.css">')
  .replace("<!-- scripts -->", pageScripts.map((path) => `<script src="${basename(path)}"></script>`).join("\n"));
writeFileSync(join(args.dist, "index.html"), served);
for (const path of [...pageScripts.filter((path) => path !== exampleScript), join(args.page, "style.css"), join(args.page, "worker.js"), args.module]) {
  copyFileSync(path, join(args.dist, basename(path)));
}
// The worker loads fflate only for a split text.
copyFileSync(args.zip, join(args.dist, "fflate.js"));
copyFileSync(args.module.replace(/\.js$/, ".wasm"), join(args.dist, basename(args.module).replace(/\.js$/, ".wasm")));

const workerSource = [read(args["single-module"]), read(args.zip), read(join(args.page, "worker.js"))].join("\n");
const single = template
  .replace("<!-- style -->", () => `<style>\n${inline(read(join(args.page, "style.css")))}</style>`)
  .replace("<!-- scripts -->", () =>
    `<script type="text/plain" id="worker-source">\n${inline(workerSource)}</script>\n` +
    pageScripts.map((path) => `<script>\n${inline(read(path))}</script>`).join("\n"));
writeFileSync(join(args.dist, "quillet.html"), single);
