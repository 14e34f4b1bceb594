// The code pages' glyphs as the build takes them from the console fonts: one
// font for each code page, ink for every character that is not a blank, and
// the same glyph for the same character in every code page.
#include "common/code_page_fonts/code_page_fonts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <span>
#include <vector>

#include "common/code_pages/code_pages.hpp"

namespace quillet::code_page_fonts {
namespace {

std::span<const uint8_t> GlyphAt(std::span<const uint8_t> glyphs, size_t height, uint8_t code) {
  return glyphs.subspan(code * height, height);
}

bool HasInk(std::span<const uint8_t> glyph) {
  return std::any_of(glyph.begin(), glyph.end(), [](uint8_t row) { return row != 0; });
}

bool IsBlank(char32_t c) {
  return c == U' ' || c == U'\u00A0';
}

TEST(CodePageFonts, EveryCharacterOfEveryCodePageIsDrawnAtBothHeights) {
  for (const code_pages::CodePage& page : code_pages::All()) {
    const CodePageFont* font = FontOf(page.number);
    ASSERT_NE(font, nullptr) << page.number;
    for (unsigned code = 0; code < 256; ++code) {
      const char32_t c = page.codePoints[code];
      if (c == code_pages::UndefinedCharacter) continue;  // whatever the fonts draw for it
      const bool ink16 = HasInk(GlyphAt(font->tall, TallHeight, code));
      const bool ink14 = HasInk(GlyphAt(font->shorter, ShortHeight, code));
      EXPECT_EQ(ink16, !IsBlank(c)) << page.number << " code " << code;
      EXPECT_EQ(ink14, !IsBlank(c)) << page.number << " code " << code;
    }
  }
  EXPECT_EQ(FontOf(999), nullptr);
}

TEST(CodePageFonts, ACharacterHasOneGlyphInEveryCodePage) {
  std::map<char32_t, std::vector<uint8_t>> seen;
  for (const code_pages::CodePage& page : code_pages::All()) {
    const CodePageFont& font = *FontOf(page.number);
    for (unsigned code = 0; code < 256; ++code) {
      const auto glyph = GlyphAt(font.tall, TallHeight, code);
      const std::vector<uint8_t> bytes(glyph.begin(), glyph.end());
      const auto [entry, added] = seen.emplace(page.codePoints[code], bytes);
      EXPECT_TRUE(added || entry->second == bytes) << page.number << " code " << code;
    }
  }
  // Letters that look alike are drawn alike: Latin, Cyrillic and Greek A.
  const auto latinA = GlyphAt(FontOf(437)->tall, TallHeight, 'A');
  EXPECT_TRUE(std::ranges::equal(GlyphAt(FontOf(866)->tall, TallHeight, 0x80), latinA));
  EXPECT_TRUE(std::ranges::equal(GlyphAt(FontOf(737)->tall, TallHeight, 0x80), latinA));
  EXPECT_FALSE(std::ranges::equal(GlyphAt(FontOf(866)->tall, TallHeight, 0x81), latinA));
}

}  // namespace
}  // namespace quillet::code_page_fonts
