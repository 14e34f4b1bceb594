// Draws the emulated PC's text screen: 80 x 25 cells of 9 x 16 pixels, as a VGA
// shows its text mode.  The ninth pixel column repeats the eighth for the line-
// drawing characters C0h to DFh and is background for the others.  The colours
// of each attribute come from the worker, which has them from the previewers'
// one rule: blinking off, so bit 7 gives a bright background, and grey with
// normal, intense, reverse, underlined and invisible cells on a monochrome adapter.
"use strict";

const ScreenColumns = 80;
const ScreenRows = 25;
const CellWidth = 9;
const CellHeight = 16;
const UnderlineRow = CellHeight - 1;

const GlyphBytes = Uint8Array.from(atob(QuilletGlyphs), (c) => c.charCodeAt(0));

class TextScreen {
  constructor(canvas) {
    this.context = canvas.getContext("2d");
    this.image = this.context.createImageData(ScreenColumns * CellWidth, ScreenRows * CellHeight);
    this.pixels = new Uint32Array(this.image.data.buffer);
  }

  // page: 4,000 bytes, character then attribute; colours: 7 bytes an attribute
  // (foreground and background red, green, blue, then 1 for an underline);
  // cursor: {row, column, visible}.
  draw(page, colours, cursor) {
    const width = ScreenColumns * CellWidth;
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
        let at = row * CellHeight * width + column * CellWidth;
        for (let y = 0; y < CellHeight; ++y, at += width) {
          let bits = GlyphBytes[code * CellHeight + y];
          if ((underline && y === UnderlineRow) || (showCursor && y >= CellHeight - 3 && y < CellHeight - 1)) bits = 0xff;
          for (let x = 0; x < 8; ++x) this.pixels[at + x] = bits & (0x80 >> x) ? fgPixel : bgPixel;
          this.pixels[at + 8] = lineDrawing && bits & 1 ? fgPixel : bgPixel;
        }
      }
    }
    this.context.putImageData(this.image, 0, 0);
  }

  // A black screen: no program runs.
  clear() {
    this.pixels.fill(0xff000000);
    this.context.putImageData(this.image, 0, 0);
  }

  // Red, green and blue at colours[at] as the canvas's little-endian RGBA word.
  static pixel(colours, at) {
    return (0xff000000 | (colours[at + 2] << 16) | (colours[at + 1] << 8) | colours[at]) >>> 0;
  }
}
