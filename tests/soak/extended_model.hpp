// A model of what the extended Viewer shows in screen memory, written from its
// rules: the paging keys as the standard Viewer's (extended keys only), go to
// line, and find with its next and previous match, each moving the page's
// first line; the page drawn from that line, and the match in reverse video.
// It knows nothing of how the Viewer does it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillet::soak {

struct ExtendedKey {
  uint8_t code = 0;
  bool extended = false;
};

class ExtendedViewerModel {
 public:
  // lines: the text's lines, 0 to 255 characters each.
  explicit ExtendedViewerModel(std::vector<std::string> lines);

  // Draws the first page; afterwards each key moves and may redraw.  Returns
  // false for Esc outside a prompt: the program ends.
  void start();
  bool press(ExtendedKey key);

  // Rows 0 to 23: the character codes, and whether a cell shows in reverse.
  const std::array<uint8_t, 1920>& textArea() const { return textArea_; }
  const std::array<bool, 1920>& reversed() const { return reversed_; }
  int pageTop() const { return pageTop_; }

 private:
  enum class Prompt { None, Find, GoTo };
  struct Match {
    int line = 0;
    int column = 0;
  };

  void draw();
  void pagingKey(uint8_t scan);
  void takePrompt();
  void search(bool forward);
  void showFound(std::optional<Match> match);
  std::optional<Match> searchForward(int line, int column) const;
  std::optional<Match> searchBackward(int line, int column) const;
  bool matchesAt(const std::string& line, size_t column) const;
  int lastPageTop() const;
  int lineCount() const { return static_cast<int>(lines_.size()); }

  std::vector<std::string> lines_;
  int pageTop_ = 0;
  int topLine_ = 0;  // one past the last line on the screen, after a draw
  Prompt prompt_ = Prompt::None;
  std::string typed_;
  std::string query_;  // in capitals
  std::optional<Match> match_;
  bool showMatch_ = false;
  std::array<uint8_t, 1920> textArea_{};
  std::array<bool, 1920> reversed_{};
};

}  // namespace quillet::soak
