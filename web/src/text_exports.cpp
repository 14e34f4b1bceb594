// Texts for the web page's worker: code page 437 bytes shown as Unicode through
// the tree's one table.
#include <stdint.h>

#include <string>

#include "common/cp437/cp437.hpp"

extern "C" {

// The bytes of a text file read as code page 437, in UTF-8 and zero-terminated,
// valid until the next call.  Tab, line feed, form feed and carriage return stay
// what they are in a text file; every other byte becomes the glyph the screen
// shows for it.
const char* QuilletCp437ToUtf8(const uint8_t* bytes, uint32_t size) {
  static std::string text;
  text.clear();
  for (uint32_t i = 0; i < size; ++i) {
    const uint8_t byte = bytes[i];
    if (byte == '\t' || byte == '\n' || byte == '\f' || byte == '\r')
      text += static_cast<char>(byte);
    else
      text += quillet::cp437::Glyph(byte);
  }
  return text.c_str();
}

}  // extern "C"
