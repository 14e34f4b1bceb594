#include "tests/soak/viewer_model.hpp"

#include <algorithm>

namespace quillet::soak {
namespace {

constexpr int PageHeight = 24;
constexpr int Columns = 80;
constexpr uint8_t EscCode = 0x1B;

// The page's first line for a key code, from TopLine t one past the last line
// shown and a text of n lines; -1 for a code that moves nothing.
int NewTopLine(uint8_t code, int t, int n) {
  const auto atLeastZero = [](int value) { return std::max(value, 0); };
  switch (code) {
    case 0x51:
      return t < n ? t : atLeastZero(n - PageHeight);  // PgDn, Q
    case 0x49:
      return atLeastZero(t - 2 * PageHeight);  // PgUp, I
    case 0x48:
      return atLeastZero(t - PageHeight - 1);  // Up, H
    case 0x50:
      return atLeastZero(t - PageHeight + 1);  // Down, P
    case 0x47:
      return 0;  // Home, G
    case 0x4F:
      return atLeastZero(n - PageHeight);  // End, O
    default:
      return -1;
  }
}

}  // namespace

ViewerModel::ViewerModel(std::vector<std::string> lines, Mode mode)
    : lines_(std::move(lines)), mode_(mode) {}

void ViewerModel::start() {
  topLine_ = 0;
  draw();
}

bool ViewerModel::press(KeyPress key) {
  if (key.code == EscCode) return false;
  // In pause-only mode every key pages on.
  const uint8_t code = mode_ == Mode::PauseOnly ? 0x51 : key.code;
  const int top = NewTopLine(code, topLine_, lineCount());
  if (top < 0) return true;
  topLine_ = top;
  draw();
  return true;
}

void ViewerModel::draw() {
  const int count = std::min(PageHeight, lineCount() - topLine_);
  if (mode_ == Mode::Screen || mode_ == Mode::Retrace) {
    textArea_.fill(0);  // the clear leaves character 0 in every cell of rows 0 to 23
    for (int row = 0; row < count; ++row) {
      const std::string& line = lines_[topLine_ + row];
      // A line longer than its row goes on in the rows below, up to the end of
      // row 23: the key legend on row 24 is never written over.
      for (size_t i = 0; i < line.size() && row * Columns + i < textArea_.size(); ++i)
        textArea_[row * Columns + i] = static_cast<uint8_t>(line[i]);
    }
  } else {
    for (int row = 0; row < count; ++row) {
      const std::string& line = lines_[topLine_ + row];
      output_ += line;
      // A line of a whole row or more leaves the cursor at the next row already.
      if (line.size() < Columns) output_ += "\r\n";
    }
  }
  topLine_ += count;
}

}  // namespace quillet::soak
