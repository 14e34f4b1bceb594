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

// The interrupts the Generator calls, and their function numbers (AH).
inline constexpr uint8_t VideoInt = 0x10;
inline constexpr uint8_t KeyboardInt = 0x16;
inline constexpr uint8_t DosInt = 0x21;

namespace video_function {
inline constexpr uint8_t SetMode = 0x00;
inline constexpr uint8_t SetCursorPosition = 0x02;
inline constexpr uint8_t ReadCursorPosition = 0x03;
inline constexpr uint8_t ScrollUp = 0x06;
inline constexpr uint8_t ReadCharacterAndAttribute = 0x08;
inline constexpr uint8_t ReadMode = 0x0F;
}  // namespace video_function

namespace keyboard_function {
inline constexpr uint8_t ReadKey = 0x00;
inline constexpr uint8_t KeyStatus = 0x01;
}  // namespace keyboard_function

namespace dos_function {
inline constexpr uint8_t DirectConsole = 0x06;
inline constexpr uint8_t CurrentDrive = 0x19;
inline constexpr uint8_t SetVector = 0x25;
inline constexpr uint8_t GetVector = 0x35;
inline constexpr uint8_t CreateFile = 0x3C;
inline constexpr uint8_t OpenFile = 0x3D;
inline constexpr uint8_t CloseFile = 0x3E;
inline constexpr uint8_t ReadFile = 0x3F;
inline constexpr uint8_t WriteFile = 0x40;
inline constexpr uint8_t SeekFile = 0x42;
inline constexpr uint8_t DeviceControl = 0x44;  // AL 0: a handle's device information
inline constexpr uint8_t CurrentDirectory = 0x47;
inline constexpr uint8_t Terminate = 0x4C;
}  // namespace dos_function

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

inline uint16_t FarPeekWord(uint16_t segment, uint16_t offset) {
  uint16_t value;
  const uint32_t address = offset;
  asm volatile(
      "movw %w1, %%fs\n\t"
      "movw %%fs:(%2), %0"
      : "=r"(value)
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

// The BIOS data area.
inline constexpr uint16_t BiosDataSegment = 0x0040;

}  // namespace quillet::dos
