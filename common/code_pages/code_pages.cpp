/*
 * Translates between the codes of a DOS code page and Unicode, both ways. The first lookup that
 * needs an index builds one for every page of Family: ready UTF-8 glyphs for text going out, and a
 * list sorted by code point for the binary search coming back. The indexes never change
 * afterwards, so later calls only read them.
 */
#include "common/code_pages/code_pages.hpp"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace quillet::code_pages {
namespace {

// A glyph in UTF-8: at most three bytes, since every code point lies below U+10000.
struct Utf8Glyph {
  char bytes[3] = {};
  uint8_t length = 0;
};

// U+00E9 takes the second branch: 0xC0 | 3 and 0x80 | 29h give C3 A9. U+FFFD, an undefined code,
// takes the third and gives EF BF BD.
Utf8Glyph Encode(char32_t c) {
  Utf8Glyph glyph;
  if (c < 0x80) {
    glyph.bytes[0] = static_cast<char>(c);
    glyph.length = 1;
  } else if (c < 0x800) {
    glyph.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
    glyph.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
    glyph.length = 2;
  } else {
    glyph.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
    glyph.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    glyph.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
    glyph.length = 3;
  }
  return glyph;
}

// What the lookups of one code page need, made once from its table.
struct PageIndex {
  std::array<Utf8Glyph, 256> glyphs;
  std::vector<std::pair<char32_t, uint8_t>> codes;  // sorted by code point
};

const std::vector<PageIndex>& Indexes() {
  static const std::vector<PageIndex> indexes = [] {
    std::vector<PageIndex> all(FamilySize);
    for (size_t i = 0; i < FamilySize; ++i) {
      const CodePage& page = Family[i];
      PageIndex& index = all[i];
      for (size_t code = 0; code < 256; ++code) index.glyphs[code] = Encode(page.codePoints[code]);
      // 00h is passed over: its blank is 20h's.  An undefined code is no one's.
      for (size_t code = 1; code < 256; ++code) {
        if (page.codePoints[code] == UndefinedCharacter) continue;
        index.codes.emplace_back(page.codePoints[code], static_cast<uint8_t>(code));
      }
      // The lowest code first where two show the same character.
      std::stable_sort(index.codes.begin(), index.codes.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    return all;
  }();
  return indexes;
}

// The page's place in Family is its place in Indexes(), so page must be an element of that array;
// a copy of a CodePage would give a meaningless offset.
const PageIndex& IndexOf(const CodePage& page) {
  return Indexes()[static_cast<size_t>(&page - Family)];
}

}  // namespace

std::span<const CodePage> All() {
  return {Family, FamilySize};
}

const CodePage* Find(uint16_t number) {
  for (const CodePage& page : All()) {
    if (page.number == number) return &page;
  }
  return nullptr;
}

const CodePage& Cp437() {
  static const CodePage& page = *Find(DefaultCodePage);
  return page;
}

std::string NumberList() {
  std::string list;
  for (const CodePage& page : All()) {
    if (!list.empty()) list += ", ";
    list += std::to_string(page.number);
  }
  return list;
}

// The view points into the static index, so it outlives the call. It has no closing zero: a
// three-byte glyph fills its array.
std::string_view Glyph(const CodePage& page, uint8_t code) {
  const Utf8Glyph& glyph = IndexOf(page).glyphs[code];
  return std::string_view(glyph.bytes, glyph.length);
}

std::string ToUtf8(const CodePage& page, std::string_view text) {
  const PageIndex& index = IndexOf(page);
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Where char is signed, E9h is negative; without the cast it would index far outside the
    // table.
    const Utf8Glyph& glyph = index.glyphs[static_cast<uint8_t>(c)];
    out.append(glyph.bytes, glyph.length);
  }
  return out;
}

std::optional<uint8_t> FromCodePoint(const CodePage& page, char32_t codePoint) {
  // Printable ASCII is answered without the table, as the same code in every page. 7Fh is left to
  // the search, being a picture.
  if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<uint8_t>(codePoint);
  const auto& codes = IndexOf(page).codes;
  // Finds the first of equal code points, hence the lowest code. U+FFFD finds nothing, its codes
  // having been left out of the list.
  const auto found = std::lower_bound(
      codes.begin(), codes.end(), codePoint,
      [](const std::pair<char32_t, uint8_t>& entry, char32_t c) { return entry.first < c; });
  if (found == codes.end() || found->first != codePoint) return std::nullopt;
  return found->second;
}

}  // namespace quillet::code_pages
