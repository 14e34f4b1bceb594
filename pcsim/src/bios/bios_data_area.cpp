/*
 * Fills in the BIOS data area at power-on values, taking what differs between display adapters
 * from the profile.
 */
#include "bios/bios_data_area.hpp"

namespace quillet::pcsim {

// The video bits sit at 4 and 5: a CGA's 2 gives 0021h, an MDA's 3 gives 0031h, an EGA or VGA
// 0001h.
uint16_t EquipmentWord(const AdapterProfile& profile) {
  constexpr uint16_t FloppyDrivesPresent = 0x0001;
  return FloppyDrivesPresent | (profile.equipmentVideo << 4);
}

void PrepareBiosDataArea(Bus& bus, const AdapterProfile& profile) {
  bus.writeWord(bios_data::Equipment, EquipmentWord(profile));
  bus.writeWord(bios_data::MemoryKiB, 640);
  bus.write(bios_data::VideoMode, profile.videoMode);
  bus.writeWord(bios_data::Columns, ScreenColumns);
  bus.writeWord(bios_data::PageSize, 0x1000);
  bus.writeWord(bios_data::PageStart, 0);
  bus.write(bios_data::ActivePage, 0);
  bus.writeWord(bios_data::CrtcPort, profile.crtcPort);
  // What the BIOS sets for modes 3 and 7 alike: 80 columns, video on, blinking on.
  bus.write(bios_data::ModeControl, 0x29);
  if (profile.egaBios) {
    // Holds the number of the last row, 24, not the count of 25.
    bus.write(bios_data::Rows, ScreenRows - 1);
    bus.writeWord(bios_data::CharacterHeight, profile.characterHeight);
  }
}

}  // namespace quillet::pcsim
