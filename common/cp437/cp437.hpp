// Code page 437, the character set of the PC's text screen, and Unicode.
//
// One table for the whole tree: the emulated PC shows its screen through it,
// quillet turns today's texts into it and gives generated files' texts back
// through it.  Free of I/O, so that every front end can use it.
#pragma once
#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>

namespace quillet::cp437 {

// The Unicode code point of the glyph the adapter shows for a character code.
// The codes 01h-1Fh and 7Fh are the pictures the screen shows for them (smiley,
// arrows, the house), not control characters; 00h shows as a blank and FFh as a
// no-break space.
char32_t CodePoint(uint8_t code);

// The same glyph in UTF-8.
std::string_view Glyph(uint8_t code);

// Every byte of the text through Glyph.
std::string ToUtf8(std::string_view text);

// The code whose glyph is the code point, if there is one.  A blank is 20h, never
// 00h; U+00A0 is FFh.
std::optional<uint8_t> FromCodePoint(char32_t codePoint);

}  // namespace quillet::cp437
