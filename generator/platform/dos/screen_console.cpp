/*
 * Writes message text into text screen memory and leaves the cursor and the scrolling to the BIOS.
 * prepare must run first: it settles the video mode, from which readMode takes the segment and
 * size that write and scrollUp rely on, and picks up the attribute they use.
 */
#include "generator/platform/dos/screen_console.hpp"

#include "generator/platform/dos/dos_calls.hpp"

namespace quillet::dos {
namespace {

constexpr uint8_t ColourTextMode = 3;

bool IsTextMode(uint8_t mode) {
  return mode <= 3 || mode == MonoTextMode;
}

}  // namespace

void ScreenConsole::readMode() {
  Registers r;
  r.ax = HighLow(VideoReadMode, 0);
  CallInterrupt<VideoInt>(r);
  const uint8_t mode = r.al() & 0x7F;  // bit 7: the mode was set without clearing
  segment_ = mode == MonoTextMode ? MonoSegment : ColourSegment;
  columns_ = r.ah() != 0 ? r.ah() : 80;
  // A CGA or MDA BIOS leaves the byte 0; 25 rows then.
  const uint8_t rowsLessOne = FarPeekByte(BiosDataSegment, BiosRowsLessOne);
  // Rows from 25 to 60 are believed: a byte of 49 gives 50 rows, while 0 or 200 gives 25.
  rows_ = rowsLessOne >= 24 && rowsLessOne < 60 ? static_cast<uint8_t>(rowsLessOne + 1) : 25;
}

void ScreenConsole::prepare() {
  Registers r;
  r.ax = HighLow(VideoReadMode, 0);
  CallInterrupt<VideoInt>(r);
  if (!IsTextMode(r.al() & 0x7F)) {
    r = Registers();
    r.ax = HighLow(VideoSetMode, ColourTextMode);
    CallInterrupt<VideoInt>(r);
  }
  readMode();
  r = Registers();
  r.ax = HighLow(VideoReadCell,
                 0);  // the character and attribute at the cursor, page 0
  CallInterrupt<VideoInt>(r);
  attribute_ = r.ah() & 0x7F;
}

void ScreenConsole::scrollUp() {
  Registers r;
  r.ax = HighLow(VideoScrollUp, 1);
  r.bx = HighLow(attribute_, 0);
  r.cx = 0;
  r.dx = HighLow(static_cast<uint8_t>(rows_ - 1), static_cast<uint8_t>(columns_ - 1));
  CallInterrupt<VideoInt>(r);
}

void ScreenConsole::write(const char* text, uint16_t length) {
  Registers r;
  r.ax = HighLow(VideoReadCursorPos, 0);
  r.bx = 0;
  CallInterrupt<VideoInt>(r);
  // A cursor outside the screen is pulled to the edge, so the offsets below stay within the rows
  // and columns.
  uint8_t row = r.dh() < rows_ ? r.dh() : static_cast<uint8_t>(rows_ - 1);
  uint8_t column = r.dl() < columns_ ? r.dl() : static_cast<uint8_t>(columns_ - 1);

  for (uint16_t i = 0; i < length; ++i) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    bool nextRow = false;
    if (c == '\r') {
      column = 0;
    } else if (c == '\n') {
      nextRow = true;
    } else {
      // Each cell takes two bytes, character first, then attribute: row 2, column 5 of 80 columns
      // is (160 + 5) * 2 = 330.
      const uint16_t offset = static_cast<uint16_t>((row * columns_ + column) * 2);
      FarPokeWord(segment_, offset, HighLow(attribute_, c));
      if (++column == columns_) {
        column = 0;
        nextRow = true;
      }
    }
    if (nextRow) {
      // On the last row the text moves up instead, and row stays where it is.
      if (row + 1 == rows_) {
        scrollUp();
      } else {
        ++row;
      }
    }
  }

  r = Registers();
  r.ax = HighLow(VideoSetCursorPos, 0);
  r.bx = 0;
  r.dx = HighLow(row, column);
  CallInterrupt<VideoInt>(r);
}

}  // namespace quillet::dos
