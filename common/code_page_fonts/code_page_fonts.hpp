// The glyphs of every code page of the family, at the two heights the EGA and
// VGA draw text with: assembled at build time from Debian's console-setup VGA
// fonts (public domain), by each code's Unicode character.  Glyphs are one
// byte a row, the leftmost pixel in bit 7, in code order.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <array>

namespace quillet::code_page_fonts {

inline constexpr size_t GlyphCount = 256;
inline constexpr size_t TallHeight = 16;   // the VGA's text modes
inline constexpr size_t ShortHeight = 14;  // the EGA's

struct CodePageFont {
  uint16_t codePage;
  std::array<uint8_t, GlyphCount * TallHeight> tall;
  std::array<uint8_t, GlyphCount * ShortHeight> shorter;
};

// The font of a code page of the family, or nothing.  The fonts are laid out
// whole at the first call, from the pool they are stored in.
const CodePageFont* FontOf(uint16_t codePage);

}  // namespace quillet::code_page_fonts
