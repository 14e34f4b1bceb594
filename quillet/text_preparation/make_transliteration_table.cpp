// Writes the transliteration table as C++:
//   make_transliteration_table LOCALES_DIR LOCALE OUT.cpp
//
// Run by the build on the machine that builds, whatever the target, so that the
// native, Windows and web builds carry the same table.  It reads glibc's locale
// sources (Debian's locales package, /usr/share/i18n/locales): the LC_CTYPE
// category of LOCALE and, as glibc's localedef does, of every locale its
// translit_start sections include (and its copy lines name), depth first.  A
// character's transliteration is the first one met in glibc's search order: a
// locale's own entries, then those of its includes in the order they are named.
// Each entry keeps its alternatives (separated by ';') in their order, since the
// one used is the first whose every character the target code page holds.  Only
// what the text preparation can use is written (Usable).
#include <stdint.h>
#include <utf8proc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/code_pages/code_pages.hpp"

namespace {

using Alternatives = std::vector<std::u32string>;

struct Locale {
  std::map<char32_t, Alternatives> entries;  // this locale's own
  std::vector<std::string> includes;         // in the order named
};

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string WithoutComment(const std::string& line, char comment, char escape) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == escape && i + 1 < line.size()) {
      ++i;
    } else if (line[i] == '"') {
      quoted = !quoted;
    } else if (line[i] == comment && !quoted) {
      return Trimmed(line.substr(0, i));
    }
  }
  return Trimmed(line);
}

std::string QuotedName(const std::string& line, const std::string& where) {
  const size_t open = line.find('"');
  const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
  if (close == std::string::npos) throw std::runtime_error("no locale named in " + where);
  return line.substr(open + 1, close - open - 1);
}

// The symbols <Uxxxx> from at on, as many as follow each other.
std::u32string Symbols(const std::string& text, size_t& at, const std::string& where) {
  std::u32string characters;
  while (at < text.size() && text[at] == '<') {
    const size_t close = text.find('>', at);
    if (close == std::string::npos || text[at + 1] != 'U') {
      throw std::runtime_error("not a <Uxxxx> symbol in " + where);
    }
    const std::string digits = text.substr(at + 2, close - at - 2);
    if (digits.empty() || digits.size() > 8 ||
        digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
      throw std::runtime_error("not a <Uxxxx> symbol in " + where);
    }
    const unsigned long value = std::stoul(digits, nullptr, 16);
    if (value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) {
      throw std::runtime_error("not a code point in " + where);
    }
    characters += static_cast<char32_t>(value);
    at = close + 1;
  }
  return characters;
}

// "<U0142> <U006C>", "<U00C6> "<U0041><U0045>"", "<U01FE> <U00D8>;<U004F>",
// "<U200B> """.
void AddEntry(const std::string& line, const std::string& where, Locale& locale) {
  size_t at = 0;
  const std::u32string from = Symbols(line, at, where);
  if (from.size() != 1) throw std::runtime_error("not one character in " + where);
  at = line.find_first_not_of(" \t", at);
  if (at == std::string::npos) throw std::runtime_error("no transliteration in " + where);
  Alternatives alternatives;
  while (true) {
    if (line[at] == '"') {
      const size_t close = line.find('"', at + 1);
      if (close == std::string::npos) throw std::runtime_error("no closing quote in " + where);
      const std::string quoted = line.substr(at + 1, close - at - 1);
      size_t inside = 0;
      alternatives.push_back(Symbols(quoted, inside, where));
      if (inside != quoted.size()) throw std::runtime_error("not only symbols in " + where);
      at = close + 1;
    } else {
      alternatives.push_back(Symbols(line, at, where));
    }
    if (at >= line.size()) break;
    if (line[at] != ';') throw std::runtime_error("';' expected in " + where);
    at = std::min(line.find_first_not_of(" \t", at + 1), line.size());
  }
  locale.entries.emplace(from[0], std::move(alternatives));
}

class Reader {
 public:
  explicit Reader(std::string directory) : directory_(std::move(directory)) {}

  // The locale's table: its own entries and, behind them, its includes'.
  void collect(const std::string& name, std::map<char32_t, Alternatives>& table) {
    if (!visiting_.insert(name).second) {
      throw std::runtime_error(name + " includes itself");
    }
    const Locale locale = read(name);
    for (const auto& [character, alternatives] : locale.entries) {
      table.emplace(character, alternatives);  // an earlier one stays
    }
    for (const std::string& include : locale.includes) collect(include, table);
    visiting_.erase(name);
  }

 private:
  // The file's lines with comments dropped and continued lines joined.
  std::vector<std::string> logicalLines(const std::string& name) {
    const std::string path = directory_ + "/" + name;
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    char comment = '%';
    char escape = '/';
    std::vector<std::string> lines;
    std::string line;
    std::string pending;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // The two settings come first in a file and are read as they are.
      std::istringstream words(line);
      std::string keyword;
      std::string value;
      words >> keyword >> value;
      if (keyword == "comment_char" && value.size() == 1) {
        comment = value[0];
        continue;
      }
      if (keyword == "escape_char" && value.size() == 1) {
        escape = value[0];
        continue;
      }
      std::string text = pending + WithoutComment(line, comment, escape);
      pending.clear();
      if (!text.empty() && text.back() == escape) {
        text.pop_back();
        pending = text;
        continue;
      }
      lines.push_back(text);
    }
    if (!pending.empty()) lines.push_back(pending);
    return lines;
  }

  Locale read(const std::string& name) {
    Locale locale;
    bool inCategory = false;
    bool inTranslit = false;
    for (const std::string& line : logicalLines(name)) {
      if (line.empty()) continue;
      const std::string where = name + ": '" + line + "'";
      if (!inCategory) {
        inCategory = line == "LC_CTYPE";
        continue;
      }
      if (line == "END LC_CTYPE") break;
      std::istringstream words(line);
      std::string keyword;
      words >> keyword;
      if (!inTranslit) {
        if (keyword == "translit_start") inTranslit = true;
        // The whole category of another locale: its transliterations too.
        if (keyword == "copy") locale.includes.push_back(QuotedName(line, where));
        continue;
      }
      if (keyword == "translit_end") {
        inTranslit = false;
      } else if (keyword == "include") {
        locale.includes.push_back(QuotedName(line, where));
      } else if (keyword == "default_missing") {
        // "?" for a character with no transliteration: what the text
        // preparation gives anyway.
      } else if (line[0] == '<') {
        AddEntry(line, where, locale);
      } else if (line[0] == '"') {
        // A sequence of several characters transliterated as one: the text
        // preparation converts a character at a time.
      } else {
        throw std::runtime_error("unknown transliteration line in " + where);
      }
    }
    return locale;
  }

  std::string directory_;
  std::set<std::string> visiting_;
};

