// MOVS, CMPS, STOS, LODS and SCAS, with and without a repeat prefix.  A
// repeated MOVS, STOS or LODS takes CX to 0 at once and runs to its end even
// when a write is refused on the way, as the emulated PC always has; CMPS and
// SCAS stop at the first difference (REP) or match (REPNE).  However often it
// repeats, the instruction counts once.
#include "cpu/arithmetic.hpp"
#include "cpu/cpu.hpp"

namespace quillet::pcsim {

void Cpu::executeStringInstruction(uint8_t opcode) {
  using arithmetic::DirectionFlag;
  using arithmetic::ZeroFlag;
  const bool word = opcode & 1;
  const int source = segmentOverride_ >= 0 ? segmentOverride_ : Ds;
  const uint16_t step = (flags_ & DirectionFlag) ? (word ? 0xFFFE : 0xFFFF) : (word ? 2 : 1);
  const auto advance = [&](int reg) { regs_[reg] = static_cast<uint16_t>(regs_[reg] + step); };
  const auto read = [&](int segment, uint16_t offset) -> uint32_t {
    return word ? readWord(segment, offset) : readByte(segment, offset);
  };
  const auto write = [&](int segment, uint16_t offset, uint32_t value) {
    if (word)
      writeWord(segment, offset, static_cast<uint16_t>(value));
    else
      writeByte(segment, offset, static_cast<uint8_t>(value));
  };
  const bool compares = opcode == 0xA6 || opcode == 0xA7 || opcode == 0xAE || opcode == 0xAF;
  if (compares) {
    const auto compareOnce = [&] {
      uint32_t first;
      if (opcode <= 0xA7) {
        first = read(source, regs_[Si]);
        advance(Si);
      } else {
        first = word ? regs_[Ax] : regs_[Ax] & 0xFF;
      }
      const uint32_t second = read(Es, regs_[Di]);
      advance(Di);
      arithmetic::Subtract(flags_, first, second, 0, word);
    };
    if (!repeat_) {
      compareOnce();
      return;
    }
    while (regs_[Cx] != 0) {
      compareOnce();
      regs_[Cx] = static_cast<uint16_t>(regs_[Cx] - 1);
      const bool equal = flags_ & ZeroFlag;
      if (equal != repeatWhileEqual_) break;
    }
    return;
  }
  uint32_t count = 1;
  if (repeat_) {
    count = regs_[Cx];
    regs_[Cx] = 0;
  }
  for (; count > 0; --count) {
    switch (opcode) {
      case 0xA4:
      case 0xA5:
        write(Es, regs_[Di], read(source, regs_[Si]));
        advance(Si);
        advance(Di);
        break;
      case 0xAA:
      case 0xAB:
        write(Es, regs_[Di], word ? regs_[Ax] : regs_[Ax] & 0xFF);
        advance(Di);
        break;
      default:  // LODS
        if (word)
          regs_[Ax] = static_cast<uint16_t>(read(source, regs_[Si]));
        else
          setByteRegister(0, static_cast<uint8_t>(read(source, regs_[Si])));
        advance(Si);
        break;
    }
  }
}

}  // namespace quillet::pcsim
