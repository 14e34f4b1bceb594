#include "cpu/arithmetic.hpp"

#include <cstdlib>

namespace quillet::pcsim::arithmetic {
namespace {

constexpr int RotateLeft = 0;
constexpr int RotateRight = 1;
constexpr int RotateLeftThroughCarry = 2;
constexpr int RotateRightThroughCarry = 3;
constexpr int ShiftLeft = 4;
constexpr int ShiftRight = 5;

}  // namespace

uint32_t ShiftOrRotate(int operation, uint16_t& flags, uint32_t value, unsigned count, bool word,
                       bool byOne) {
  const uint32_t mask = WidthMask(word);
  const uint32_t sign = SignBit(word);
  const unsigned width = word ? 16 : 8;
  value &= mask;
  const bool rotate = operation < ShiftLeft;
  // A count of 0 changes nothing, but SHL and SHR clear OF, as the emulated PC
  // always did (the 8086 leaves OF undefined there).
  if (count == 0) {
    if (operation == ShiftLeft || operation == ShiftRight) flags &= ~OverflowFlag;
    return value;
  }
  const bool throughCarry =
      operation == RotateLeftThroughCarry || operation == RotateRightThroughCarry;
  // Through the carry the operand and CF are back where they were every
  // width + 1 steps.
  if (throughCarry && count % (width + 1) == 0) return value;
  const bool oldCarry = flags & CarryFlag;
  const bool oldTop = value & sign;
  bool carry = oldCarry;
  bool overflow = flags & OverflowFlag;
  for (unsigned step = 0; step < count; ++step) {
    switch (operation) {
      case RotateLeft:
        carry = value & sign;
        value = ((value << 1) | carry) & mask;
        break;
      case RotateRight:
        carry = value & 1;
        value = (value >> 1) | (carry ? sign : 0);
        break;
      case RotateLeftThroughCarry: {
        const bool out = value & sign;
        value = ((value << 1) | carry) & mask;
        carry = out;
        break;
      }
      case RotateRightThroughCarry: {
        const bool out = value & 1;
        value = (value >> 1) | (carry ? sign : 0);
        carry = out;
        break;
      }
      case ShiftLeft:
        carry = value & sign;
        value = (value << 1) & mask;
        overflow = ((value & sign) != 0) != carry;
        break;
      case ShiftRight:
        carry = value & 1;
        overflow = value & sign;
        value >>= 1;
        break;
      default:  // SAR
        carry = value & 1;
        overflow = false;
        value = (value >> 1) | (value & sign);
        break;
    }
  }
  const bool top = value & sign;
  switch (operation) {
    case RotateLeft:
      // OF only for a count of 1 (undefined on the 8086 otherwise): kept.
      if (count == 1) overflow = top != carry;
      break;
    case RotateRight:
      if (count == 1) overflow = top != ((value & (sign >> 1)) != 0);
      break;
    case RotateLeftThroughCarry:
      overflow = count % (width + 1) == 1 && top != carry;
      break;
    case RotateRightThroughCarry:
      if (count % (width + 1) == 1) overflow = oldCarry != oldTop;
      break;
    case ShiftLeft:
    case ShiftRight:
      // Below the width OF is the 8086's for a count of 1 and cleared otherwise;
      // from the width on, the last step's.
      if (count < width && count != 1) overflow = false;
      break;
    default:
      // SAR by 1 clears OF; by CL below the width OF is kept.
      if (!byOne && count < width) overflow = flags & OverflowFlag;
      break;
  }
  if (!rotate) SetResultFlags(flags, value, word);
  Set(flags, CarryFlag, carry);
  Set(flags, OverflowFlag, overflow);
  return value;
}

void Multiply(bool isSigned, uint16_t& flags, uint16_t& ax, uint16_t& dx, uint32_t s, bool word) {
  bool wide;
  if (!word) {
    if (isSigned) {
      const int32_t product = int32_t{static_cast<int8_t>(ax & 0xFF)} * static_cast<int8_t>(s);
      ax = static_cast<uint16_t>(product);
      wide = product != static_cast<int8_t>(product);
    } else {
      ax = static_cast<uint16_t>((ax & 0xFF) * (s & 0xFF));
      wide = (ax >> 8) != 0;
    }
  } else if (isSigned) {
    const int32_t product = int32_t{static_cast<int16_t>(ax)} * static_cast<int16_t>(s);
    ax = static_cast<uint16_t>(product);
    dx = static_cast<uint16_t>(static_cast<uint32_t>(product) >> 16);
    wide = product != static_cast<int16_t>(product);
  } else {
    const uint32_t product = uint32_t{ax} * (s & 0xFFFF);
    ax = static_cast<uint16_t>(product);
    dx = static_cast<uint16_t>(product >> 16);
    wide = dx != 0;
  }
  Set(flags, CarryFlag, wide);
  Set(flags, OverflowFlag, wide);
  // SF, ZF, PF and AF, which the 8086 leaves undefined, as the emulated PC
  // always gave them: ZF for the whole product, SF and PF from its low half.
  const uint32_t low = word ? ax : ax & 0xFF;
  const uint32_t whole = word ? uint32_t{ax} | dx : ax;
  Set(flags, ZeroFlag, whole == 0);
  Set(flags, SignFlag, low & SignBit(word));
  Set(flags, ParityFlag, !__builtin_parity(low & 0xFF));
  flags &= ~AuxiliaryFlag;
}

int32_t SignedQuotient(uint16_t ax, uint16_t dx, uint32_t s, bool word) {
  const int64_t divisor = word ? static_cast<int16_t>(s) : static_cast<int8_t>(s);
  if (divisor == 0) return 0;
  const int64_t dividend =
      word ? static_cast<int32_t>((uint32_t{dx} << 16) | ax) : static_cast<int16_t>(ax);
  const int64_t quotient = dividend / divisor;
  // Only the edge of the range matters to the caller; far outside it is a
  // divide error either way.
  if (quotient > 0x7FFFFFFF || quotient < -0x7FFFFFFF) return 0x7FFFFFFF;
  return static_cast<int32_t>(quotient);
}

bool Divide(bool isSigned, bool negateQuotient, uint16_t& ax, uint16_t& dx, uint32_t s, bool word) {
  if (!isSigned) {
    if (!word) {
      const uint32_t divisor = s & 0xFF;
      if (divisor == 0) return false;
      const uint32_t quotient = ax / divisor;
      if (quotient > 0xFF) return false;
      ax = static_cast<uint16_t>(((ax % divisor) << 8) | quotient);
      return true;
    }
    const uint32_t divisor = s & 0xFFFF;
    if (divisor == 0) return false;
    const uint32_t dividend = (uint32_t{dx} << 16) | ax;
    const uint32_t quotient = dividend / divisor;
    if (quotient > 0xFFFF) return false;
    ax = static_cast<uint16_t>(quotient);
    dx = static_cast<uint16_t>(dividend % divisor);
    return true;
  }
  const int64_t divisor = word ? static_cast<int16_t>(s) : static_cast<int8_t>(s);
  if (divisor == 0) return false;
  const int64_t dividend =
      word ? static_cast<int32_t>((uint32_t{dx} << 16) | ax) : static_cast<int16_t>(ax);
  int64_t quotient = dividend / divisor;
  const int64_t remainder = dividend % divisor;
  const int64_t largest = word ? 0x7FFF : 0x7F;
  if (quotient > largest || quotient < -largest - 1) return false;
  if (negateQuotient) quotient = -quotient;
  if (!word) {
    ax = static_cast<uint16_t>(((remainder & 0xFF) << 8) | (quotient & 0xFF));
  } else {
    ax = static_cast<uint16_t>(quotient);
    dx = static_cast<uint16_t>(remainder);
  }
  return true;
}

void DecimalAdjust(uint8_t opcode, uint16_t& flags, uint16_t& ax) {
  const bool subtract = opcode == 0x2F || opcode == 0x3F;
  const uint8_t oldAl = ax & 0xFF;
  const bool auxiliary = flags & AuxiliaryFlag;
  if (opcode == 0x27 || opcode == 0x2F) {
    // DAA and DAS: with AF set the 8086 tests the old AL against 9Fh, not 99h.
    uint8_t al = oldAl;
    const bool adjustLow = (al & 0x0F) > 9 || auxiliary;
    const bool adjustHigh = oldAl > (auxiliary ? 0x9F : 0x99) || (flags & CarryFlag);
    if (adjustLow) al = subtract ? al - 6 : al + 6;
    if (adjustHigh) al = subtract ? al - 0x60 : al + 0x60;
    Set(flags, AuxiliaryFlag, adjustLow);
    Set(flags, CarryFlag, adjustHigh);
    SetResultFlags(flags, al, false);
    ax = (ax & 0xFF00) | al;
    return;
  }
  // AAA and AAS: AL and AH change apart, with no carry between them.  SF, ZF
  // and PF, which the 8086 leaves undefined, are what the emulated PC always
  // gave: those of AX with AL's high digit cleared after a carrying step.
  const bool adjust = (oldAl & 0x0F) > 9 || auxiliary;
  uint8_t al = oldAl;
  uint8_t ah = ax >> 8;
  uint16_t carried = ax;
  if (adjust) {
    al = subtract ? al - 6 : al + 6;
    ah = subtract ? ah - 1 : ah + 1;
    carried = subtract ? carried - 0x106 : carried + 0x106;
  }
  carried &= 0xFF0F;
  flags &= ~SignFlag;
  Set(flags, ZeroFlag, carried == 0);
  Set(flags, ParityFlag, !__builtin_parity(carried & 0xFF));
  Set(flags, AuxiliaryFlag, adjust);
  Set(flags, CarryFlag, adjust);
  ax = static_cast<uint16_t>((ah << 8) | (al & 0x0F));
}

void AsciiAdjustMultiply(uint16_t& flags, uint16_t& ax, uint8_t base) {
  const uint8_t al = ax & 0xFF;
  ax = static_cast<uint16_t>(((al / base) << 8) | (al % base));
  flags &= ~(CarryFlag | AuxiliaryFlag | OverflowFlag);
  SetResultFlags(flags, ax & 0xFF, false);
}

void AsciiAdjustDivide(uint16_t& flags, uint16_t& ax, uint8_t base) {
  const uint8_t al = static_cast<uint8_t>((ax & 0xFF) + base * (ax >> 8));
  ax = al;
  flags &= ~(CarryFlag | AuxiliaryFlag | OverflowFlag);
  SetResultFlags(flags, al, false);
}

}  // namespace quillet::pcsim::arithmetic
