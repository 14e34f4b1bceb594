/*
 * Turns one character into bytes of a DOS code page and words the report of what it became.
 * ToCodePage tries its sources from the most faithful to the least and stops at the first that
 * answers; an optional without a value passes the character on to the next, while an empty string
 * is an answer too and drops the character. Every lookup in the code page goes through ExactCode,
 * so no source can bring back a code the console acts on. Nothing here keeps state between
 * characters.
 */
#include "quillet/text_preparation/transliteration.hpp"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "common/code_pages/code_pages.hpp"
#include "quillet/text_preparation/encoding.hpp"
#include "quillet/text_preparation/transliteration_table.hpp"

namespace quillet::text_preparation {
namespace {

struct TypographyEntry {
  char32_t character;
  // Empty for a character that is to vanish, such as a soft hyphen or a zero-width space.
  std::string_view codes;
};

// Typography that the code pages lack, also the glyphs whose codes the console
// acts on (•, ◘, ○, ◙, ♪, →, ←); only ASCII on the right.
constexpr TypographyEntry Typography[] = {
    {U'‘', "'"},     {U'’', "'"},     {U'‚', ","},     {U'‛', "'"},     {U'“', "\""},
    {U'”', "\""},    {U'„', "\""},    {U'‟', "\""},    {U'′', "'"},     {U'‹', "<"},
    {U'›', ">"},     {U'‐', "-"},     {U'‒', "-"},     {U'–', "-"},     {U'—', "--"},
    {U'―', "--"},    {U'−', "-"},     {U'⁃', "-"},     {U'\u00AD', ""}, {U'\u200B', ""},
    {U'\u200C', ""}, {U'\u200D', ""}, {U'\u200E', ""}, {U'\u200F', ""}, {U'\u2060', ""},
    {U'\uFEFF', ""}, {U'€', "EUR"},   {U'©', "(c)"},   {U'®', "(R)"},   {U'→', "->"},
    {U'←', "<-"},    {U'⇒', "=>"},    {U'⇐', "<="},    {U'•', "*"},     {U'◦', "o"},
    {U'○', "o"},     {U'◘', "#"},     {U'◙', "#"},     {U'♪', "#"},     {U'×', "x"},
    {U'⁄', "/"},     {U'∕', "/"},     {U'˜', "~"},     {U'ˆ', "^"},     {U'†', "+"},
    {U'‡', "+"},
};

// The other low codes pass: ☺ (01h) is given as it is, while → (1Ah) has to go through the
// typography.
constexpr bool ActsOnConsole(uint8_t code) {
  return code == 0x07 || code == 0x08 || code == 0x09 || code == 0x0A || code == 0x0D ||
         code == 0x1A || code == 0x1B;
}

std::optional<uint8_t> ExactCode(const code_pages::CodePage& page, char32_t character) {
  const std::optional<uint8_t> code = code_pages::FromCodePoint(page, character);
  if (code && ActsOnConsole(*code)) return std::nullopt;
  return code;
}

// No value means not in the list; a value that is empty means listed, and replaced by nothing.
// Callers rely on the difference.
std::optional<std::string_view> TypographyFor(char32_t character) {
  for (const TypographyEntry& entry : Typography) {
    if (entry.character == character) return entry.codes;
  }
  return std::nullopt;
}

bool IsMark(char32_t character) {
  const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(character));
  return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC ||
         category == UTF8PROC_CATEGORY_ME;
}

// Takes in 7Fh and the range 80h to 9Fh; the no-break space, A0h, is the first character past it.
bool IsControl(char32_t character) {
  return character < 0x20 || (character >= 0x7F && character < 0xA0);
}

// The character's compatibility decomposition without its marks, each part
// through the table or the typography; nothing when a part has neither.
std::optional<std::string> Decomposed(const code_pages::CodePage& page, char32_t character) {
  std::array<utf8proc_int32_t, 32> parts{};
  // The count returned is the length needed, which can exceed the room given, so it is checked
  // before any part is read. Errors come back negative.
  const utf8proc_ssize_t count = utf8proc_decompose_char(
      static_cast<utf8proc_int32_t>(character), parts.data(), parts.size(),
      static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT), nullptr);
  if (count <= 0 || static_cast<size_t>(count) > parts.size()) return std::nullopt;
  std::string codes;
  for (utf8proc_ssize_t i = 0; i < count; ++i) {
    const auto part = static_cast<char32_t>(parts[i]);
    // A mark standing alone leaves codes empty, which still counts as converted: it is dropped,
    // not shown as "?".
    if (IsMark(part)) continue;
    if (const auto code = ExactCode(page, part)) {
      codes += static_cast<char>(*code);
    } else if (const auto typography = TypographyFor(part)) {
      codes += *typography;
    } else {
      // One part without a code gives up the whole character, so that no half of it is output. In
      // code page 437, Ǿ fails here at its Ø and goes on to the locale's alternatives.
      return std::nullopt;
    }
  }
  return codes;
}

