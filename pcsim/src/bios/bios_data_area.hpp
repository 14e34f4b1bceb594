// The BIOS data area at 0040:0000, as the BIOS leaves it after start-up in an
// 80 by 25 text mode, and the equipment list service INT 11h that reads it.
#pragma once

#include <cstdint>

#include "bios/adapter_profile.hpp"
#include "bus/bus.hpp"
#include "cpu/cpu.hpp"

namespace quillet::pcsim {

namespace bios_data {
inline constexpr uint32_t Equipment = 0x410;        // word
inline constexpr uint32_t MemoryKiB = 0x413;        // word
inline constexpr uint32_t VideoMode = 0x449;        // byte: 3 colour text, 7 monochrome text
inline constexpr uint32_t Columns = 0x44A;          // word
inline constexpr uint32_t PageSize = 0x44C;         // word
inline constexpr uint32_t PageStart = 0x44E;        // word
inline constexpr uint32_t CursorPage0 = 0x450;      // column byte, then row byte
inline constexpr uint32_t CursorShape = 0x460;      // end line byte, then start line byte
inline constexpr uint32_t ActivePage = 0x462;       // byte
inline constexpr uint32_t CrtcPort = 0x463;         // word
inline constexpr uint32_t ModeControl = 0x465;      // byte: the value last written to 3D8h/3B8h
inline constexpr uint32_t Rows = 0x484;             // byte, rows - 1 (EGA and later)
inline constexpr uint32_t CharacterHeight = 0x485;  // word (EGA and later)
}  // namespace bios_data

// The equipment word: one floppy drive, no 8087, and the adapter's video bits.
uint16_t EquipmentWord(const AdapterProfile& profile);

void PrepareBiosDataArea(Bus& bus, const AdapterProfile& profile);

// INT 11h: AX = the equipment word of the BIOS data area.
class EquipmentList : public InterruptService {
 public:
  explicit EquipmentList(const Bus& bus) : bus_(bus) {}
  void handle(CpuRegisters& registers) override {
    registers.ax = bus_.readWord(bios_data::Equipment);
  }

 private:
  const Bus& bus_;
};

}  // namespace quillet::pcsim
