#include "common/code_page_fonts/code_page_fonts.hpp"

namespace quillet::code_page_fonts {

const CodePageFont* FontOf(uint16_t codePage) {
  for (size_t i = 0; i < FontCount; ++i) {
    if (Fonts[i].codePage == codePage) return &Fonts[i];
  }
  return nullptr;
}

}  // namespace quillet::code_page_fonts
