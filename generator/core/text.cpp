#include "generator/core/text.hpp"

namespace quillet {

bool TextView::equals(TextView other) const {
  if (length != other.length) return false;
  for (uint16_t i = 0; i < length; ++i) {
    if (chars[i] != other.chars[i]) return false;
  }
  return true;
}

uint16_t FormatDecimal(uint32_t value, char (&digits)[10]) {
  char reversed[10];
  uint16_t count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (uint16_t i = 0; i < count; ++i) digits[i] = reversed[count - 1 - i];
  return count;
}

}  // namespace quillet
