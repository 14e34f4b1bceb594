// The text screen as SCREEN.COM /D wrote it: 80 x 25 cells of character and
// attribute, then the cursor's column and row on page 0 and the BIOS video mode.
#pragma once
#include <stdint.h>

#include <optional>
#include <string>

namespace quillet::dosbox {

class ScreenDump {
 public:
  static constexpr int Columns = 80;
  static constexpr int Rows = 25;
  static constexpr size_t Size = Columns * Rows * 2 + 3;

  // Nothing when the bytes are not a dump.
  static std::optional<ScreenDump> parse(const std::string& bytes);

  char character(int row, int column) const { return bytes_[cell(row, column)]; }
  uint8_t attribute(int row, int column) const {
    return static_cast<uint8_t>(bytes_[cell(row, column) + 1]);
  }
  // The characters of a row without its trailing blanks.
  std::string rowText(int row) const;
  // Every row as rowText, each followed by "\n", without the empty rows at the end.
  std::string text() const;

  int cursorColumn() const { return static_cast<uint8_t>(bytes_[Size - 3]); }
  int cursorRow() const { return static_cast<uint8_t>(bytes_[Size - 2]); }
  int videoMode() const { return static_cast<uint8_t>(bytes_[Size - 1]); }

 private:
  explicit ScreenDump(std::string bytes) : bytes_(std::move(bytes)) {}
  static size_t cell(int row, int column) {
    return static_cast<size_t>(row * Columns + column) * 2;
  }

  std::string bytes_;
};

}  // namespace quillet::dosbox
