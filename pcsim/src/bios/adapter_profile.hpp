// What each display adapter of the emulated PC looks like to a program: where its
// screen memory lies, what its BIOS answers, and what the BIOS data area says.
#pragma once

#include <cstdint>

#include "pcsim/machine_types.hpp"

namespace quillet::pcsim {

struct AdapterProfile {
  bool colour;
  uint16_t screenSegment;   // B800h colour, B000h monochrome
  uint32_t screenSize;      // bytes of screen memory a program may use
  bool egaBios;             // answers INT 10h function 12h, BL 10h
  uint8_t egaMono;          // BH of that answer: 0 colour mode, 1 monochrome mode
  uint8_t egaMemory;        // BL of that answer: 3 = 256 KiB
  uint8_t egaSwitches;      // CL of that answer
  uint8_t equipmentVideo;   // bits 4-5 of the equipment word
  uint8_t videoMode;        // the BIOS data area's current mode: 3 or 7
  uint16_t crtcPort;        // 3D4h or 3B4h, in the BIOS data area
  uint8_t characterHeight;  // scan lines a character, in the BIOS data area of an EGA or VGA
  CursorShape startCursorShape;
};

const AdapterProfile& ProfileOf(Adapter adapter);

}  // namespace quillet::pcsim
