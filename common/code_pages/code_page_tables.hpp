// The code pages' tables as the build generates them from glibc's iconv
// (make_code_page_tables.cpp, from code_pages.list).  Read them through
// code_pages.hpp.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <array>

namespace quillet::code_pages {

struct CodePage {
  uint16_t number;                       // 437, 850, ...
  const char* iconvName;                 // "IBM437"
  const char* languages;                 // "English, the PC's own"
  std::array<char32_t, 256> codePoints;  // what the screen shows for each code
};

// In the order of code_pages.list: the most common first.
extern const CodePage Family[];
extern const size_t FamilySize;

}  // namespace quillet::code_pages
