// How the generated glyphs are stored: each distinct pair of a tall and a short
// glyph once, in a pool, and each code page's 256 codes as places in it.  The
// pairs are shared widely (the ASCII half by every code page), so the pool is
// about a third of the fonts laid out whole, which the web page carries.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <array>

#include "common/code_page_fonts/code_page_fonts.hpp"

namespace quillet::code_page_fonts {

struct PooledFont {
  uint16_t codePage;
  std::array<uint16_t, GlyphCount> places;  // into GlyphPool
};

// A pair: the tall glyph's 16 rows, then the short one's 14.
extern const uint8_t GlyphPool[][TallHeight + ShortHeight];
extern const size_t PoolSize;
extern const PooledFont PooledFonts[];
extern const size_t FontCount;

}  // namespace quillet::code_page_fonts
