// The text preparation of quillet make on any bytes, any width and either way of
// handling long lines. Every line fits the width; no line holds a byte that the
// Generator's reader or DOS output would act on (LF, CR, tab, Ctrl-Z) and none
// holds a bell, backspace or escape the text did not have as that very byte; a
// text of printable ASCII keeps every character but blanks when it is wrapped.
//
// Input: one byte for the settings (width from its low bits, cut or wrap, the
// encoding), the rest is the text.
#include <stddef.h>
#include <stdint.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "quillet/text_preparation/text_preparation.hpp"

namespace {

using namespace quillet::text_preparation;

void Check(bool condition) {
  if (!condition) std::abort();
}

bool PrintableAscii(std::string_view text) {
  for (const char c : text) {
    if (!(c == '\n' || (c >= 0x20 && c <= 0x7E))) return false;
  }
  return true;
}

std::string WithoutBlanks(std::string_view text) {
  std::string kept;
  for (const char c : text) {
    if (c != ' ' && c != '\n') kept += c;
  }
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  PreparationSettings settings;
  settings.width = data[0] % ScreenWidth + 1;
  settings.longLines = (data[0] & 0x80) ? LongLines::Cut : LongLines::Wrap;
  static constexpr Encoding Encodings[] = {Encoding::Detect, Encoding::Utf8, Encoding::Cp437,
                                           Encoding::Latin1, Encoding::Cp1252};
  settings.encoding = Encodings[(data[0] >> 4) % 5];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  const PreparedText prepared = PrepareText(text, settings);
  std::string all;
  for (const std::string& line : prepared.lines) {
    Check(line.size() <= settings.width);
    for (const char c : line) {
      const uint8_t byte = static_cast<uint8_t>(c);
      Check(byte != 0x0A && byte != 0x0D && byte != 0x09 && byte != 0x1A);
      if (byte == 0x07 || byte == 0x08 || byte == 0x1B)
        Check(text.find(static_cast<char>(byte)) != std::string_view::npos);
    }
    all += line;
    all += '\n';
  }
  if (settings.longLines == LongLines::Wrap && PrintableAscii(text))
    Check(WithoutBlanks(all) == WithoutBlanks(text));
  return 0;
}
