// Code page 437, the PC's own character set, and Unicode: the family's first
// member (common/code_pages) for the parts that know no other code page.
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
