/*
 * Turns a page of character cells into an RGB picture and counts the pixels in which two pictures
 * differ. DrawScreen resolves each cell's attribute to an ink and a paper colour, widens each
 * glyph row to a 16-bit mask and writes the pixels straight to their place in one buffer. Nothing
 * is kept between calls.
 */
#include "quillet/picture/screen_picture.hpp"

#include <cstdint>

#include "quillet/display/cell_colours.hpp"

namespace quillet::picture {
namespace {

bool RepeatsEighthColumn(uint8_t code) {
  return code >= 0xC0 && code <= 0xDF;
}

}  // namespace

Picture DrawScreen(const pcsim::Page& page, bool monochrome, const Font& font, int cellWidth) {
  Picture picture;
  picture.width = pcsim::ScreenColumns * cellWidth;
  picture.height = pcsim::ScreenRows * font.height;
  // The cast comes first so that the whole product is computed in size_t: 720 x 400 pixels take
  // 864,000 bytes.
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  for (int row = 0; row < pcsim::ScreenRows; ++row) {
    for (int column = 0; column < pcsim::ScreenColumns; ++column) {
      const pcsim::Cell cell = page.cell(row, column);
      const display::CellColours colours = display::ColoursOf(cell.attribute, monochrome);
      const display::Rgb ink = display::VgaColour(colours.foreground);
      const display::Rgb paper = display::VgaColour(colours.background);
      for (int line = 0; line < font.height; ++line) {
        uint16_t bits = uint16_t{font.row(cell.character, line)} << 8;  // pixel 0 in bit 15
        // Bit 8 is the glyph's eighth column and bit 7 the ninth: a row of FFh goes from FF00h to
        // FF80h and so meets the next cell.
        if (cellWidth > 8 && RepeatsEighthColumn(cell.character) && (bits & 0x0100)) bits |= 0x0080;
        // Set after the glyph's bits, so that the underline replaces them across the whole cell.
        if (colours.underline && line == font.height - 1) bits = 0xFFFF;
        uint8_t* pixel =
            &picture.rgb[((static_cast<size_t>(row) * font.height + line) * picture.width +
                          static_cast<size_t>(column) * cellWidth) *
                         3];
        for (int x = 0; x < cellWidth; ++x, pixel += 3) {
          const display::Rgb& colour = (bits & (0x8000 >> x)) ? ink : paper;
          pixel[0] = colour.red;
          pixel[1] = colour.green;
          pixel[2] = colour.blue;
        }
      }
    }
  }
  return picture;
}

size_t PixelsApart(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height) return SIZE_MAX;
  size_t apart = 0;
  // A pixel counts once, however many of its three channels differ.
  for (size_t i = 0; i + 2 < a.rgb.size(); i += 3)
    apart += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
  return apart;
}

}  // namespace quillet::picture
