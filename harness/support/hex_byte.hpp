// A byte as two capital hexadecimal digits, as the DOS helpers read their
// numbers: 0x1F is "1F".
#pragma once
#include <stdint.h>

#include <string>

namespace quillet::test_support {

inline std::string HexByte(uint8_t byte) {
  constexpr char Digits[] = "0123456789ABCDEF";
  return {Digits[byte >> 4], Digits[byte & 0x0F]};
}

}  // namespace quillet::test_support
