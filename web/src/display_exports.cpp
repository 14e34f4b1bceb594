// How the web page draws a cell: the colours of every attribute byte, through
// the previewers' one rule (blinking off; grey on a monochrome adapter).
#include <stdint.h>

#include "quillet/display/cell_colours.hpp"

extern "C" {

// For each of the 256 attributes: foreground red, green, blue, background red,
// green, blue, and 1 for an underline; 7 bytes each, valid until the next call.
const uint8_t* QuilletCellColours(int monochrome) {
  static uint8_t table[256 * 7];
  for (int attribute = 0; attribute < 256; ++attribute) {
    const quillet::display::CellColours colours =
        quillet::display::ColoursOf(static_cast<uint8_t>(attribute), monochrome != 0);
    const quillet::display::Rgb fg = quillet::display::VgaColour(colours.foreground);
    const quillet::display::Rgb bg = quillet::display::VgaColour(colours.background);
    uint8_t* entry = table + attribute * 7;
    entry[0] = fg.red;
    entry[1] = fg.green;
    entry[2] = fg.blue;
    entry[3] = bg.red;
    entry[4] = bg.green;
    entry[5] = bg.blue;
    entry[6] = colours.underline ? 1 : 0;
  }
  return table;
}

}  // extern "C"
