// Writes every code page's glyphs as C++:
//   make_code_page_fonts OUT.cpp FONT_FOLDER NAME...
//
// Run by the build on the machine that builds.  The glyphs come from Debian's
// console fonts with Unicode tables, console-setup's VGA fonts NAME-VGA16 and
// NAME-VGA14 in FONT_FOLDER, the first that has a code's character winning, so
// that a code page's font holds exactly its characters as the code-page tables
// (code_pages.list) name them.  A character the 14-line fonts lack is its
// 16-line glyph without its top and bottom rows; one no font has is a blank,
// and the run says which.  A font that lists a character but draws it empty
// is passed over for it.
#include <stdint.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/code_pages/code_pages.hpp"

namespace {

namespace cp = quillet::code_pages;

struct Font {
  std::string name;
  unsigned height = 0;
  std::vector<uint8_t> glyphs;           // height bytes each, one byte a row
  std::map<char32_t, unsigned> indexes;  // the first glyph of each character
  std::map<char32_t, unsigned> own;      // the glyphs that list the character first
};

std::vector<uint8_t> ReadGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) throw std::runtime_error("cannot read " + path);
  std::vector<uint8_t> bytes;
  uint8_t block[65536];
  int got = 0;
  while ((got = gzread(file, block, sizeof block)) > 0)
    bytes.insert(bytes.end(), block, block + got);
  gzclose(file);
  if (got < 0) throw std::runtime_error("cannot unpack " + path);
  return bytes;
}

uint32_t Word32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}

// A PC screen font, version 1 or 2, with its Unicode table.
Font ReadFont(const std::string& path, const std::string& name) {
  const std::vector<uint8_t> b = ReadGzip(path);
  Font font;
  font.name = name;
  size_t count = 0, start = 0, size = 0, table = 0;
  bool utf8 = false;
  if (b.size() > 4 && b[0] == 0x36 && b[1] == 0x04) {
    if (!(b[2] & 2)) throw std::runtime_error(path + " has no Unicode table");
    count = (b[2] & 1) ? 512 : 256;
    font.height = size = b[3];
    start = 4;
  } else if (b.size() > 32 && Word32(b, 0) == 0x864AB572) {
    if (!(Word32(b, 12) & 1)) throw std::runtime_error(path + " has no Unicode table");
    start = Word32(b, 8);
    count = Word32(b, 16);
    size = Word32(b, 20);
    font.height = Word32(b, 24);
    if (Word32(b, 28) != 8) throw std::runtime_error(path + " is not 8 pixels wide");
    utf8 = true;
  } else {
    throw std::runtime_error(path + " is not a PC screen font");
  }
  table = start + count * size;
  if (table > b.size()) throw std::runtime_error(path + " is cut short");
  font.glyphs.assign(b.begin() + start, b.begin() + table);
  size_t at = table;
  for (unsigned glyph = 0; glyph < count && at < b.size(); ++glyph) {
    bool first = true;
    while (at < b.size()) {
      char32_t c = 0;
      if (utf8) {
        const uint8_t lead = b[at];
        if (lead == 0xFF) {
          ++at;
          break;
        }
        if (lead == 0xFE) {  // sequences follow: not single characters
          ++at;
          continue;
        }
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        c = length == 1 ? lead : lead & (0x7F >> length);
        for (int i = 1; i < length && at + i < b.size(); ++i) c = (c << 6) | (b[at + i] & 0x3F);
        at += length;
      } else {
        c = b[at] | (b[at + 1] << 8);
        at += 2;
        if (c == 0xFFFF) break;
        if (c == 0xFFFE) continue;
      }
      if (first) font.own.emplace(c, glyph);
      first = false;
      font.indexes.emplace(c, glyph);
    }
  }
  return font;
}

// Where a font draws a character under another code point.
constexpr std::pair<char32_t, char32_t> Alternatives[] = {
    {U'►', U'▶'},
    {U'◄', U'◀'},
    {U'\u00A0', U' '},
    {U'∙', U'·'},
};

