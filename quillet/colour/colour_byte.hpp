// The colour byte of a generated program, as a user names it: a number (31, $1F,
// 0x1F, 1Fh) or a pair of the 16 colour names (yellow-on-red).
#pragma once
#include <stdint.h>

#include <string>
#include <string_view>

namespace quillet::colour {

struct ColourParse {
  bool ok = false;
  uint8_t colourByte = 0;
  std::string error;  // one line, when not ok
};

// Refuses what does not convert, an unknown name, and a foreground equal to its
// background, which hides the text.
ColourParse ParseColourByte(std::string_view text);

// The colour's name as accepted on the command line: "light-grey".
std::string_view ColourName(uint8_t colour);

// "white-on-blue".
std::string DescribeColourByte(uint8_t colourByte);

// Bit 7 set: a bright background on a colour screen, since the Viewer switches
// blinking off.
constexpr bool HasBrightBackground(uint8_t colourByte) {
  return (colourByte & 0x80) != 0;
}

}  // namespace quillet::colour
