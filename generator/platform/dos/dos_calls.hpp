// The DOS and BIOS calls of the Generator on DOS, and the memory outside its own.
//
// The program is a .COM: code, data and stack share one 64 KiB segment, so every
// C++ pointer is an offset into it.  Other memory (screen memory, the BIOS data
// area, the interrupt table) is reached through FS with the accessors below; FS is
// free, as the compiler uses only DS, ES and SS.
//
// Software interrupts go through CallInterrupt, which takes and returns the six
// general registers and gives the carry flag.  EBP is saved around the call,
// since some BIOSes change BP; ES is saved too and must stay equal to DS for the
// compiler's string instructions.
#pragma once
#if !defined(QUILLET_DOS)
#error "This header belongs to the DOS build of the Generator."
#endif
#include <stdint.h>

#include "common/pc_services.hpp"

namespace quillet::dos {

struct Registers {
  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
  uint16_t si = 0;
  uint16_t di = 0;

  uint8_t al() const { return static_cast<uint8_t>(ax); }
  uint8_t ah() const { return static_cast<uint8_t>(ax >> 8); }
  uint8_t bh() const { return static_cast<uint8_t>(bx >> 8); }
  uint8_t dl() const { return static_cast<uint8_t>(dx); }
  uint8_t dh() const { return static_cast<uint8_t>(dx >> 8); }
};

inline uint16_t HighLow(uint8_t high, uint8_t low) {
  return static_cast<uint16_t>(high << 8 | low);
}

// The PC's numbers (interrupts, function numbers, the BIOS data area, screen
// memory) are named once, in common/pc_services.def, for this code and the
// assembly alike.
using namespace quillet::pc;

// INT Vector with the registers in and out; true when the call set the carry flag.
template <uint8_t Vector>
inline bool CallInterrupt(Registers& r) {
  bool carry;
  asm volatile(
      "pushl %%ebp\n\t"
      "pushw %%es\n\t"
      "int %[vector]\n\t"
      "popw %%es\n\t"
      "popl %%ebp"
      : "=@ccc"(carry), "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si), "+D"(r.di)
      : [vector] "i"(Vector)
      : "memory");
  return carry;
}

// The program's own segment: CS, DS, ES and SS are all the same.
inline uint16_t OwnSegment() {
  uint16_t segment;
  asm("movw %%cs, %0" : "=r"(segment));
  return segment;
}

inline uint8_t FarPeekByte(uint16_t segment, uint16_t offset) {
  uint8_t value;
  const uint32_t address = offset;
  asm volatile(
      "movw %w1, %%fs\n\t"
      "movb %%fs:(%2), %0"
      : "=q"(value)
      : "r"(segment), "r"(address)
      : "memory");
  return value;
}

inline void FarPokeWord(uint16_t segment, uint16_t offset, uint16_t value) {
  const uint32_t address = offset;
  asm volatile(
      "movw %w0, %%fs\n\t"
      "movw %w2, %%fs:(%1)"
      :
      : "r"(segment), "r"(address), "r"(value)
      : "memory");
}

}  // namespace quillet::dos