// A font also lists characters it lacks under the glyph of one that looks
// alike (the double-lined box corners under the single-lined ones): a glyph
// that lists the character first, in any font, is taken before those.
std::optional<std::vector<uint8_t>> Find(const std::vector<Font>& fonts, char32_t c) {
  for (int pass = 0; pass < 4; ++pass) {
    for (const Font& font : fonts) {
      const auto& listed = pass % 2 == 0 ? font.own : font.indexes;
      const auto found = listed.find(c);
      if (found == listed.end()) continue;
      const auto first = font.glyphs.begin() + found->second * font.height;
      std::vector<uint8_t> glyph(first, first + font.height);
      // Some fonts list a character they draw as an empty cell: the next one may draw it.
      const bool blank =
          std::all_of(glyph.begin(), glyph.end(), [](uint8_t row) { return row == 0; });
      if (blank && c != U' ') continue;
      return glyph;
    }
    if (pass != 1) continue;
    bool alternative = false;
    for (const auto& [from, to] : Alternatives) {
      if (from == c) {
        c = to;
        alternative = true;
        break;
      }
    }
    if (!alternative) break;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: make_code_page_fonts OUT.cpp FONT_FOLDER NAME...\n";
    return 2;
  }
  try {
    std::vector<Font> tall, shorter;
    for (int i = 3; i < argc; ++i) {
      const std::string name = argv[i];
      tall.push_back(ReadFont(std::string(argv[2]) + "/" + name + "-VGA16.psf.gz", name));
      shorter.push_back(ReadFont(std::string(argv[2]) + "/" + name + "-VGA14.psf.gz", name));
      if (tall.back().height != 16 || shorter.back().height != 14)
        throw std::runtime_error(name + ": not 16 and 14 scan lines");
    }
    // Most glyphs are in several code pages (the ASCII half in all of them), so
    // each distinct pair of a tall and a short glyph is kept once, in a pool, and
    // a code page names its 256 by their places there.
    std::vector<std::vector<uint8_t>> pool;
    std::map<std::vector<uint8_t>, size_t> placeInPool;
    std::vector<std::vector<size_t>> places;
    for (const cp::CodePage& page : cp::All()) {
      std::string blanks;
      std::vector<size_t>& pagePlaces = places.emplace_back();
      for (unsigned code = 0; code < 256; ++code) {
        const char32_t c = page.codePoints[code];
        std::optional<std::vector<uint8_t>> glyph16 = Find(tall, c);
        std::optional<std::vector<uint8_t>> glyph14 = Find(shorter, c);
        if (!glyph14 && glyph16)
          glyph14 = std::vector<uint8_t>(glyph16->begin() + 1, glyph16->end() - 1);
        if (!glyph16 && c != U' ' && c != cp::UndefinedCharacter) {
          char hex[16];
          std::snprintf(hex, sizeof hex, " U+%04X", static_cast<unsigned>(c));
          blanks += hex;
        }
        std::vector<uint8_t> pair = glyph16 ? *glyph16 : std::vector<uint8_t>(16, 0);
        if (glyph14)
          pair.insert(pair.end(), glyph14->begin(), glyph14->end());
        else
          pair.resize(16 + 14, 0);
        const auto [at, added] = placeInPool.try_emplace(pair, pool.size());
        if (added) pool.push_back(pair);
        pagePlaces.push_back(at->second);
      }
      if (!blanks.empty())
        std::cout << "make_code_page_fonts: code page " << page.number << " draws blank:" << blanks
                  << "\n";
    }
    if (pool.size() > 0xFFFF) throw std::runtime_error("more glyphs than a 16-bit place names");
    std::ostringstream out;
    out << "// Generated by make_code_page_fonts from Debian's console-setup VGA fonts.\n"
        << "// Do not edit.\n"
        << "#include \"common/code_page_fonts/code_page_font_pool.hpp\"\n\n"
        << "namespace quillet::code_page_fonts {\n\n"
        << "const size_t FontCount = " << cp::All().size() << ";\n"
        << "const size_t PoolSize = " << pool.size() << ";\n\n"
        << "const uint8_t GlyphPool[][TallHeight + ShortHeight] = {\n";
    for (const std::vector<uint8_t>& pair : pool) {
      out << "    {";
      for (uint8_t row : pair) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X,", row);
        out << hex;
      }
      out << "},\n";
    }
    out << "};\n\nconst PooledFont PooledFonts[] = {\n";
    for (size_t i = 0; i < places.size(); ++i) {
      out << "    {" << cp::All()[i].number << ", {";
      for (size_t code = 0; code < places[i].size(); ++code) {
        if (code % 16 == 0) out << "\n        ";
        out << places[i][code] << ",";
      }
      out << "\n    }},\n";
    }
    out << "};\n\n}  // namespace quillet::code_page_fonts\n";
    std::ofstream file(argv[1], std::ios::binary);
    file << out.str();
    if (!file) throw std::runtime_error(std::string("cannot write ") + argv[1]);
  } catch (const std::exception& error) {
    std::cerr << "make_code_page_fonts: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
