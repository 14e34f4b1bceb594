// One character of today's texts in a DOS code page.
#pragma once
#include <string>

#include "common/code_pages/code_pages.hpp"

namespace quillet::text_preparation {

struct Transliteration {
  std::string codes;   // the code page's bytes: one, several ("EUR", "..."), or none
  bool exact = false;  // the character itself, through the code page's table
};

// In this order: the code page's table; then the Unicode compatibility
// decomposition with its accents dropped (ő to o, ﬁ to fi); then a small table
// for typography (curly quotes, dashes, spaces, €, ©, arrows); then "?".
//
// The codes that the Generator's reader or DOS output act on are never given for
// another character: 1Ah ends the text, and 07h, 08h, 09h, 0Ah, 0Dh and 1Bh act on
// the console when a page goes through standard output.  So "→", whose glyph is
// 1Ah, becomes "->", and a control character becomes "?".
Transliteration ToCodePage(const code_pages::CodePage& page, char32_t character);
Transliteration ToCodePage437(char32_t character);

// "U+00E9 "é"" or, for a control character or a byte that is not UTF-8, a name
// that shows nothing unprintable: for the lines that report a change.
std::string DescribeCharacter(char32_t character);

}  // namespace quillet::text_preparation
