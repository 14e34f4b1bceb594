// The 8086's arithmetic and logic with the flags each operation leaves: the
// results a recorded 8086 gives, and where the 8086 leaves a flag undefined, what
// the emulated PC has always left there.  Byte and word operands alike: `word`
// chooses the width, values are held in the low bits.
#pragma once

#include <cstdint>

namespace quillet::pcsim::arithmetic {

inline constexpr uint16_t CarryFlag = 0x0001;
inline constexpr uint16_t ParityFlag = 0x0004;
inline constexpr uint16_t AuxiliaryFlag = 0x0010;
inline constexpr uint16_t ZeroFlag = 0x0040;
inline constexpr uint16_t SignFlag = 0x0080;
inline constexpr uint16_t TrapFlag = 0x0100;
inline constexpr uint16_t InterruptFlag = 0x0200;
inline constexpr uint16_t DirectionFlag = 0x0400;
inline constexpr uint16_t OverflowFlag = 0x0800;

// The flags register as an 8086 holds it: bits 12 to 15 read as set, bit 1 is
// always set, bits 3 and 5 always clear.
constexpr uint16_t Flags8086(uint32_t flags) {
  return static_cast<uint16_t>((flags & 0x0FD5) | 0xF002);
}

constexpr uint32_t WidthMask(bool word) {
  return word ? 0xFFFF : 0xFF;
}
constexpr uint32_t SignBit(bool word) {
  return word ? 0x8000 : 0x80;
}

inline void Set(uint16_t& flags, uint16_t flag, bool on) {
  flags = on ? (flags | flag) : (flags & ~flag);
}

// SF, ZF and PF of a result; PF from its low byte alone.
[[gnu::always_inline]] inline void SetResultFlags(uint16_t& flags, uint32_t result, bool word) {
  result &= WidthMask(word);
  flags &= ~(SignFlag | ZeroFlag | ParityFlag);
  if (result & SignBit(word)) flags |= SignFlag;
  if (result == 0) flags |= ZeroFlag;
  if (!__builtin_parity(result & 0xFF)) flags |= ParityFlag;
}

[[gnu::always_inline]] inline uint32_t Add(uint16_t& flags, uint32_t d, uint32_t s, uint32_t carry,
                                           bool word) {
  const uint32_t result = d + s + carry;
  SetResultFlags(flags, result, word);
  Set(flags, CarryFlag, result & (WidthMask(word) + 1));
  Set(flags, OverflowFlag, (d ^ result) & (s ^ result) & SignBit(word));
  Set(flags, AuxiliaryFlag, (d ^ s ^ result) & 0x10);
  return result & WidthMask(word);
}

[[gnu::always_inline]] inline uint32_t Subtract(uint16_t& flags, uint32_t d, uint32_t s,
                                                uint32_t borrow, bool word) {
  const uint32_t result = d - s - borrow;
  SetResultFlags(flags, result, word);
  Set(flags, CarryFlag, result & (WidthMask(word) + 1));
  Set(flags, OverflowFlag, (d ^ s) & (d ^ result) & SignBit(word));
  Set(flags, AuxiliaryFlag, (d ^ s ^ result) & 0x10);
  return result & WidthMask(word);
}

// AND, OR, XOR and TEST: CF, OF and AF clear.
[[gnu::always_inline]] inline uint32_t Logic(uint16_t& flags, uint32_t result, bool word) {
  SetResultFlags(flags, result, word);
  flags &= ~(CarryFlag | OverflowFlag | AuxiliaryFlag);
  return result & WidthMask(word);
}

// The eight operations of opcodes 00h-3Fh and 80h-83h, by their number:
// ADD, OR, ADC, SBB, AND, SUB, XOR, CMP.  CMP gives the first operand back.
[[gnu::always_inline]] inline uint32_t Operate(int operation, uint16_t& flags, uint32_t d,
                                               uint32_t s, bool word) {
  switch (operation) {
    case 0:
      return Add(flags, d, s, 0, word);
    case 1:
      return Logic(flags, d | s, word);
    case 2:
      return Add(flags, d, s, flags & CarryFlag, word);
    case 3:
      return Subtract(flags, d, s, flags & CarryFlag, word);
    case 4:
      return Logic(flags, d & s, word);
    case 5:
      return Subtract(flags, d, s, 0, word);
    case 6:
      return Logic(flags, d ^ s, word);
    default:
      Subtract(flags, d, s, 0, word);
      return d;
  }
}

// INC and DEC keep CF.
inline uint32_t Increment(uint16_t& flags, uint32_t d, bool word) {
  const uint16_t carry = flags & CarryFlag;
  const uint32_t result = Add(flags, d, 1, 0, word);
  flags = (flags & ~CarryFlag) | carry;
  return result;
}
inline uint32_t Decrement(uint16_t& flags, uint32_t d, bool word) {
  const uint16_t carry = flags & CarryFlag;
  const uint32_t result = Subtract(flags, d, 1, 0, word);
  flags = (flags & ~CarryFlag) | carry;
  return result;
}

inline uint32_t Negate(uint16_t& flags, uint32_t s, bool word) {
  const uint32_t result = Subtract(flags, 0, s, 0, word);
  Set(flags, CarryFlag, (s & WidthMask(word)) != 0);
  return result;
}

// The shifts and rotates of opcodes D0h-D3h by their operation number (0 ROL,
// 1 ROR, 2 RCL, 3 RCR, 4 SHL, 5 SHR, 7 SAR; 6 is refused before it runs), as the
// 8086 does them: one step at a time, `count` times, with no mask of the count.
// `byOne` for the forms D0h and D1h.
uint32_t ShiftOrRotate(int operation, uint16_t& flags, uint32_t value, unsigned count, bool word,
                       bool byOne);

// MUL and IMUL: AX (byte) or DX:AX (word) from AL or AX times `s`.  CF and OF
// tell whether the high half holds more than the low half's extension.
void Multiply(bool isSigned, uint16_t& flags, uint16_t& ax, uint16_t& dx, uint32_t s, bool word);

// DIV and IDIV of AX (byte) or DX:AX (word) by `s`: false, with nothing
// changed, for a divide error (a divisor of 0 or a quotient too large).  IDIV
// takes quotients down to -128 (-32768): the caller refuses those before.  The
// 8086 negates the quotient of an IDIV that has a REP prefix.
bool Divide(bool isSigned, bool negateQuotient, uint16_t& ax, uint16_t& dx, uint32_t s, bool word);

// The quotient IDIV would give, for the check in front of it.
int32_t SignedQuotient(uint16_t ax, uint16_t dx, uint32_t s, bool word);

// The decimal and ASCII adjustments of AL (DAA 27h, DAS 2Fh, AAA 37h, AAS 3Fh).
void DecimalAdjust(uint8_t opcode, uint16_t& flags, uint16_t& ax);

// AAM and AAD with their base (AAM 0 is refused before it runs).
void AsciiAdjustMultiply(uint16_t& flags, uint16_t& ax, uint8_t base);
void AsciiAdjustDivide(uint16_t& flags, uint16_t& ax, uint8_t base);

}  // namespace quillet::pcsim::arithmetic
