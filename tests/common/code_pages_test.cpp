// The family of code pages: each table against glibc's iconv, the screen's
// pictures for the control codes in every one, and the way back from Unicode.
#include "common/code_pages/code_pages.hpp"

#include <gtest/gtest.h>
#include <iconv.h>

#include <set>

namespace quillet::code_pages {
namespace {

// What iconv makes of one byte in the code page, or U+FFFD where it has nothing.
char32_t IconvCharacter(const char* iconvName, uint8_t byte) {
  iconv_t converter = iconv_open("UTF-32LE", iconvName);
  EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1)) << iconvName;
  char in[1] = {static_cast<char>(byte)};
  char32_t out[2] = {};
  char* inPointer = in;
  char* outPointer = reinterpret_cast<char*>(out);
  size_t inLeft = 1;
  size_t outLeft = sizeof out;
  const size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
  iconv_close(converter);
  return result == static_cast<size_t>(-1) ? UndefinedCharacter : out[0];
}

TEST(CodePages, EveryTableIsIconvsOutsideTheControlCodes) {
  ASSERT_GE(All().size(), 12u);
  for (const CodePage& page : All()) {
    for (unsigned code = 0x20; code < 0x100; ++code) {
      if (code == 0x7F) continue;
      EXPECT_EQ(static_cast<uint32_t>(CodePoint(page, static_cast<uint8_t>(code))),
                static_cast<uint32_t>(IconvCharacter(page.iconvName, static_cast<uint8_t>(code))))
          << page.number << " code " << code;
    }
  }
}

TEST(CodePages, TheControlCodesShowTheSamePicturesInEveryCodePage) {
  for (const CodePage& page : All()) {
    EXPECT_EQ(Glyph(page, 0x00), " ") << page.number;
    EXPECT_EQ(Glyph(page, 0x01), "☺") << page.number;
    EXPECT_EQ(Glyph(page, 0x1A), "→") << page.number;
    EXPECT_EQ(Glyph(page, 0x1F), "▼") << page.number;
    EXPECT_EQ(Glyph(page, 0x7F), "⌂") << page.number;
    for (unsigned code = 0; code < 0x20; ++code)
      EXPECT_EQ(CodePoint(page, code), CodePoint(Cp437(), code)) << page.number << " " << code;
  }
}

TEST(CodePages, TheNationalLettersAreWhereDosHasThem) {
  EXPECT_EQ(ToUtf8(*Find(866), "\x80\xA0\xF1"), "Ааё");
  EXPECT_EQ(ToUtf8(*Find(737), "\x80\x98\xE0"), "Ααω");
  EXPECT_EQ(ToUtf8(*Find(852), "\xA5\x9F\xD8"), "ąčě");
  EXPECT_EQ(ToUtf8(*Find(850), "\x9B\xD5"), "øı");
  EXPECT_EQ(ToUtf8(*Find(858), "\xD5"), "€");
  EXPECT_EQ(Find(999), nullptr);
  EXPECT_EQ(&Cp437(), Find(437));
  EXPECT_EQ(All().front().number, 437);
}

TEST(CodePages, EveryDefinedCodeLeadsBackToItself) {
  for (const CodePage& page : All()) {
    std::set<char32_t> seen;
    for (unsigned code = 1; code < 256; ++code) {
      const char32_t c = CodePoint(page, static_cast<uint8_t>(code));
      if (c == UndefinedCharacter) {
        EXPECT_FALSE(FromCodePoint(page, c).has_value());
        continue;
      }
      // Where a code page shows one character at two codes, the first is the way back.
      if (!seen.insert(c).second) continue;
      EXPECT_EQ(FromCodePoint(page, c), code) << page.number << " code " << code;
    }
    EXPECT_EQ(FromCodePoint(page, U' '), 0x20);
    EXPECT_FALSE(FromCodePoint(page, U'\n').has_value());
    EXPECT_FALSE(FromCodePoint(page, U'\x1A').has_value());
  }
}

TEST(CodePages, TheListNamesTheFamily) {
  EXPECT_EQ(NumberList().substr(0, 15), "437, 850, 852, ");
  EXPECT_NE(NumberList().find("866"), std::string::npos);
}

}  // namespace
}  // namespace quillet::code_pages