// The first of the alternatives that are held in the code page, or nothing.
std::optional<std::string> FirstHeld(const code_pages::CodePage& page, const char16_t* pool) {
  const unsigned alternatives = *pool++;
  for (unsigned i = 0; i < alternatives; ++i) {
    const unsigned length = *pool++;
    std::string codes;
    for (unsigned k = 0; k < length; ++k) {
      const auto code = ExactCode(page, pool[k]);
      if (!code) break;
      codes += static_cast<char>(*code);
    }
    // Shorter means the loop above stopped at a character the page lacks. The pool pointer has not
    // moved in that loop, so adding the length lands on the next alternative's length.
    if (codes.size() == length) return codes;
    pool += length;
  }
  return std::nullopt;
}

// Fills from the right and pads with zeros: E9h in 4 digits is "00E9". Digits beyond the width
// asked for would be lost.
std::string Hex(uint32_t value, int digits) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string text(digits, '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[i] = Digits[value & 15];
  return text;
}

std::string Utf8(char32_t character) {
  std::array<utf8proc_uint8_t, 4> bytes{};
  const utf8proc_ssize_t length =
      utf8proc_encode_char(static_cast<utf8proc_int32_t>(character), bytes.data());
  return std::string(reinterpret_cast<const char*>(bytes.data()), length);
}

}  // namespace

Transliteration ToCodePage(const code_pages::CodePage& page, char32_t character) {
  // Comes first because values from NotUtf8Base up stand for unreadable bytes, not characters, and
  // must not reach the Unicode lookups.
  if (character >= NotUtf8Base || IsControl(character)) return {"?", false};
  if (const auto code = ExactCode(page, character))
    return {std::string(1, static_cast<char>(*code)), true};
  if (auto codes = Decomposed(page, character)) return {std::move(*codes), false};
  if (const auto typography = TypographyFor(character)) return {std::string(*typography), false};
  if (auto codes = LocaleTransliteration(page, character)) return {std::move(*codes), false};
  return {"?", false};
}

std::optional<std::string> LocaleTransliteration(const code_pages::CodePage& page,
                                                 char32_t character) {
  const char32_t* const end = TransliterationCharacters + TransliterationCount;
  const char32_t* const found = std::lower_bound(TransliterationCharacters, end, character);
  // The search gives the first entry not below the character, which may be a larger one or the
  // end; the end must be tested before it is read.
  if (found == end || *found != character) return std::nullopt;
  const uint16_t start = TransliterationStarts[found - TransliterationCharacters];
  return FirstHeld(page, TransliterationPool + start);
}

Transliteration ToCodePage437(char32_t character) {
  return ToCodePage(code_pages::Cp437(), character);
}

std::string DescribeReplacement(const code_pages::CodePage& page, std::string_view codes) {
  if (codes.empty()) return "nothing";
  // Shown as the screen shows them: a letter of the code page (ø, Ø) is not
  // ASCII, and its code alone would not be UTF-8.
  const std::string text = code_pages::ToUtf8(page, codes);
  // A replacement that is a double quote goes in single ones.
  const char quote = text.find('"') == std::string::npos ? '"' : '\'';
  return quote + text + quote;
}

std::string DescribeCharacter(char32_t character) {
  if (character >= NotUtf8Base) {
    return "byte " + Hex(character - NotUtf8Base, 2) + "h, not UTF-8,";
  }
  const std::string code = "U+" + Hex(character, character > 0xFFFF ? 6 : 4);
  if (IsControl(character)) return "control character " + code;
  // Equal only for a listed character whose replacement is empty; an unlisted one has no value and
  // compares unequal, so it is shown in quotes below.
  if (IsMark(character) || TypographyFor(character) == std::string_view()) {
    return code;  // shows nothing of its own: a mark, a zero-width character
  }
  return code + " \"" + Utf8(character) + "\"";
}

}  // namespace quillet::text_preparation
