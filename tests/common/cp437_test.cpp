// Code page 437 and Unicode, both ways: the screen's glyphs as UTF-8 and the
// characters of today's texts back to their codes.
#include "common/cp437/cp437.hpp"

#include <gtest/gtest.h>

#include <set>

namespace quillet::cp437 {
namespace {

// The number of code points in a UTF-8 string.
size_t CountCodePoints(std::string_view text) {
  // Counts the bytes that start a code point by skipping continuation bytes, whose top two bits
  // are 10. For "é", stored as C3 A9, C3 & C0 is C0 and counts, A9 & C0 is 80 and does not, so the
  // result is 1.
  size_t count = 0;
  for (char c : text)
    if ((static_cast<uint8_t>(c) & 0xC0) != 0x80) ++count;
  return count;
}

TEST(Cp437, ControlCodesShowTheirPictures) {
  EXPECT_EQ(Glyph(0x01), "☺");
  EXPECT_EQ(Glyph(0x07), "•");
  EXPECT_EQ(Glyph(0x0D), "♪");
  EXPECT_EQ(Glyph(0x18), "↑");
  EXPECT_EQ(Glyph(0x19), "↓");
  EXPECT_EQ(Glyph(0x1B), "←");
  EXPECT_EQ(Glyph(0x7F), "⌂");
}

TEST(Cp437, UpperHalfIsTheIbmSet) {
  EXPECT_EQ(Glyph(0x80), "Ç");
  EXPECT_EQ(Glyph(0xB0), "░");
  EXPECT_EQ(Glyph(0xC9), "╔");
  EXPECT_EQ(Glyph(0xDB), "█");
  EXPECT_EQ(Glyph(0xE1), "ß");
  EXPECT_EQ(Glyph(0xFE), "■");
}

TEST(Cp437, AsciiIsItselfAndBlanksStayBlank) {
  for (unsigned code = 0x20; code < 0x7F; ++code)
    EXPECT_EQ(Glyph(static_cast<uint8_t>(code)), std::string(1, static_cast<char>(code)));
  // Code 0x00 shows the same space as 0x20, while 0xFF shows a no-break space, which is a code
  // point of its own.
  EXPECT_EQ(Glyph(0x00), " ");
  EXPECT_EQ(Glyph(0xFF), "\u00A0");
}

TEST(Cp437, EveryCodeIsOneGlyphAndAllButTheBlanksDiffer) {
  // The set compares the characters viewed, not their addresses, so two codes with equal glyphs
  // are caught wherever the text is stored.
  std::set<std::string_view> seen;
  for (unsigned code = 0; code < 256; ++code) {
    std::string_view glyph = Glyph(static_cast<uint8_t>(code));
    EXPECT_EQ(CountCodePoints(glyph), 1u) << code;
    // Code 0x00 is left out because its space would collide with that of 0x20.
    if (code != 0x00) {
      EXPECT_TRUE(seen.insert(glyph).second) << code;
    }
  }
}

TEST(Cp437, TextIsConvertedByteByByte) {
  EXPECT_EQ(ToUtf8("Esc\x1b\x18\x19"), "Esc←↑↓");
}

TEST(Cp437, EveryGlyphLeadsBackToItsCode) {
  // Starts at 1, since the space of code 0x00 leads back to 0x20 and not to 0.
  for (unsigned code = 1; code < 256; ++code) {
    EXPECT_EQ(FromCodePoint(CodePoint(static_cast<uint8_t>(code))), code) << code;
  }
  EXPECT_EQ(FromCodePoint(U' '), 0x20);
  EXPECT_EQ(FromCodePoint(U'é'), 0x82);
  EXPECT_EQ(FromCodePoint(U'\u00A0'), 0xFF);
}

TEST(Cp437, ControlCharactersAndOtherCodePointsHaveNoCode) {
  // Having a picture at the same number does not help: code 0x7F shows the house, yet the
  // character U+007F must have no code.
  for (char32_t c : {U'\0', U'\t', U'\n', U'\r', U'\x1A', U'\x7F', U'\x85', U'ő', U'€', U'“'}) {
    EXPECT_FALSE(FromCodePoint(c).has_value()) << static_cast<uint32_t>(c);
  }
}

}  // namespace
}  // namespace quillet::cp437
