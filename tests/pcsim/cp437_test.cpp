// Code page 437 glyphs as UTF-8, the way the front end shows the screen.
#include "pcsim/cp437.hpp"

#include <gtest/gtest.h>

#include <set>

namespace quillet::pcsim {
namespace {

// The number of code points in a UTF-8 string.
size_t code_points(std::string_view text) {
  size_t count = 0;
  // Continuation bytes of UTF-8 have the form 10xxxxxx, so masking with C0h and comparing with 80h
  // leaves them out. "☺" is E2h 98h BAh: only E2h counts, which gives 1.
  for (char c : text)
    if ((static_cast<uint8_t>(c) & 0xC0) != 0x80) ++count;
  return count;
}

TEST(Cp437, ControlCodesShowTheirPictures) {
  EXPECT_EQ(cp437_glyph(0x01), "☺");
  EXPECT_EQ(cp437_glyph(0x07), "•");
  EXPECT_EQ(cp437_glyph(0x0D), "♪");
  EXPECT_EQ(cp437_glyph(0x18), "↑");
  EXPECT_EQ(cp437_glyph(0x19), "↓");
  EXPECT_EQ(cp437_glyph(0x1B), "←");
  EXPECT_EQ(cp437_glyph(0x7F), "⌂");
}

TEST(Cp437, UpperHalfIsTheIbmSet) {
  EXPECT_EQ(cp437_glyph(0x80), "Ç");
  EXPECT_EQ(cp437_glyph(0xB0), "░");
  EXPECT_EQ(cp437_glyph(0xC9), "╔");
  EXPECT_EQ(cp437_glyph(0xDB), "█");
  EXPECT_EQ(cp437_glyph(0xE1), "ß");
  EXPECT_EQ(cp437_glyph(0xFE), "■");
}

TEST(Cp437, AsciiIsItselfAndBlanksStayBlank) {
  // The loop ends at 7Eh because 7Fh, though an ASCII code, has a picture of its own.
  for (unsigned code = 0x20; code < 0x7F; ++code)
    EXPECT_EQ(cp437_glyph(static_cast<uint8_t>(code)), std::string(1, static_cast<char>(code)));
  EXPECT_EQ(cp437_glyph(0x00), " ");
  EXPECT_EQ(cp437_glyph(0xFF), "\u00A0");
}

TEST(Cp437, EveryCodeIsOneGlyphAndAllButTheBlanksDiffer) {
  std::set<std::string_view> seen;
  for (unsigned code = 0; code < 256; ++code) {
    std::string_view glyph = cp437_glyph(static_cast<uint8_t>(code));
    EXPECT_EQ(code_points(glyph), 1u) << code;
    // Code 00h stays out of the set because it gives the same plain space as 20h and would fail
    // the check there. FFh is compared like the rest, since its no-break space is a different
    // string.
    if (code != 0x00) {
      EXPECT_TRUE(seen.insert(glyph).second) << code;
    }
  }
}

TEST(Cp437, TextIsConvertedByteByByte) {
  EXPECT_EQ(cp437_to_utf8("Esc\x1b\x18\x19"), "Esc←↑↓");
}

}  // namespace
}  // namespace quillet::pcsim
