// Writes the screen's 256 glyphs as a script: glyph_table.mjs FONT.psf.gz OUT.js.
// The font is a PC screen font (PSF 1 or 2) of 8 x 16 glyphs in code-page-437
// order, as default8x16.psf.gz of Debian's console-data is; its glyphs are
// under the GNU GPL version 2, which the written script states.  Nothing of the
// font is kept in the repository: the build takes it from the package.
import { readFileSync, writeFileSync } from "node:fs";
import { gunzipSync } from "node:zlib";

const [fontPath, outPath] = process.argv.slice(2);
if (!fontPath || !outPath) {
  console.error("usage: glyph_table.mjs FONT.psf.gz OUT.js");
  process.exit(2);
}

function glyphsOf(font) {
  if (font[0] === 0x36 && font[1] === 0x04) {
    const height = font[3];
    return { height, count: font[2] & 1 ? 512 : 256, start: 4 };
  }
  if (font.readUInt32LE(0) === 0x864ab572) {
    const start = font.readUInt32LE(8);
    const count = font.readUInt32LE(16);
    const height = font.readUInt32LE(24);
    const width = font.readUInt32LE(28);
    if (width !== 8) throw new Error(`glyphs ${width} pixels wide, not 8`);
    return { height, count, start };
  }
  throw new Error("not a PC screen font");
}

let font;
try {
  const raw = readFileSync(fontPath);
  font = raw[0] === 0x1f && raw[1] === 0x8b ? gunzipSync(raw) : raw;
  const { height, count, start } = glyphsOf(font);
  if (height !== 16 || count < 256) throw new Error(`${count} glyphs of height ${height}`);
  const glyphs = font.subarray(start, start + 256 * 16);
  writeFileSync(
    outPath,
    `// The screen's glyphs: 256 of 8 x 16 pixels in code-page-437 order, one byte a
// row, the leftmost pixel in bit 7.  Taken at build time from ${fontPath.split("/").pop()}
// of Debian's console-data package, under the GNU General Public License version 2.
const QuilletGlyphs = "${glyphs.toString("base64")}";
`,
  );
} catch (error) {
  console.error(`glyph_table: ${fontPath}: ${error.message}`);
  process.exit(1);
}
