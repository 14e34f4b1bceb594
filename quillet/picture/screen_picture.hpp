// The text screen as the VGA shows it in its 80 x 25 text modes: 720 x 400 pixels,
// cells 9 pixels wide and 16 high.  The ninth column is the background, except
// for the line-drawing codes C0h-DFh, whose eighth column the adapter repeats
// there so that their lines join.  An EGA on a colour display draws its cells
// 8 pixels wide, 640 x 350 with its 14-line glyphs; on a monochrome display, in
// mode 7, it draws them 9 wide as the MDA does, 720 x 350.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pcsim/machine_types.hpp"
#include "quillet/picture/psf_font.hpp"

namespace quillet::picture {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // rows top to bottom, three bytes a pixel
  friend bool operator==(const Picture&, const Picture&) = default;
};

inline constexpr int VgaCellWidth = 9;
inline constexpr int EgaColourCellWidth = 8;

// The width of a cell on the adapter's screen in its 80 x 25 text mode.
inline constexpr int CellWidth(pcsim::Adapter adapter) {
  return adapter == pcsim::Adapter::Ega ? EgaColourCellWidth : VgaCellWidth;
}

// Blinking is off (bit 7 is a bright background); a monochrome screen is drawn in
// grey with its underline on the cell's last line.  The cursor, which blinks, is
// not drawn.  A cell width of 8 gives the 640 x 400 picture of the 8-pixel modes.
Picture DrawScreen(const pcsim::Page& page, bool monochrome, const Font& font,
                   int cellWidth = VgaCellWidth);

// The pixels in which two pictures differ; SIZE_MAX when their sizes differ.
size_t PixelsApart(const Picture& a, const Picture& b);

}  // namespace quillet::picture
