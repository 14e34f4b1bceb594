// Numbers as the PC world writes them: the digits alone, as in B800:0000, or with
// an h behind them, as in INT 21h and port 3DAh.
#pragma once

#include <string>

namespace quillet::pcsim {

// The value's lowest `digits` hex digits, upper case, with leading zeros.
inline std::string HexDigits(unsigned value, int digits) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string text(digits, '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[i] = Digits[value & 15];
  return text;
}

inline std::string HexNumber(unsigned value, int digits) {
  return HexDigits(value, digits) + "h";
}

}  // namespace quillet::pcsim
