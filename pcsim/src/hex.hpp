// Numbers as the PC world writes them in messages: 21h, B800:0000.
#pragma once

#include <cstdint>
#include <string>

namespace quillet::pcsim {

inline std::string hex_digits(unsigned value, int digits) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string text(digits, '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[i] = Digits[value & 15];
  return text;
}

inline std::string hex_byte(uint8_t value) {
  return hex_digits(value, 2) + "h";
}
inline std::string hex_word(uint16_t value) {
  return hex_digits(value, 4) + "h";
}
inline std::string segmented(uint16_t segment, uint16_t offset) {
  return hex_digits(segment, 4) + ":" + hex_digits(offset, 4);
}

}  // namespace quillet::pcsim
