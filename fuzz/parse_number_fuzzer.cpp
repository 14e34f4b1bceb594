// ParseNumber against a plain 64-bit computation of the number words' rules: one
// optional sign, then "$" and hexadecimal digits whose value fits 32 bits, or
// decimal digits up to 2147483647; the number fills the whole word; a minus sign
// negates modulo 2^32.
#include <stddef.h>
#include <stdint.h>

#include <cstdlib>

#include "generator/core/number_parser.hpp"

namespace {

quillet::ParsedNumber Reference(const uint8_t* bytes, size_t size) {
  size_t i = 0;
  bool negative = false;
  if (i < size && (bytes[i] == '+' || bytes[i] == '-')) negative = bytes[i++] == '-';
  const bool hexadecimal = i < size && bytes[i] == '$';
  if (hexadecimal) ++i;
  const size_t first = i;
  uint64_t value = 0;
  for (; i < size; ++i) {
    const uint8_t c = bytes[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (hexadecimal && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (hexadecimal && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0) return {0, false};
    value = value * (hexadecimal ? 16 : 10) + static_cast<uint64_t>(digit);
    if (value > (hexadecimal ? 0xFFFF'FFFFull : 0x7FFF'FFFFull)) return {0, false};
  }
  if (i == first) return {0, false};
  const uint32_t word = static_cast<uint32_t>(negative ? 0 - value : value);
  return {static_cast<int32_t>(word), true};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A command-line word holds at most 255 characters.
  if (size > quillet::MaxTextLength) return 0;
  const quillet::TextView word(reinterpret_cast<const char*>(data), static_cast<uint16_t>(size));
  const quillet::ParsedNumber got = quillet::ParseNumber(word);
  const quillet::ParsedNumber expected = Reference(data, size);
  if (got.ok != expected.ok || got.value != expected.value) std::abort();
  // A failed conversion gives 0, the value the caller would otherwise store.
  if (!got.ok && got.value != 0) std::abort();
  return 0;
}
