// The EGA's and VGA's character generator: plane 2 of display memory, where the
// text modes' glyphs are, with the sequencer and graphics controller registers
// that map it at A000h (ports 3C4h/3C5h and 3CEh/3CFh).  While they map plane 2
// alone, sequentially, at A000h, a program reads and writes the glyphs there, as
// it does on the real adapters; otherwise the window reads FFh and keeps nothing.
// The video BIOS loads glyphs into it (INT 10h function 11h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "bus/bus.hpp"

namespace quillet::pcsim {

class CharacterGenerator : public MemoryDevice, public PortDevice {
 public:
  static constexpr uint32_t WindowBase = 0xA0000;
  static constexpr uint32_t WindowSize = 0x10000;
  static constexpr size_t SlotBytes = 32;  // a glyph's slot, whatever its height
  static constexpr size_t Glyphs = 256;

  // The text mode's registers as the BIOS leaves them; block 0 holds `start`
  // (Glyphs slots of SlotBytes, fewer bytes leave the rest 0).
  CharacterGenerator(bool monochrome, std::span<const uint8_t> start);

  uint8_t read(uint32_t address) const override;
  void write(uint32_t address, uint8_t value) override;
  uint8_t in(uint16_t port) override;
  void out(uint16_t port, uint8_t value) override;

  // INT 10h function 11h: `count` glyphs of `height` bytes from `first` on, into
  // block 0.
  void loadGlyphs(uint8_t first, std::span<const uint8_t> bytes, uint8_t height);

  // Block 0 as it is: Glyphs slots of SlotBytes.
  std::vector<uint8_t> glyphs() const;
  // The registers map text memory again, as a text mode needs them to.
  bool textAddressing() const;
  // Block 0 differs from what it held at the start.
  bool changed() const;

 private:
  bool mapsGlyphs() const;
  // Plane 2 is held only once something is written to it: until then it reads
  // as zeros, and a machine whose program never loads glyphs does not pay for
  // the 64 KiB.
  uint8_t* writablePlane2();
  uint8_t plane2Byte(size_t at) const { return plane2_ ? plane2_[at] : 0; }

  std::unique_ptr<uint8_t[]> plane2_;
  std::array<uint8_t, 8> sequencer_{};
  std::array<uint8_t, 9> graphics_{};
  uint8_t sequencerIndex_ = 0;
  uint8_t graphicsIndex_ = 0;
  uint8_t textMiscellaneous_;
  std::vector<uint8_t> start_;
};

}  // namespace quillet::pcsim
