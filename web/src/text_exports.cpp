// Texts for the web page's worker: code page 437 bytes shown as Unicode through
// the tree's one table.
#include <stdint.h>

#include <string>
#include <string_view>

#include "common/cp437/cp437.hpp"

extern "C" {

// The bytes read as code page 437, in UTF-8 and zero-terminated; valid until the
// next call.
const char* QuilletCp437ToUtf8(const uint8_t* bytes, uint32_t size) {
  static std::string text;
  text = quillet::cp437::ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes), size));
  return text.c_str();
}

}  // extern "C"
