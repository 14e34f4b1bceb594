// Code page 437, the character set of the PC's text screen, as Unicode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillet::pcsim {

// The UTF-8 form of the glyph the adapter shows for a character code.  The
// codes 01h-1Fh and 7Fh are the pictures the screen shows for them (smiley, arrows,
// the house), not control characters; 00h and FFh show as blanks.
std::string_view cp437_glyph(uint8_t code);

// Every byte of the text through cp437_glyph.
std::string cp437_to_utf8(std::string_view text);

}  // namespace quillet::pcsim
