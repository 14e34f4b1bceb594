#include "quillet/text_preparation/single_byte_detection.hpp"

#include <utf8proc.h>

#include "common/cp437/cp437.hpp"

namespace quillet::text_preparation {
namespace {

bool IsAsciiLetter(uint8_t byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

bool IsLetter(char32_t character) {
  const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(character));
  return category == UTF8PROC_CATEGORY_LU || category == UTF8PROC_CATEGORY_LL ||
         category == UTF8PROC_CATEGORY_LT || category == UTF8PROC_CATEGORY_LO;
}

// Code page 437's accented letters, 80h to A7h; its Greek from E0h stands for
// mathematics in DOS texts, not for words.
bool IsCp437Letter(uint8_t byte) {
  return byte >= 0x80 && byte <= 0xA7 && IsLetter(cp437::CodePoint(byte));
}

// Windows-1252's curly quotes, at the edge of a word, and its dashes between
// blanks: “quoted”, ‘this’, a – b.
bool IsCp1252Typography(uint8_t byte, uint8_t before, uint8_t after) {
  const bool letterBefore = IsAsciiLetter(before) || before >= 0x80;
  const bool letterAfter = IsAsciiLetter(after) || after >= 0x80;
  if (byte >= 0x91 && byte <= 0x94) return letterBefore != letterAfter;
  if (byte == 0x96 || byte == 0x97) return before == ' ' && after == ' ';
  return false;
}

// Latin-1's letters from 80h: C0h to FFh but × and ÷ (Windows-1252 has the same).
bool IsWesternLetter(uint8_t byte) {
  return byte >= 0xC0 && byte != 0xD7 && byte != 0xF7;
}

bool IsBoxDrawing(uint8_t byte) {
  return byte >= 0xB0 && byte <= 0xDF;
}

// The bytes 80h to 9Fh that Windows-1252 gives a character.
bool IsCp1252Character(uint8_t byte) {
  return byte >= 0x80 && byte <= 0x9F && byte != 0x81 && byte != 0x8D && byte != 0x8F &&
         byte != 0x90 && byte != 0x9D;
}

bool IsLineEnd(uint8_t byte) {
  return byte == '\r' || byte == '\n';
}

}  // namespace

SingleByteGuess GuessSingleByteEncoding(std::string_view text) {
  SingleByteGuess guess;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const size_t size = text.size();
  bool anyCp1252Only = false;
  // Each run of bytes from 80h, with what borders it.
  for (size_t start = 0; start < size;) {
    if (bytes[start] < 0x80) {
      ++start;
      continue;
    }
    size_t end = start;
    while (end < size && bytes[end] >= 0x80) ++end;
    const uint8_t before = start > 0 ? bytes[start - 1] : '\n';
    const uint8_t after = end < size ? bytes[end] : '\n';
    // Inside a word: a letter on either side of the run.
    const bool inWord = IsAsciiLetter(before) || IsAsciiLetter(after);
    size_t boxBytes = 0;
    for (size_t i = start; i < end; ++i) boxBytes += IsBoxDrawing(bytes[i]);
    // Box drawing stands apart from words: a run of it, or one at a line's edge.
    const bool boxDrawing =
        !inWord && boxBytes > 0 && (boxBytes >= 2 || IsLineEnd(before) || IsLineEnd(after));
    for (size_t i = start; i < end; ++i) {
      const uint8_t byte = bytes[i];
      anyCp1252Only = anyCp1252Only || IsCp1252Character(byte);
      const uint8_t left = i > start ? bytes[i - 1] : before;
      const uint8_t right = i + 1 < end ? bytes[i + 1] : after;
      if (IsCp1252Typography(byte, left, right)) {
        ++guess.westernBytes;
      } else if (inWord) {
        guess.cp437Bytes += IsCp437Letter(byte);
        guess.westernBytes += IsWesternLetter(byte);
      } else if (boxDrawing && IsBoxDrawing(byte)) {
        ++guess.cp437Bytes;
      }
    }
    start = end;
  }
  if (guess.cp437Bytes > guess.westernBytes) {
    guess.encoding = Encoding::Cp437;
  } else {
    guess.encoding = anyCp1252Only ? Encoding::Cp1252 : Encoding::Latin1;
  }
  const uint64_t more =
      guess.cp437Bytes > guess.westernBytes ? guess.cp437Bytes : guess.westernBytes;
  const uint64_t less =
      guess.cp437Bytes > guess.westernBytes ? guess.westernBytes : guess.cp437Bytes;
  guess.uncertain = more == 0 || more <= 2 * less;
  const auto bytesRead = [](uint32_t count) {
    return std::to_string(count) + (count == 1 ? " byte reads" : " bytes read");
  };
  guess.reason = guess.encoding == Encoding::Cp437
                     ? bytesRead(guess.cp437Bytes) + " as its letters or box drawing and " +
                           std::to_string(guess.westernBytes) + " as letters of Latin-1"
                     : bytesRead(guess.westernBytes) + " as its letters and " +
                           std::to_string(guess.cp437Bytes) +
                           " as letters or box drawing of code page 437";
  return guess;
}

}  // namespace quillet::text_preparation
