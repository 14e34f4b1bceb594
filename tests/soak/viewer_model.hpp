// A model of what a generated file shows, written from the Viewer's rules: the
// paging keys move the page's first line, a page is drawn from that line, and
// each drawn line starts at column 0 of its row (or goes to standard output with
// its line end). It knows nothing of how the Viewer does it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quillet::soak {

enum class Mode { Screen, Retrace, StandardOutput, PauseOnly };

struct KeyPress {
  uint8_t code = 0;
  bool extended = false;
};

class ViewerModel {
 public:
  // lines: the stored lines, 1 to 255 characters each.
  ViewerModel(std::vector<std::string> lines, Mode mode);

  // Draws the first page; afterwards each key that is not Esc moves and may
  // redraw. Returns false for Esc: the program ends.
  void start();
  bool press(KeyPress key);

  // Rows 0 to 23 as character codes, 1920 cells, for the screen-memory modes.
  const std::array<uint8_t, 1920>& textArea() const { return textArea_; }
  // Everything written to standard output so far, without the legend, for the
  // modes that page through it.
  const std::string& output() const { return output_; }
  int topLine() const { return topLine_; }

 private:
  void draw();
  int lineCount() const { return static_cast<int>(lines_.size()); }

  std::vector<std::string> lines_;
  Mode mode_;
  int topLine_ = 0;  // one past the last line on the screen, after a draw
  std::array<uint8_t, 1920> textArea_{};
  std::string output_;
};

}  // namespace quillet::soak
