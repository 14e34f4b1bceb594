/*
 * Passes each call on to the code_pages function of the same name with Cp437() as the page,
 * keeping no table or state of its own.
 */
#include "common/cp437/cp437.hpp"

#include "common/code_pages/code_pages.hpp"

namespace quillet::cp437 {

char32_t CodePoint(uint8_t code) {
  return code_pages::CodePoint(code_pages::Cp437(), code);
}

std::string_view Glyph(uint8_t code) {
  return code_pages::Glyph(code_pages::Cp437(), code);
}

std::string ToUtf8(std::string_view text) {
  return code_pages::ToUtf8(code_pages::Cp437(), text);
}

std::optional<uint8_t> FromCodePoint(char32_t codePoint) {
  return code_pages::FromCodePoint(code_pages::Cp437(), codePoint);
}

}  // namespace quillet::cp437
