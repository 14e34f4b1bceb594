#include "quillet/display/cell_colours.hpp"

namespace quillet::display {
namespace {

constexpr uint8_t Black = 0;
constexpr uint8_t NormalGrey = 7;
constexpr uint8_t IntenseWhite = 15;
constexpr uint8_t BrightBit = 0x08;

CellColours MonochromeColours(uint8_t attribute) {
  const uint8_t foreground = attribute & 0x07;
  const uint8_t background = (attribute >> 4) & 0x07;
  const bool brightBackground = attribute & 0x80;
  if (background == 7 && foreground == 0)  // reverse video
    return {Black, brightBackground ? IntenseWhite : NormalGrey, false};
  if (foreground == 0) return {Black, Black, false};  // 00h, 08h, 80h, 88h: nothing shows
  return {(attribute & BrightBit) ? IntenseWhite : NormalGrey, Black, foreground == 1};
}

}  // namespace

Rgb VgaColour(uint8_t number) {
  // Each gun at 0, 2/3 or full, with a third more for the bright colours; brown
  // is dark yellow with its green halved.
  static constexpr std::array<Rgb, 16> Palette = {{
      {0x00, 0x00, 0x00},
      {0x00, 0x00, 0xAA},
      {0x00, 0xAA, 0x00},
      {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00},
      {0xAA, 0x00, 0xAA},
      {0xAA, 0x55, 0x00},
      {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55},
      {0x55, 0x55, 0xFF},
      {0x55, 0xFF, 0x55},
      {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55},
      {0xFF, 0x55, 0xFF},
      {0xFF, 0xFF, 0x55},
      {0xFF, 0xFF, 0xFF},
  }};
  return Palette[number & 15];
}

CellColours ColoursOf(uint8_t attribute, bool monochrome) {
  if (monochrome) return MonochromeColours(attribute);
  return {static_cast<uint8_t>(attribute & 0x0F), static_cast<uint8_t>(attribute >> 4), false};
}

}  // namespace quillet::display
