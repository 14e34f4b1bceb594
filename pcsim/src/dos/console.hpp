// DOS's console device, CON, as the target of standard output: each byte goes to
// the BIOS teletype, except a tab, which DOS turns into blanks up to the next
// column that is a multiple of 8.  No ANSI driver is loaded, so an Esc byte is
// just another glyph.
#pragma once

#include <cstdint>
#include <span>

#include "video/video_bios.hpp"

namespace quillet::pcsim {

class Console {
 public:
  explicit Console(VideoBios& video) : video_(video) {}
  void write(std::span<const uint8_t> bytes);

 private:
  VideoBios& video_;
};

}  // namespace quillet::pcsim
