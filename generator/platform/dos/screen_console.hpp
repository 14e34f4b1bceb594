// The console of the Generator's messages on DOS: text written straight into the
// text screen memory at the BIOS cursor, never through DOS standard output.
//
// CR returns to the first column, LF moves one row down, and a character in the
// last column moves the cursor to the start of the next row, as the BIOS does; on
// the last row the screen scrolls up one row, the new row blank in the message
// attribute.  The BIOS cursor is read before and set after every write, so the
// cursor stays behind the text.  Page 0 is used throughout.
#pragma once
#if !defined(QUILLET_DOS)
#error "This header belongs to the DOS build of the Generator."
#endif
#include <stdint.h>

namespace quillet::dos {

class ScreenConsole {
 public:
  // A text mode (mode 3 unless the BIOS mode is 7 or 0 to 3) and the message
  // attribute from the character at the cursor, bit 7 cleared.
  void prepare();
  void write(const char* text, uint16_t length);

 private:
  void readMode();
  void scrollUp();

  uint16_t segment_ = 0xB800;
  uint8_t columns_ = 80;
  uint8_t rows_ = 25;
  uint8_t attribute_ = 0x07;
};

}  // namespace quillet::dos
