// The transliterations of glibc's locale data, as the build generates them
// (make_transliteration_table.cpp, from Debian's locales package).  Read them
// through LocaleTransliteration in transliteration.hpp.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace quillet::text_preparation {

// Sorted, for a binary search; each character's alternatives start at
// TransliterationPool[TransliterationStarts[i]]: how many there are, then each
// as its length and its characters, in the order they are to be tried.  The
// pool holds only characters of the code pages, all below U+10000.
extern const char32_t TransliterationCharacters[];
extern const uint16_t TransliterationStarts[];
extern const size_t TransliterationCount;
extern const char16_t TransliterationPool[];

}  // namespace quillet::text_preparation
