/*
 * Draws the PC's text page on a curses terminal and reads the terminal's keys. Either open()
 * starts curses and hands over to takeOver(), which checks the size, sets the input modes and
 * prepares the colour pairs that paint() later picks by number. paint() and showStatus() write
 * into curses' window and move its cursor, so placeCursor() belongs after them and update() last.
 * All drawing needs a successful open() first.
 */
#include "quillet/terminal/terminal_screen.hpp"

#include <curses.h>

#include <clocale>
#include <cstdlib>

#include "common/cp437/cp437.hpp"
#include "quillet/display/cell_colours.hpp"

namespace quillet::terminal {
namespace {

constexpr uint8_t CursorHiddenBit = 0x20;
constexpr uint8_t BrightBit = 0x08;
constexpr int EscapeDelayMilliseconds = 25;

// The adapter's colour numbers in the terminal's ANSI order (red is 1, blue 4).
constexpr int AnsiOf(uint8_t colour) {
  // Red and blue swap bits 0 and 2 between the two orders: colour 12, bright red, gives Ansi[4] +
  // 8 = 9.
  constexpr int Ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return Ansi[colour & 7] + ((colour & BrightBit) ? 8 : 0);
}

// The nearest of the 6 x 6 x 6 colour cube of a 256-colour terminal; its levels
// are 0, 95, 135, 175, 215 and 255.
int CubeLevel(uint8_t value) {
  // The strict comparison below leaves a tie with the lower level. 170 is 5 away from 175 and 35
  // from 135, so it gives index 3.
  constexpr int Levels[6] = {0, 95, 135, 175, 215, 255};
  int best = 0;
  for (int i = 1; i < 6; ++i)
    if (std::abs(Levels[i] - value) < std::abs(Levels[best] - value)) best = i;
  return best;
}

// The cube begins at entry 16, with red weighing 36, green 6 and blue 1: AA5500h gives 16 + 36 * 3
// + 6 * 1 + 0 = 130.
int Nearest256(uint8_t colour) {
  const display::Rgb rgb = display::VgaColour(colour);
  return 16 + 36 * CubeLevel(rgb.red) + 6 * CubeLevel(rgb.green) + CubeLevel(rgb.blue);
}

int Direct(uint8_t colour) {
  const display::Rgb rgb = display::VgaColour(colour);
  return rgb.red << 16 | rgb.green << 8 | rgb.blue;
}

}  // namespace

TerminalScreen::~TerminalScreen() {
  close();
}

bool TerminalScreen::open(std::string& error) {
  // Must precede the start of curses, which takes the character encoding from the locale; without
  // it the glyphs beyond ASCII would not come out.
  std::setlocale(LC_ALL, "");
  if (!initscr()) {
    error = "cannot take over the terminal";
    return false;
  }
  return takeOver(error);
}

bool TerminalScreen::open(std::string& error, FILE* output, FILE* input) {
  std::setlocale(LC_ALL, "");
  // A null type makes newterm take the terminal's type from TERM. The screen is kept in own_ for
  // close() to delete.
  own_ = newterm(nullptr, output, input);
  if (!own_) {
    error = "cannot take over the terminal";
    return false;
  }
  set_term(own_);
  return takeOver(error);
}

bool TerminalScreen::takeOver(std::string& error) {
  // Set before the size check: close() returns at once while open_ is false, and a terminal that
  // is too small would not be given back.
  open_ = true;
  if (!fits()) {
    error = "the terminal has " + std::to_string(COLS) + " x " + std::to_string(LINES) +
            " cells; the player needs at least " + std::to_string(NeededColumns) + " x " +
            std::to_string(NeededRows) + " (the screen and a status line)";
    close();
    return false;
  }
  // Raw input delivers Ctrl-C, Ctrl-Z and the like as characters instead of signals.
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  // Function keys arrive as sequences that begin with Esc, so curses waits this long before it
  // takes an Esc as a key of its own.
  set_escdelay(EscapeDelayMilliseconds);
  setUpColours();
  return true;
}

void TerminalScreen::close() {
  // Lets the destructor follow an explicit close() without ending curses twice.
  if (!open_) return;
  // placeCursor() may have left the cursor hidden.
  curs_set(1);
  endwin();
  if (own_) delscreen(own_);
  own_ = nullptr;
  open_ = false;
}

bool TerminalScreen::fits() const {
  // ncurses updates COLS and LINES by the time it reports KEY_RESIZE, so one test serves at the
  // start and after a resize.
  return COLS >= NeededColumns && LINES >= NeededRows;
}

void TerminalScreen::setUpColours() {
  if (!has_colors() || start_color() == ERR) return;
  // Sixteen colours need 16 * 16 pairs numbered 1 to 256, and COLOR_PAIRS counts pair 0 as well,
  // hence more than 256. With fewer pairs the depth falls to Eight, which needs 64.
  if (COLORS >= 0x1000000 && COLOR_PAIRS > 256)
    depth_ = Depth::Direct;
  else if (COLORS >= 256 && COLOR_PAIRS > 256)
    depth_ = Depth::Palette256;
  else if (COLORS >= 16 && COLOR_PAIRS > 256)
    depth_ = Depth::Sixteen;
  else
    depth_ = Depth::Eight;
  const int colours = depth_ == Depth::Eight ? 8 : 16;
  for (int background = 0; background < colours; ++background) {
    for (int foreground = 0; foreground < colours; ++foreground) {
      const auto terminalColour = [this](uint8_t colour) {
        switch (depth_) {
          case Depth::Direct:
            return Direct(colour);
          case Depth::Palette256:
            return Nearest256(colour);
          default:
            return AnsiOf(colour);
        }
      };
      // The extended call takes int colours; init_pair's short could not hold a direct colour such
      // as AA5500h.
      init_extended_pair(pairOf(foreground, background), terminalColour(foreground),
                         terminalColour(background));
    }
  }
}

int TerminalScreen::pairOf(uint8_t foreground, uint8_t background) const {
  // Pair 0 is curses' own default, so numbers start at 1. Foreground 14 on background 1 gives 1 +
  // 16 + 14 = 31, or 1 + 8 + 6 = 15 with eight colours, where the bright bits drop out.
  if (depth_ == Depth::Eight) return 1 + (background & 7) * 8 + (foreground & 7);
  return 1 + (background & 15) * 16 + (foreground & 15);
}

void TerminalScreen::paint(const pcsim::Page& page, bool monochrome,
                           const code_pages::CodePage& codePage) {
  for (int row = 0; row < pcsim::ScreenRows; ++row) {
    for (int column = 0; column < pcsim::ScreenColumns; ++column) {
      const pcsim::Cell cell = page.cell(row, column);
      const display::CellColours colours = display::ColoursOf(cell.attribute, monochrome);
      attr_t attributes = colours.underline ? A_UNDERLINE : A_NORMAL;
      if (depth_ == Depth::Eight && (colours.foreground & BrightBit)) attributes |= A_BOLD;
      int pair = pairOf(colours.foreground, colours.background);
      const wchar_t glyph[2] = {
          static_cast<wchar_t>(code_pages::CodePoint(codePage, cell.character)), L'\0'};
      cchar_t drawn;
      // The pair goes through the last argument, where ncurses takes an int; the short before it
      // is then not used.
      setcchar(&drawn, glyph, attributes, 0, &pair);
      mvadd_wch(row, column, &drawn);
    }
  }
}

void TerminalScreen::showStatus(const std::string& text) {
  const int row = pcsim::ScreenRows;
  attrset(A_REVERSE);
  mvaddnstr(row, 0, text.c_str(), COLS);
  // Blanks carry the reversed bar to the right edge and cover a longer earlier text.
  for (int column = getcurx(stdscr); column < COLS && getcury(stdscr) == row; ++column) addch(' ');
  attrset(A_NORMAL);
  move(row, 0);
}

void TerminalScreen::placeCursor(pcsim::CursorPosition cursor, pcsim::CursorShape shape) {
  const bool hidden = shape.startLine & CursorHiddenBit;
  curs_set(hidden ? 0 : 1);
  // A position beyond the page, such as row 25, would fall on the status line, so the cursor is
  // then left where it is.
  if (!hidden && cursor.row < pcsim::ScreenRows && cursor.column < pcsim::ScreenColumns)
    move(cursor.row, cursor.column);
}

void TerminalScreen::update() {
  refresh();
}

std::optional<TerminalKey> TerminalScreen::nextKey() {
  wint_t key = 0;
  const int status = get_wch(&key);
  if (status == ERR) return std::nullopt;
  // KEY_ codes and characters share numbers, so a resize or F12 is recognised only together with
  // this flag.
  const bool functionKey = status == KEY_CODE_YES;
  return TerminalKey{functionKey, key, functionKey && key == KEY_RESIZE,
                     functionKey && key == static_cast<wint_t>(KEY_F(12))};
}

}  // namespace quillet::terminal
