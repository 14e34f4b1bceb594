// Draws the emulated PC's text screen: 80 x 25 cells of 9 x 16 pixels, as a VGA
// shows its text mode.  The ninth pixel column repeats the eighth for the line-
// drawing characters C0h to DFh and is background for the others.  Blinking is
// off, so attribute bit 7 gives a bright background.
"use strict";

const ScreenColumns = 80;
const ScreenRows = 25;
const CellWidth = 9;
const CellHeight = 16;

// The sixteen colours of the text attributes, as a VGA's default palette gives them.
const ColourPalette = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];
const MonoBlack = 0x000000;
const MonoNormal = 0xaaaaaa;
const MonoIntense = 0xffffff;

const GlyphBytes = Uint8Array.from(atob(QuilletGlyphs), (c) => c.charCodeAt(0));

// Foreground, background and underline of an attribute on a colour adapter.
function colourLook(attribute) {
  return { fg: ColourPalette[attribute & 0x0f], bg: ColourPalette[attribute >> 4], underline: false };
}

// The same on a monochrome adapter: grey on black, bright with bit 3, reverse video
// for background 7 on foreground 0, underlined for foreground 1, and nothing
// visible for foreground and background both 0.
function monoLook(attribute) {
  const fg = attribute & 0x07;
  const bg = (attribute >> 4) & 0x07;
  const intense = (attribute & 0x08) !== 0;
  if (fg === 0 && bg === 7) return { fg: MonoBlack, bg: attribute & 0x80 ? MonoIntense : MonoNormal, underline: false };
  if (fg === 0) return { fg: MonoBlack, bg: MonoBlack, underline: false };
  return { fg: intense ? MonoIntense : MonoNormal, bg: attribute & 0x80 ? MonoNormal : MonoBlack, underline: fg === 1 };
}

class TextScreen {
  constructor(canvas) {
    this.context = canvas.getContext("2d");
    this.image = this.context.createImageData(ScreenColumns * CellWidth, ScreenRows * CellHeight);
    this.pixels = new Uint32Array(this.image.data.buffer);
  }

  // page: 4,000 bytes, character then attribute; cursor: {row, column, visible}.
  draw(page, monochrome, cursor) {
    const look = monochrome ? monoLook : colourLook;
    const width = ScreenColumns * CellWidth;
    for (let row = 0; row < ScreenRows; ++row) {
      for (let column = 0; column < ScreenColumns; ++column) {
        const offset = (row * ScreenColumns + column) * 2;
        const code = page[offset];
        const { fg, bg, underline } = look(page[offset + 1]);
        const fgPixel = TextScreen.pixel(fg);
        const bgPixel = TextScreen.pixel(bg);
        const lineDrawing = code >= 0xc0 && code <= 0xdf;
        const showCursor = cursor && cursor.visible && cursor.row === row && cursor.column === column;
        let at = row * CellHeight * width + column * CellWidth;
        for (let y = 0; y < CellHeight; ++y, at += width) {
          let bits = GlyphBytes[code * CellHeight + y];
          if ((underline && y === CellHeight - 2) || (showCursor && y >= CellHeight - 3 && y < CellHeight - 1)) bits = 0xff;
          for (let x = 0; x < 8; ++x) this.pixels[at + x] = bits & (0x80 >> x) ? fgPixel : bgPixel;
          this.pixels[at + 8] = lineDrawing && bits & 1 ? fgPixel : bgPixel;
        }
      }
    }
    this.context.putImageData(this.image, 0, 0);
  }

  // An 0xRRGGBB colour as the canvas's little-endian RGBA word.
  static pixel(rgb) {
    return (0xff000000 | ((rgb & 0xff) << 16) | (rgb & 0xff00) | (rgb >> 16)) >>> 0;
  }
}
