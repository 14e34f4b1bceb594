/*
 * Unpacks the pooled glyph pairs into whole fonts and finds a font by its code page number.
 */
#include "common/code_page_fonts/code_page_fonts.hpp"

#include <algorithm>
#include <vector>

#include "common/code_page_fonts/code_page_font_pool.hpp"

namespace quillet::code_page_fonts {
namespace {

std::vector<CodePageFont> LaidOutWhole() {
  std::vector<CodePageFont> fonts(FontCount);
  for (size_t i = 0; i < FontCount; ++i) {
    fonts[i].codePage = PooledFonts[i].codePage;
    for (size_t code = 0; code < GlyphCount; ++code) {
      const uint8_t* pair = GlyphPool[PooledFonts[i].places[code]];
      // Code 65 fills bytes 1040 to 1055 of the tall glyphs and 910 to 923 of the short ones.
      std::copy_n(pair, TallHeight, fonts[i].tall.begin() + code * TallHeight);
      std::copy_n(pair + TallHeight, ShortHeight, fonts[i].shorter.begin() + code * ShortHeight);
    }
  }
  return fonts;
}

}  // namespace

const CodePageFont* FontOf(uint16_t codePage) {
  // Built once and never changed afterwards, so the pointers returned stay valid until the program
  // exits.
  static const std::vector<CodePageFont> fonts = LaidOutWhole();
  for (const CodePageFont& font : fonts) {
    if (font.codePage == codePage) return &font;
  }
  return nullptr;
}

}  // namespace quillet::code_page_fonts
