#include "video/adapter_profile.hpp"

namespace quillet::pcsim {
namespace {

// An EGA or VGA carries its own BIOS, and the equipment word's video bits then
// read 0 ("EGA or later"); the older adapters are told apart by those bits alone.
constexpr AdapterProfile VgaColour{
    .colour = true,
    .screen_segment = 0xB800,
    .screen_size = 0x4000,
    .ega_bios = true,
    .ega_mono = 0,
    .ega_memory = 3,
    .ega_switches = 0x09,
    .equipment_video = 0,
    .video_mode = 3,
    .crtc_port = 0x3D4,
    .start_cursor_shape = {0x06, 0x07},
};

constexpr AdapterProfile EgaMono{
    .colour = false,
    .screen_segment = 0xB000,
    .screen_size = 0x1000,
    .ega_bios = true,
    .ega_mono = 1,
    .ega_memory = 3,
    .ega_switches = 0x0B,
    .equipment_video = 0,
    .video_mode = 7,
    .crtc_port = 0x3B4,
    .start_cursor_shape = {0x0B, 0x0C},
};

constexpr AdapterProfile Cga{
    .colour = true,
    .screen_segment = 0xB800,
    .screen_size = 0x4000,
    .ega_bios = false,
    .ega_mono = 0,
    .ega_memory = 0,
    .ega_switches = 0,
    .equipment_video = 2,
    .video_mode = 3,
    .crtc_port = 0x3D4,
    .start_cursor_shape = {0x06, 0x07},
};

constexpr AdapterProfile Mda{
    .colour = false,
    .screen_segment = 0xB000,
    .screen_size = 0x1000,
    .ega_bios = false,
    .ega_mono = 0,
    .ega_memory = 0,
    .ega_switches = 0,
    .equipment_video = 3,
    .video_mode = 7,
    .crtc_port = 0x3B4,
    .start_cursor_shape = {0x0B, 0x0C},
};

}  // namespace

const AdapterProfile& profile_of(Adapter adapter) {
  switch (adapter) {
    case Adapter::VgaColour:
      return VgaColour;
    case Adapter::EgaMono:
      return EgaMono;
    case Adapter::Cga:
      return Cga;
    case Adapter::Mda:
      break;
  }
  return Mda;
}

}  // namespace quillet::pcsim
