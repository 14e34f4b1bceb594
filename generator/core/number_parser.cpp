/*
 * Converts a word by gathering its magnitude in an unsigned value, which cannot overflow
 * undefined, and applying the sign last. Both digit loops stop at the first foreign character, and
 * one check after them refuses empty or unfinished words.
 */
#include "generator/core/number_parser.hpp"

namespace quillet {
namespace {

constexpr ParsedNumber Failed{0, false};

int HexDigit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

ParsedNumber ParseNumber(TextView word) {
  uint16_t i = 0;
  bool negative = false;
  if (i < word.length && (word.chars[i] == '+' || word.chars[i] == '-')) {
    negative = word.chars[i] == '-';
    ++i;
  }
  if (i == word.length) return Failed;

  uint32_t value = 0;
  const uint16_t firstDigit = word.chars[i] == '$' ? i + 1 : i;
  if (firstDigit != i) {
    for (i = firstDigit; i < word.length; ++i) {
      const int digit = HexDigit(word.byteAt(i));
      if (digit < 0) break;
      // Leading zeros leave these bits clear, so they do not count towards the eight digits.
      if (value & 0xF000'0000u) return Failed;  // a 1 bit would be shifted out
      value = value << 4 | static_cast<uint32_t>(digit);
    }
  } else {
    for (; i < word.length; ++i) {
      const uint8_t c = word.byteAt(i);
      if (c < '0' || c > '9') break;
      // Below this bound, value * 10 + 9 is at most 2684354559 and cannot wrap, so the next test
      // sees the true result.
      if (value >= 0x1000'0000u) return Failed;
      value = value * 10 + (c - '0');
      if (value >= 0x8000'0000u) return Failed;
    }
  }
  // At least one digit, and nothing but digits up to the end of the word.
  if (i == firstDigit || i != word.length) return Failed;
  // Negation wraps modulo 2^32: "-$1" becomes 0xFFFFFFFF, which is -1, as "$FFFFFFFF" is.
  if (negative) value = 0u - value;
  return ParsedNumber{static_cast<int32_t>(value), true};
}

}  // namespace quillet
