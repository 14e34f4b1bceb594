// One character of today's texts in a DOS code page.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "common/code_pages/code_pages.hpp"

namespace quillet::text_preparation {

struct Transliteration {
  std::string codes;   // the code page's bytes: one, several ("EUR", "..."), or none
  bool exact = false;  // the character itself, through the code page's table
};

// In this order: the code page's table; then the Unicode compatibility
// decomposition with its accents dropped (ő to o, ﬁ to fi); then a small table
// for typography (curly quotes, dashes, spaces, €, ©, arrows); then glibc's
// transliterations (LocaleTransliteration: ł to l, œ to oe); then "?".
//
// The codes that the Generator's reader or DOS output act on are never given for
// another character: 1Ah ends the text, and 07h, 08h, 09h, 0Ah, 0Dh and 1Bh act on
// the console when a page goes through standard output.  So "→", whose glyph is
// 1Ah, becomes "->", and a control character becomes "?".
Transliteration ToCodePage(const code_pages::CodePage& page, char32_t character);
Transliteration ToCodePage437(char32_t character);

// The transliteration glibc's locale data gives the character (the C locale's,
// which iconv's //TRANSLIT uses under C.UTF-8): of its alternatives, tried in
// their order, the first whose every character the code page holds as it is
// (Ǿ to Ø in code page 850, to O in 437).  Nothing when there is none, also for
// a character that the decomposition before it converts in every code page,
// which the build leaves out of the table.
std::optional<std::string> LocaleTransliteration(const code_pages::CodePage& page,
                                                 char32_t character);

// The codes a character became, as the report quotes them: in UTF-8 through the
// code page, "nothing" for none.
std::string DescribeReplacement(const code_pages::CodePage& page, std::string_view codes);

// "U+00E9 "é"" or, for a control character or a byte that is not UTF-8, a name
// that shows nothing unprintable: for the lines that report a change.
std::string DescribeCharacter(char32_t character);

}  // namespace quillet::text_preparation
