// What a cell's attribute byte shows, as the previewers draw it: blinking off, so
// bit 7 gives a bright background, and on a monochrome adapter the attributes of
// the monochrome display (normal, intense, reverse, underline, invisible) in grey.
#pragma once

#include <array>
#include <cstdint>

namespace quillet::display {

// The sixteen colours of the text modes, in the adapter's order: 0 black, 1 blue,
// 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey, 8-15 their bright forms.
struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
Rgb VgaColour(uint8_t number);

struct CellColours {
  uint8_t foreground = 7;  // colour numbers 0-15
  uint8_t background = 0;
  bool underline = false;
  friend bool operator==(const CellColours&, const CellColours&) = default;
};

// Grey on a monochrome adapter: black 0, normal 7, intense 15.
CellColours ColoursOf(uint8_t attribute, bool monochrome);

}  // namespace quillet::display
