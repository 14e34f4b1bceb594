// Draws the emulated PC's text screen: 80 x 25 cells 9 pixels wide, as a VGA
// shows its text mode, or 8 wide on a colour EGA.  The ninth pixel column
// repeats the eighth for the line-drawing characters C0h to DFh and is
// background for the others.  On an EGA or VGA the glyphs are those the
// character generator holds, as high as the adapter's characters (16 lines on
// the VGA, 14 on the EGA: 640 or 720 x 350), so a program that loads its font
// is drawn in it, as quillet shot draws it; on a CGA or MDA they are the console
// font's, 16 lines high.  The colours of each attribute come from the worker,
// which has them from the previewers' one rule: blinking off, so bit 7 gives a
// bright background, and grey with normal, intense, reverse, underlined and
// invisible cells on a monochrome adapter.
"use strict";

const ScreenColumns = 80;
const ScreenRows = 25;
const VgaCellWidth = 9;
const ConsoleFontHeight = 16;
const GlyphSlotBytes = 32; // a glyph's slot in the character generator

// The console font's 256 glyphs of 16 lines, which the emulated PC's character
// generator also holds at the start.
const GlyphBytes = Uint8Array.from(atob(QuilletGlyphs), (c) => c.charCodeAt(0));

class TextScreen {
  constructor(canvas) {
    this.canvas = canvas;
    this.context = canvas.getContext("2d");
    this.resize(VgaCellWidth, ConsoleFontHeight);
  }

  // Cells of `cellWidth` by `cellHeight` pixels: the canvas 80 times as wide and 25 times as high.
  resize(cellWidth, cellHeight) {
    if (this.cellWidth === cellWidth && this.cellHeight === cellHeight) return;
    this.cellWidth = cellWidth;
    this.cellHeight = cellHeight;
    this.canvas.width = ScreenColumns * cellWidth;
    this.canvas.height = ScreenRows * cellHeight;
    this.image = this.context.createImageData(ScreenColumns * cellWidth, ScreenRows * cellHeight);
    this.pixels = new Uint32Array(this.image.data.buffer);
  }

  // page: 4,000 bytes, character then attribute; colours: 7 bytes an attribute
  // (foreground and background red, green, blue, then 1 for an underline);
  // cursor: {row, column, visible}; generator: {glyphs, height}, the character
  // generator's 256 slots of 32 bytes and the adapter's character height on an
  // EGA or VGA, else null; cellWidth: 9, or 8 on a colour EGA.
  draw(page, colours, cursor, generator = null, cellWidth = VgaCellWidth) {
    const cellHeight = generator ? generator.height : ConsoleFontHeight;
    const glyphs = generator ? generator.glyphs : GlyphBytes;
    const glyphBytes = generator ? GlyphSlotBytes : ConsoleFontHeight;
    const underlineRow = cellHeight - 1;
    this.resize(cellWidth, cellHeight);
    const width = ScreenColumns * cellWidth;
    for (let row = 0; row < ScreenRows; ++row) {
      for (let column = 0; column < ScreenColumns; ++column) {
        const offset = (row * ScreenColumns + column) * 2;
        const code = page[offset];
        const look = page[offset + 1] * 7;
        const fgPixel = TextScreen.pixel(colours, look);
        const bgPixel = TextScreen.pixel(colours, look + 3);
        const underline = colours[look + 6] === 1;
        const lineDrawing = code >= 0xc0 && code <= 0xdf;
        const showCursor = cursor && cursor.visible && cursor.row === row && cursor.column === column;
        let at = row * cellHeight * width + column * cellWidth;
        for (let y = 0; y < cellHeight; ++y, at += width) {
          let bits = glyphs[code * glyphBytes + y];
          if ((underline && y === underlineRow) || (showCursor && y >= cellHeight - 3 && y < cellHeight - 1)) bits = 0xff;
          for (let x = 0; x < 8; ++x) this.pixels[at + x] = bits & (0x80 >> x) ? fgPixel : bgPixel;
          if (cellWidth > 8) this.pixels[at + 8] = lineDrawing && bits & 1 ? fgPixel : bgPixel;
        }
      }
    }
    this.context.putImageData(this.image, 0, 0);
  }

  // A black screen: no program runs.
  clear() {
    this.resize(VgaCellWidth, ConsoleFontHeight);
    this.pixels.fill(0xff000000);
    this.context.putImageData(this.image, 0, 0);
  }

  // Red, green and blue at colours[at] as the canvas's little-endian RGBA word.
  static pixel(colours, at) {
    return (0xff000000 | (colours[at + 2] << 16) | (colours[at + 1] << 8) | colours[at]) >>> 0;
  }
}
