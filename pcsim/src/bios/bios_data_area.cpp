#include "bios/bios_data_area.hpp"

namespace quillet::pcsim {

uint16_t equipment_word(const AdapterProfile& profile) {
  constexpr uint16_t FloppyDrivesPresent = 0x0001;
  return FloppyDrivesPresent | (profile.equipment_video << 4);
}

void prepare_bios_data_area(Bus& bus, const AdapterProfile& profile) {
  bus.write_word(bios_data::Equipment, equipment_word(profile));
  bus.write_word(bios_data::MemoryKiB, 640);
  bus.write(bios_data::VideoMode, profile.video_mode);
  bus.write_word(bios_data::Columns, ScreenColumns);
  bus.write_word(bios_data::PageSize, 0x1000);
  bus.write_word(bios_data::PageStart, 0);
  bus.write(bios_data::ActivePage, 0);
  bus.write_word(bios_data::CrtcPort, profile.crtc_port);
  // What the BIOS sets for modes 3 and 7 alike: 80 columns, video on, blinking on.
  bus.write(bios_data::ModeControl, 0x29);
  if (profile.ega_bios) {
    bus.write(bios_data::Rows, ScreenRows - 1);
    bus.write_word(bios_data::CharacterHeight, profile.colour ? 16 : 14);
  }
}

}  // namespace quillet::pcsim
