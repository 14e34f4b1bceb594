// The DOS code pages and Unicode: the character sets of the PC's text screen.
//
// One family of tables for the whole tree, generated at build time from glibc's
// iconv: the emulated PC shows its screen through them, quillet turns today's
// texts into them and gives generated files' texts back through them.  In every
// code page the codes 01h-1Fh and 7Fh are the pictures the screen shows (smiley,
// arrows, the house), not control characters; 00h shows as a blank.  Free of
// I/O, so that every front end can use it.
#pragma once
#include <stdint.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/code_pages/code_page_tables.hpp"

namespace quillet::code_pages {

inline constexpr uint16_t DefaultCodePage = 437;
// What a code that the code page leaves undefined stands for.
inline constexpr char32_t UndefinedCharacter = 0xFFFD;

// Every code page, the most common first.
std::span<const CodePage> All();

// The code page of that number, if it is one of the family.
const CodePage* Find(uint16_t number);

// Code page 437, the PC's own.
const CodePage& Cp437();

// "437, 850, 852, ...": the numbers of the family, for messages.
std::string NumberList();

// The Unicode code point of the glyph the screen shows for a code.
inline char32_t CodePoint(const CodePage& page, uint8_t code) {
  return page.codePoints[code];
}

// The same glyph in UTF-8.
std::string_view Glyph(const CodePage& page, uint8_t code);

// Every byte of the text through Glyph.
std::string ToUtf8(const CodePage& page, std::string_view text);

// The code whose glyph is the code point, if there is one.  A blank is 20h, never
// 00h.
std::optional<uint8_t> FromCodePoint(const CodePage& page, char32_t codePoint);

}  // namespace quillet::code_pages
