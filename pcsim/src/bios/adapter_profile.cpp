#include "bios/adapter_profile.hpp"

namespace quillet::pcsim {
namespace {

// An EGA or VGA carries its own BIOS, and the equipment word's video bits then
// read 0 ("EGA or later"); the older adapters are told apart by those bits alone.
constexpr AdapterProfile VgaColour{
    .colour = true,
    .screenSegment = 0xB800,
    .screenSize = 0x4000,
    .egaBios = true,
    .egaMono = 0,
    .egaMemory = 3,
    .egaSwitches = 0x09,
    .equipmentVideo = 0,
    .videoMode = 3,
    .crtcPort = 0x3D4,
    .characterHeight = 16,
    .startCursorShape = {0x06, 0x07},
};

// An EGA on an enhanced colour display: the VGA's answers, in 14-line cells.
constexpr AdapterProfile Ega{
    .colour = true,
    .screenSegment = 0xB800,
    .screenSize = 0x4000,
    .egaBios = true,
    .egaMono = 0,
    .egaMemory = 3,
    .egaSwitches = 0x09,
    .equipmentVideo = 0,
    .videoMode = 3,
    .crtcPort = 0x3D4,
    .characterHeight = 14,
    .startCursorShape = {0x06, 0x07},
};

constexpr AdapterProfile EgaMono{
    .colour = false,
    .screenSegment = 0xB000,
    .screenSize = 0x1000,
    .egaBios = true,
    .egaMono = 1,
    .egaMemory = 3,
    .egaSwitches = 0x0B,
    .equipmentVideo = 0,
    .videoMode = 7,
    .crtcPort = 0x3B4,
    .characterHeight = 14,
    .startCursorShape = {0x0B, 0x0C},
};

constexpr AdapterProfile Cga{
    .colour = true,
    .screenSegment = 0xB800,
    .screenSize = 0x4000,
    .egaBios = false,
    .egaMono = 0,
    .egaMemory = 0,
    .egaSwitches = 0,
    .equipmentVideo = 2,
    .videoMode = 3,
    .crtcPort = 0x3D4,
    .characterHeight = 0,
    .startCursorShape = {0x06, 0x07},
};

constexpr AdapterProfile Mda{
    .colour = false,
    .screenSegment = 0xB000,
    .screenSize = 0x1000,
    .egaBios = false,
    .egaMono = 0,
    .egaMemory = 0,
    .egaSwitches = 0,
    .equipmentVideo = 3,
    .videoMode = 7,
    .crtcPort = 0x3B4,
    .characterHeight = 0,
    .startCursorShape = {0x0B, 0x0C},
};

}  // namespace

const AdapterProfile& ProfileOf(Adapter adapter) {
  switch (adapter) {
    case Adapter::VgaColour:
      return VgaColour;
    case Adapter::EgaMono:
      return EgaMono;
    case Adapter::Ega:
      return Ega;
    case Adapter::Cga:
      return Cga;
    case Adapter::Mda:
      break;
  }
  return Mda;
}

}  // namespace quillet::pcsim
