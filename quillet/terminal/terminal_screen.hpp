// The emulated PC's screen in a terminal, through ncurses (wide characters): the
// 80 x 25 cells in their colours with blinking off, code page 437 as Unicode, the
// cursor where the program left it, and a status line below.  Colours as close
// as the terminal allows: exact ones on a direct-colour terminal, the nearest of
// 256 where it has them, else its own sixteen (or eight, with bold for bright).
#pragma once

#include "common/code_pages/code_pages.hpp"

#include <stdio.h>
#include <wchar.h>

#include <optional>
#include <string>

#include "pcsim/machine_types.hpp"

typedef struct screen SCREEN;

namespace quillet::terminal {

inline constexpr int NeededColumns = pcsim::ScreenColumns;
inline constexpr int NeededRows = pcsim::ScreenRows + 1;  // the status line

struct TerminalKey {
  bool isFunctionKey = false;  // a KEY_ code of ncurses rather than a character
  wint_t code = 0;
  bool resized = false;  // no key: the terminal changed its size
  bool leave = false;    // F12, which the programs' PC keyboard does not have
};

class TerminalScreen {
 public:
  TerminalScreen() = default;
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // Takes over the terminal.  False, with the reason in `error` and the terminal
  // given back, when it has fewer than 80 x 26 cells.
  bool open(std::string& error);
  // The same on other streams, as a benchmark measures the drawing: the size
  // then comes from the environment's LINES and COLUMNS.
  bool open(std::string& error, FILE* output, FILE* input);
  void close();
  // After a resize: whether the screen still fits.
  bool fits() const;

  // The characters through the code page's table: the font the program shows.
  void paint(const pcsim::Page& page, bool monochrome,
             const code_pages::CodePage& codePage = code_pages::Cp437());
  void showStatus(const std::string& text);
  // Puts the terminal's cursor on the program's, or hides it as the program did.
  void placeCursor(pcsim::CursorPosition cursor, pcsim::CursorShape shape);
  // Shows what was painted.
  void update();

  // Waits for the next key.  Nothing when the input has ended.
  std::optional<TerminalKey> nextKey();

 private:
  enum class Depth { Eight, Sixteen, Palette256, Direct };
  void setUpColours();
  int pairOf(uint8_t foreground, uint8_t background) const;

  bool takeOver(std::string& error);

  bool open_ = false;
  SCREEN* own_ = nullptr;  // the screen of open() on other streams
  Depth depth_ = Depth::Eight;
};

}  // namespace quillet::terminal
