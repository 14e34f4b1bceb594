// The video BIOS, INT 10h: cursor shape (01h), cursor position on page 0 (02h,
// 03h), scroll window up (06h), the character and attribute at the cursor (08h,
// page 0), border colour (0Bh, BH 0), the video mode (0Fh) and, on an EGA or VGA, the
// blink switch (10h, AL 03h, BL 00h or 01h), the load of glyphs into block 0 of
// the character generator (11h, AL 00h) and the EGA information (12h, BL 10h).
// Every other function ends the run.
//
// It also keeps the cursor and offers the teletype output that DOS's console
// uses; the program itself has no way to call it.
#pragma once

#include <cstdint>
#include <optional>

#include "bios/adapter_profile.hpp"
#include "bus/bus.hpp"
#include "cpu/cpu.hpp"
#include "pcsim/machine_types.hpp"
#include "run_state.hpp"
#include "video/character_generator.hpp"
#include "video/screen_memory.hpp"

namespace quillet::pcsim {

class VideoBios : public InterruptService {
 public:
  // `generator` is the EGA's or VGA's, and null without an EGA BIOS.
  VideoBios(const AdapterProfile& profile, ScreenMemory& screen, Bus& bus, RunState& state,
            CursorPosition startCursor, CharacterGenerator* generator = nullptr);

  void handle(CpuRegisters& registers) override;

  // One character the way the BIOS teletype writes it: at the cursor, keeping the
  // cell's attribute; CR, LF, backspace and bell act; the row wraps at column 80
  // and the screen scrolls up from the bottom row.
  void teletype(uint8_t character);

  // Scrolls the window's rows up by the given number of lines and blanks the rows
  // that come free with the attribute; 0 lines, or as many as the window has rows,
  // blank it all.  The corners are clipped to the screen.
  void scrollUp(uint8_t lines, uint8_t attribute, int top, int left, int bottom, int right);

  CursorPosition cursor() const { return cursor_; }
  CursorShape cursorShape() const { return shape_; }
  std::optional<uint8_t> border() const { return border_; }
  // Bit 3 of the EGA or VGA attribute controller's mode register: set, bit 7 of an
  // attribute makes the character blink; clear, it selects a bright background.
  // The BIOS sets it with every text mode; empty without an EGA BIOS.
  std::optional<bool> attributeBlinking() const { return attributeBlinking_; }

 private:
  void setCursor(CursorPosition position);
  void setCursorShape(CursorShape shape);
  void lineFeed();
  void unsupported(const CpuRegisters& registers);
  bool loadFont(const CpuRegisters& registers);

  const AdapterProfile& profile_;
  ScreenMemory& screen_;
  Bus& bus_;
  RunState& state_;
  CharacterGenerator* generator_;
  CursorPosition cursor_;
  CursorShape shape_;
  std::optional<uint8_t> border_;
  std::optional<bool> attributeBlinking_;
};

}  // namespace quillet::pcsim