std::string Hex(uint32_t value) {
  std::ostringstream text;
  text << "0x" << std::hex << std::uppercase << value;
  return text.str();
}

// Whether some code page of the family shows the character.
bool HeldSomewhere(char32_t character) {
  for (const quillet::code_pages::CodePage& page : quillet::code_pages::All()) {
    if (quillet::code_pages::FromCodePoint(page, character)) return true;
  }
  return false;
}

bool IsMark(char32_t character) {
  const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(character));
  return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC ||
         category == UTF8PROC_CATEGORY_ME;
}

// Whether the text preparation's decomposition stage, which comes before the
// table, converts the character in every code page: its compatibility
// decomposition without its marks is printable ASCII, which every code page
// holds as it is (transliteration.cpp, Decomposed).
bool DecomposesToAscii(char32_t character) {
  utf8proc_int32_t parts[32];
  const utf8proc_ssize_t count = utf8proc_decompose_char(
      static_cast<utf8proc_int32_t>(character), parts, 32,
      static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT), nullptr);
  if (count <= 0 || count > 32) return false;
  if (count == 1 && static_cast<char32_t>(parts[0]) == character && !IsMark(character)) {
    return false;  // no decomposition
  }
  for (utf8proc_ssize_t i = 0; i < count; ++i) {
    const auto part = static_cast<char32_t>(parts[i]);
    if (!IsMark(part) && (part < 0x20 || part > 0x7E)) return false;
  }
  return true;
}

// What the text preparation can use of glibc's table, which is most of the
// page's share of it: only the alternatives that some code page holds whole
// (no other is ever chosen), and only for characters the decomposition stage
// does not already convert everywhere.  What is left out would give the same
// result as without it.
std::map<char32_t, Alternatives> Usable(const std::map<char32_t, Alternatives>& table) {
  std::map<char32_t, Alternatives> usable;
  for (const auto& [character, alternatives] : table) {
    if (DecomposesToAscii(character)) continue;
    Alternatives held;
    for (const std::u32string& alternative : alternatives) {
      if (std::all_of(alternative.begin(), alternative.end(), HeldSomewhere)) {
        held.push_back(alternative);
      }
    }
    if (!held.empty()) usable.emplace(character, std::move(held));
  }
  return usable;
}

// The table as C++ (see transliteration_table.hpp).
std::string Source(const std::map<char32_t, Alternatives>& table, const std::string& locale) {
  std::ostringstream characters;
  std::ostringstream starts;
  std::ostringstream pool;
  size_t poolSize = 0;
  for (const auto& [character, alternatives] : table) {
    if (poolSize > UINT16_MAX) throw std::runtime_error("the table outgrows its 16-bit starts");
    characters << "    " << Hex(character) << ",\n";
    starts << "    " << poolSize << ",\n";
    pool << "    " << alternatives.size() << ",";
    ++poolSize;
    for (const std::u32string& alternative : alternatives) {
      pool << " " << alternative.size() << ",";
      for (char32_t part : alternative) {
        if (part > 0xFFFF) throw std::runtime_error("a code page's character above U+FFFF");
        pool << " " << Hex(part) << ",";
      }
      poolSize += 1 + alternative.size();
    }
    pool << "\n";
  }
  std::ostringstream source;
  source << "// Generated by make_transliteration_table from glibc's locale " << locale
         << " and what it includes.\n"
         << "#include \"quillet/text_preparation/transliteration_table.hpp\"\n\n"
         << "namespace quillet::text_preparation {\n\n"
         << "const char32_t TransliterationCharacters[] = {\n"
         << characters.str() << "};\n"
         << "const uint16_t TransliterationStarts[] = {\n"
         << starts.str() << "};\n"
         << "const size_t TransliterationCount = " << table.size() << ";\n\n"
         << "const char16_t TransliterationPool[] = {\n"
         << pool.str() << "};\n\n"
         << "}  // namespace quillet::text_preparation\n";
  return source.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_transliteration_table LOCALES_DIR LOCALE OUT.cpp\n";
    return 2;
  }
  try {
    std::map<char32_t, Alternatives> table;
    Reader(argv[1]).collect(argv[2], table);
    if (table.empty()) throw std::runtime_error(std::string(argv[2]) + " has no transliterations");
    table = Usable(table);
    // Written whole or not at all: a half-written table must not look current.
    const std::string out = argv[3];
    const std::string temporary = out + ".part";
    {
      std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
      file << Source(table, argv[2]);
      if (!file.flush()) throw std::runtime_error("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), out.c_str()) != 0) {
      throw std::runtime_error("cannot rename " + temporary + " to " + out);
    }
  } catch (const std::exception& error) {
    std::cerr << "make_transliteration_table: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
