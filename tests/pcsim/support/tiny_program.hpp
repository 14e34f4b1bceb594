// Small 8086 programs put together byte by byte, for tests whose program is a
// few instructions with registers set from a table of cases.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "pcsim/scripted_run.hpp"

namespace quillet::pcsim::test_support {

enum class R16 : uint8_t { Ax, Cx, Dx, Bx, Sp, Bp, Si, Di };
enum class R8 : uint8_t { Al, Cl, Dl, Bl, Ah, Ch, Dh, Bh };

class TinyProgram {
 public:
  TinyProgram& bytes(std::initializer_list<uint8_t> code) {
    image_.insert(image_.end(), code);
    return *this;
  }
  TinyProgram& mov(R16 reg, uint16_t value) {
    return bytes({static_cast<uint8_t>(0xB8 + static_cast<uint8_t>(reg)),
                  static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)});
  }
  TinyProgram& mov(R8 reg, uint8_t value) {
    return bytes({static_cast<uint8_t>(0xB0 + static_cast<uint8_t>(reg)), value});
  }
  TinyProgram& interrupt(uint8_t vector) { return bytes({0xCD, vector}); }

  // INT 21h function 40h of the text, which the program carries behind a jump.
  TinyProgram& write(uint16_t handle, std::string_view text) {
    const uint16_t size = static_cast<uint16_t>(text.size());
    bytes({0xE9, static_cast<uint8_t>(size & 0xFF), static_cast<uint8_t>(size >> 8)});
    const uint16_t address = here();
    image_.insert(image_.end(), text.begin(), text.end());
    mov(R8::Ah, 0x40).mov(R16::Bx, handle).mov(R16::Cx, size).mov(R16::Dx, address);
    return interrupt(0x21);
  }

  // SI = AX and DI = the flags, so that they survive the end of the program.
  TinyProgram& keepAxAndFlags() { return bytes({0x89, 0xC6, 0x9C, 0x5F}); }

  // Asks DOS for a key: with no key left the run ends there and every register
  // but AH shows what the program left in it.
  TinyProgram& waitForKey() { return mov(R8::Ah, 0x07).interrupt(0x21); }

  TinyProgram& exit(uint8_t code = 0) { return mov(R16::Ax, 0x4C00 | code).interrupt(0x21); }

  // The load address of the next byte.
  uint16_t here() const { return static_cast<uint16_t>(ProgramOffset + image_.size()); }
  const std::vector<uint8_t>& image() const { return image_; }

 private:
  std::vector<uint8_t> image_;
};

inline RunReport RunProgram(const TinyProgram& program, MachineSettings settings = {}) {
  return Machine(std::move(settings)).run(program.image());
}

}  // namespace quillet::pcsim::test_support
