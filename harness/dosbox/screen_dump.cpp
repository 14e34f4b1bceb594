/*
 * Takes apart the bytes of a dumped text screen: parse lets only a string of exactly Size bytes
 * through, so the accessors index it unchecked for rows and columns within the screen.
 */
#include "harness/dosbox/screen_dump.hpp"

namespace quillet::dosbox {

std::optional<ScreenDump> ScreenDump::parse(const std::string& bytes) {
  if (bytes.size() != Size) return std::nullopt;
  return ScreenDump(bytes);
}

std::string ScreenDump::rowText(int row) const {
  std::string text;
  for (int column = 0; column < Columns; ++column) text += character(row, column);
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0: the text is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string ScreenDump::text() const {
  int rows = Rows;
  while (rows > 0 && rowText(rows - 1).empty()) --rows;
  std::string text;
  for (int row = 0; row < rows; ++row) text += rowText(row) + "\n";
  return text;
}

}  // namespace quillet::dosbox
