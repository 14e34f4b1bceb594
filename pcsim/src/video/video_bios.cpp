/*
 * Answers the video interrupt by dispatching on AH and working on the screen memory, the character
 * generator and its own cursor. In handle(), a served function returns from its case, while a
 * break leads to unsupported(), which stops the run through the shared RunState. Cursor changes go
 * through setCursor() and setCursorShape(), which keep the BIOS data area in step. Teletype output
 * and function 06h meet in scrollUp().
 */
#include "video/video_bios.hpp"

#include <algorithm>
#include <vector>

#include "bios/bios_data_area.hpp"
#include "pcsim/hex.hpp"

namespace quillet::pcsim {
namespace {

constexpr int LastRow = ScreenRows - 1;
constexpr int LastColumn = ScreenColumns - 1;
constexpr uint8_t Blank = 0x20;

}  // namespace

VideoBios::VideoBios(const AdapterProfile& profile, ScreenMemory& screen, Bus& bus, RunState& state,
                     CursorPosition startCursor, CharacterGenerator* generator)
    : profile_(profile), screen_(screen), bus_(bus), state_(state), generator_(generator) {
  // Both setters write through the bus, so it must accept writes to the BIOS data area before this
  // object is built. The profile, screen, bus and state are held by reference and must outlive it.
  setCursor(startCursor);
  setCursorShape(profile.startCursorShape);
  if (profile.egaBios) attributeBlinking_ = true;
}

void VideoBios::handle(CpuRegisters& registers) {
  switch (registers.ah()) {
    case 0x01:
      setCursorShape({registers.ch(), registers.cl()});
      return;
    case 0x02:
      // Only page 0 is kept, so another page number ends the run instead of being quietly ignored.
      if (registers.bh() != 0) break;
      setCursor({registers.dh(), registers.dl()});
      return;
    case 0x03:
      if (registers.bh() != 0) break;
      registers.setDh(cursor_.row);
      registers.setDl(cursor_.column);
      registers.setCh(shape_.startLine);
      registers.setCl(shape_.endLine);
      return;
    case 0x06:
      scrollUp(registers.al(), registers.bh(), registers.ch(), registers.cl(), registers.dh(),
               registers.dl());
      return;
    case 0x08: {
      if (registers.bh() != 0) break;
      const Cell cell = screen_.cell(cursor_.row, cursor_.column);
      // Attribute in AH, character in AL: a blank in attribute 07h comes back as 0720h.
      registers.ax = static_cast<uint16_t>(cell.attribute << 8 | cell.character);
      return;
    }
    case 0x0B:
      if (registers.bh() != 0) break;
      border_ = registers.bl();
      return;
    case 0x10:
      // Of the palette functions only the blink switch, AL 03h: BL 00h off, 01h on.
      if (!profile_.egaBios || registers.al() != 0x03 || registers.bl() > 0x01) break;
      attributeBlinking_ = registers.bl() == 0x01;
      return;
    case 0x0F:
      registers.setAl(profile_.videoMode);
      // AH returns the number of columns and BH the active page, which is 0 here.
      registers.setAh(ScreenColumns);
      registers.setBh(0);
      return;
    case 0x11:
      if (loadFont(registers)) return;
      break;
    case 0x12:
      // BL selects the subfunction, and only 10h is served.
      if (registers.bl() != 0x10) break;
      // A BIOS without EGA support does not know the function and changes nothing.
      if (profile_.egaBios) {
        registers.setBh(profile_.egaMono);
        registers.setBl(profile_.egaMemory);
        registers.setCh(0);
        registers.setCl(profile_.egaSwitches);
      }
      return;
    default:
      break;
  }
  unsupported(registers);
}

// AL 00h, the user's glyphs into block 0: ES:BP the glyphs, CX of them from
// code DX on, BH bytes each.  Another block, or glyphs past the 256th, are not
// offered.
bool VideoBios::loadFont(const CpuRegisters& registers) {
  // A false result changes nothing and makes handle() report the call as unsupported.
  if (!generator_ || registers.al() != 0x00 || registers.bl() != 0) return false;
  const unsigned height = registers.bh();
  // The sum may reach 256 exactly: DX 80h with CX 80h passes, CX 81h is refused. These limits also
  // make the narrowing casts below lossless and keep each glyph inside its slot.
  if (height == 0 || height > CharacterGenerator::SlotBytes || registers.dx > 0xFF ||
      registers.dx + registers.cx > CharacterGenerator::Glyphs)
    return false;
  std::vector<uint8_t> bytes(registers.cx * height);
  // The offset is cut to 16 bits, so glyphs that run past the end of the ES segment continue at
  // its start.
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = bus_.read(Physical(registers.es, static_cast<uint16_t>(registers.bp + i)));
  generator_->loadGlyphs(static_cast<uint8_t>(registers.dx), bytes, static_cast<uint8_t>(height));
  return true;
}

void VideoBios::unsupported(const CpuRegisters& registers) {
  std::string what = "INT 10h function " + HexNumber(registers.ah(), 2);
  // The message names the registers that handle() tested for this function, so it shows which
  // value was refused.
  if (registers.ah() == 0x02 || registers.ah() == 0x03 || registers.ah() == 0x08 ||
      registers.ah() == 0x0B)
    what += " with BH " + HexNumber(registers.bh(), 2);
  if (registers.ah() == 0x10)
    what += " with AL " + HexNumber(registers.al(), 2) + ", BL " + HexNumber(registers.bl(), 2);
  if (registers.ah() == 0x12) what += " with BL " + HexNumber(registers.bl(), 2);
  if (registers.ah() == 0x11)
    what += " with AL " + HexNumber(registers.al(), 2) + ", BL " + HexNumber(registers.bl(), 2) +
            ", BH " + HexNumber(registers.bh(), 2);
  state_.fail(Fault::UnsupportedFunction, what);
}

void VideoBios::setCursor(CursorPosition position) {
  // cursor_ is what the services use; the data area gets a copy for the program, column first and
  // row in the next byte. Writing to that copy does not move the cursor.
  cursor_ = position;
  bus_.write(bios_data::CursorPage0, position.column);
  bus_.write(bios_data::CursorPage0 + 1, position.row);
}

void VideoBios::setCursorShape(CursorShape shape) {
  shape_ = shape;
  // The end line goes in the low byte and the start line in the high one, so shape 06h, 07h is
  // stored as 07h, 06h.
  bus_.write(bios_data::CursorShape, shape.endLine);
  bus_.write(bios_data::CursorShape + 1, shape.startLine);
}

void VideoBios::scrollUp(uint8_t lines, uint8_t attribute, int top, int left, int bottom,
                         int right) {
  // Clipping comes before the height is worked out, so a window reaching past the screen counts
  // only its visible rows. A window that is empty or inverted after that is left alone.
  bottom = std::min(bottom, LastRow);
  right = std::min(right, LastColumn);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  // In rows 5 to 10 with 2 lines, height is 6 and shift 2: rows 5 to 8 take rows 7 to 10, then
  // rows 9 and 10 are blanked. A shift of the full height copies nothing and blanks all.
  const int shift = (lines == 0 || lines >= height) ? height : lines;
  const int width = right - left + 1;
  // Top to bottom, so each source row is read before it is overwritten.
  for (int row = top; row + shift <= bottom; ++row)
    screen_.copyCells(row, row + shift, left, width);
  for (int row = bottom - shift + 1; row <= bottom; ++row)
    screen_.fillCells(row, left, width, {Blank, attribute});
}

// At the bottom row a line feed scrolls the whole screen up one line; the new
// line takes the attribute of the cell under the cursor, as the BIOS reads it.
void VideoBios::lineFeed() {
  if (cursor_.row != LastRow) {
    setCursor({static_cast<uint8_t>(cursor_.row + 1), cursor_.column});
    return;
  }
  // Read before the scroll, which replaces the bottom row.
  const uint8_t attribute = screen_.cell(cursor_.row, cursor_.column).attribute;
  scrollUp(1, attribute, 0, 0, LastRow, LastColumn);
}

void VideoBios::teletype(uint8_t character) {
  switch (character) {
    case 0x07:  // bell: a beep, nothing on the screen
      return;
    case 0x08:  // backspace: one column left, nothing erased, never past column 0
      if (cursor_.column > 0) setCursor({cursor_.row, static_cast<uint8_t>(cursor_.column - 1)});
      return;
    case 0x0D:
      setCursor({cursor_.row, 0});
      return;
    case 0x0A:
      lineFeed();
      return;
    default:
      break;
  }
  // Only the character byte changes, so the cell keeps its colours.
  screen_.setCharacter(cursor_.row, cursor_.column, character);
  if (cursor_.column + 1 < ScreenColumns) {
    setCursor({cursor_.row, static_cast<uint8_t>(cursor_.column + 1)});
    return;
  }
  // The column goes back to 0 first, so on the bottom row lineFeed() takes the new line's
  // attribute from column 0, not from the cell just written.
  setCursor({cursor_.row, 0});
  lineFeed();
}

}  // namespace quillet::pcsim
