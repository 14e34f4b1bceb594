#include "video/video_bios.hpp"

#include <algorithm>

#include "bios/bios_data_area.hpp"
#include "hex.hpp"

namespace quillet::pcsim {
namespace {

constexpr int LastRow = ScreenRows - 1;
constexpr int LastColumn = ScreenColumns - 1;
constexpr uint8_t Blank = 0x20;

}  // namespace

VideoBios::VideoBios(const AdapterProfile& profile, ScreenMemory& screen, Bus& bus, RunState& state,
                     CursorPosition start_cursor)
    : profile_(profile), screen_(screen), bus_(bus), state_(state) {
  set_cursor(start_cursor);
  set_cursor_shape(profile.start_cursor_shape);
}

void VideoBios::handle(Registers& registers) {
  switch (registers.ah()) {
    case 0x01:
      set_cursor_shape({registers.ch(), registers.cl()});
      return;
    case 0x02:
      if (registers.bh() != 0) break;
      set_cursor({registers.dh(), registers.dl()});
      return;
    case 0x06:
      scroll_up(registers.al(), registers.bh(), registers.ch(), registers.cl(), registers.dh(),
                registers.dl());
      return;
    case 0x0B:
      if (registers.bh() != 0) break;
      border_ = registers.bl();
      return;
    case 0x12:
      if (registers.bl() != 0x10) break;
      // A BIOS without EGA support does not know the function and changes nothing.
      if (profile_.ega_bios) {
        registers.set_bh(profile_.ega_mono);
        registers.set_bl(profile_.ega_memory);
        registers.set_ch(0);
        registers.set_cl(profile_.ega_switches);
      }
      return;
    default:
      break;
  }
  unsupported(registers);
}

void VideoBios::unsupported(const Registers& registers) {
  std::string what = "INT 10h function " + hex_byte(registers.ah());
  if (registers.ah() == 0x02 || registers.ah() == 0x0B)
    what += " with BH " + hex_byte(registers.bh());
  if (registers.ah() == 0x12) what += " with BL " + hex_byte(registers.bl());
  state_.fail(Fault::UnsupportedFunction, what);
}

void VideoBios::set_cursor(CursorPosition position) {
  cursor_ = position;
  bus_.write(bios_data::CursorPage0, position.column);
  bus_.write(bios_data::CursorPage0 + 1, position.row);
}

void VideoBios::set_cursor_shape(CursorShape shape) {
  shape_ = shape;
  bus_.write(bios_data::CursorShape, shape.end_line);
  bus_.write(bios_data::CursorShape + 1, shape.start_line);
}

void VideoBios::scroll_up(uint8_t lines, uint8_t attribute, int top, int left, int bottom,
                          int right) {
  bottom = std::min(bottom, LastRow);
  right = std::min(right, LastColumn);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  const int shift = (lines == 0 || lines >= height) ? height : lines;
  for (int row = top; row + shift <= bottom; ++row)
    for (int column = left; column <= right; ++column)
      screen_.set_cell(row, column, screen_.cell(row + shift, column));
  for (int row = bottom - shift + 1; row <= bottom; ++row)
    for (int column = left; column <= right; ++column)
      screen_.set_cell(row, column, {Blank, attribute});
}

// At the bottom row a line feed scrolls the whole screen up one line; the new
// line takes the attribute of the cell under the cursor, as the BIOS reads it.
void VideoBios::line_feed() {
  if (cursor_.row != LastRow) {
    set_cursor({static_cast<uint8_t>(cursor_.row + 1), cursor_.column});
    return;
  }
  const uint8_t attribute = screen_.cell(cursor_.row, cursor_.column).attribute;
  scroll_up(1, attribute, 0, 0, LastRow, LastColumn);
}

void VideoBios::teletype(uint8_t character) {
  switch (character) {
    case 0x07:  // bell: a beep, nothing on the screen
      return;
    case 0x08:  // backspace: one column left, nothing erased, never past column 0
      if (cursor_.column > 0) set_cursor({cursor_.row, static_cast<uint8_t>(cursor_.column - 1)});
      return;
    case 0x0D:
      set_cursor({cursor_.row, 0});
      return;
    case 0x0A:
      line_feed();
      return;
    default:
      break;
  }
  screen_.set_character(cursor_.row, cursor_.column, character);
  if (cursor_.column + 1 < ScreenColumns) {
    set_cursor({cursor_.row, static_cast<uint8_t>(cursor_.column + 1)});
    return;
  }
  set_cursor({cursor_.row, 0});
  line_feed();
}

}  // namespace quillet::pcsim
