// Strings of the Generator: at most 255 characters, always held with their length.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace quillet {

inline constexpr uint16_t MaxTextLength = 255;

// A read-only run of characters that someone else owns.  Every byte value is a
// character; nothing is zero-terminated.
struct TextView {
  const char* chars = nullptr;
  uint16_t length = 0;

  constexpr TextView() = default;
  constexpr TextView(const char* c, uint16_t n) : chars(c), length(n) {}
  template <size_t N>
  constexpr TextView(const char (&literal)[N]) : chars(literal), length(N - 1) {}

  constexpr uint8_t byteAt(uint16_t i) const { return static_cast<uint8_t>(chars[i]); }
  bool equals(TextView other) const;
};

// A line of the text: 0 to 255 character bytes.
struct Line {
  uint8_t length = 0;
  uint8_t chars[MaxTextLength];
};

// A string the Generator builds itself, kept zero-terminated for the platform.
template <uint16_t Capacity>
struct TextBuffer {
  char chars[Capacity + 1] = {};
  uint16_t length = 0;

  // Appends what fits; returns false when something did not.
  bool append(TextView text) {
    for (uint16_t i = 0; i < text.length; ++i) {
      if (!append(text.chars[i])) return false;
    }
    return true;
  }
  bool append(char c) {
    if (length == Capacity) return false;
    chars[length++] = c;
    chars[length] = '\0';
    return true;
  }
  void clear() {
    length = 0;
    chars[0] = '\0';
  }
  TextView view() const { return TextView(chars, length); }
};

// Writes value in decimal, without leading zeros, into digits; returns the count.
uint16_t FormatDecimal(uint32_t value, char (&digits)[10]);

}  // namespace quillet
