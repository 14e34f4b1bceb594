/*
 * Repairs the results of instructions that the emulating core handles differently from an 8086.
 * CorrectionOfOpcode picks the kind of repair from the opcode and ModR/M byte, and
 * CorrectionNeeded narrows it by the registers. PrepareCorrection must run before the instruction:
 * it saves the registers and, for shifts and IDIV, the operand, which the core may overwrite.
 * FinishCorrection runs after it and rewrites registers, flags or memory from what was saved.
 * PendingCorrection carries the state between the two, and memory is reached only through
 * CorrectionMemory.
 */
#include "cpu/corrections_8086.hpp"

#include <algorithm>
#include <array>

#include "bus/bus.hpp"
#include "cpu/instruction_check.hpp"

namespace quillet::pcsim {
namespace {

constexpr uint16_t CarryFlag = 0x0001;
constexpr uint16_t ParityFlag = 0x0004;
constexpr uint16_t AuxiliaryFlag = 0x0010;
constexpr uint16_t ZeroFlag = 0x0040;
constexpr uint16_t SignFlag = 0x0080;
constexpr uint16_t OverflowFlag = 0x0800;

// Operation numbers from bits 3 to 5 of ModR/M. Their meaning depends on the opcode: 7 is SAR
// under D0h-D3h but IDIV under F6h and F7h.
constexpr int ShiftLeft = 4;
constexpr int ShiftRight = 5;
constexpr int ShiftRightArithmetic = 7;
constexpr int SignedDivideOperation = 7;
constexpr int PushOperation = 6;
constexpr int CallOperation = 2;
constexpr int StackPointerRegister = 4;  // ModR/M number of SP

int RegField(uint8_t modrm) {
  return (modrm >> 3) & 7;
}
bool RegisterOperand(uint8_t modrm) {
  return (modrm >> 6) == 3;
}
bool IsWord(uint8_t opcode) {
  // Holds for the opcodes here that have an r/m operand: D2h shifts a byte, D3h a word.
  return opcode & 1;
}

void SetFlag(uint16_t& flags, uint16_t flag, bool on) {
  flags = on ? (flags | flag) : (flags & ~flag);
}

// SF, ZF and PF of a result: PF from its low byte alone.
void SetResultFlags(uint16_t& flags, uint16_t result, bool word) {
  const uint16_t sign = word ? 0x8000 : 0x80;
  SetFlag(flags, SignFlag, result & sign);
  SetFlag(flags, ZeroFlag, (word ? result : result & 0xFF) == 0);
  SetFlag(flags, ParityFlag, __builtin_parity(result & 0xFF) == 0);
}

uint16_t* WordRegister(CpuRegisters& r, int number) {
  // The order is that of the ModR/M register numbers, with BX after DX. The pointer leads into
  // `r`, so writing through it changes the caller's registers.
  uint16_t* registers[] = {&r.ax, &r.cx, &r.dx, &r.bx, &r.sp, &r.bp, &r.si, &r.di};
  return registers[number];
}

uint16_t WordValue(const CpuRegisters& r, int number) {
  const uint16_t values[] = {r.ax, r.cx, r.dx, r.bx, r.sp, r.bp, r.si, r.di};
  return values[number];
}

// AL, CL, DL, BL, AH, CH, DH, BH.
uint8_t ByteRegister(const CpuRegisters& r, int number) {
  // The low two bits choose AX, CX, DX or BX and bit 2 the high half: number 5 is CH, the high
  // byte of CX.
  const uint16_t word = WordValue(r, number & 3);
  return number < 4 ? word & 0xFF : word >> 8;
}

void SetByteRegister(CpuRegisters& r, int number, uint8_t value) {
  uint16_t& word = *WordRegister(r, number & 3);
  word = number < 4 ? (word & 0xFF00) | value : (word & 0x00FF) | (value << 8);
}

// The segment of a memory operand: the last override prefix, else SS for the
// forms based on BP, else DS.
uint16_t OperandSegment(std::span<const uint8_t> prefixes, uint8_t modrm, const CpuRegisters& r) {
  // Searched from the back so that the last override wins: 26h 2Eh gives CS. Other prefixes, such
  // as REP, are passed over.
  for (auto prefix = prefixes.rbegin(); prefix != prefixes.rend(); ++prefix) {
    switch (*prefix) {
      case 0x26:
        return r.es;
      case 0x2E:
        return r.cs;
      case 0x36:
        return r.ss;
      case 0x3E:
        return r.ds;
      default:
        break;
    }
  }
  const int mod = modrm >> 6;
  const int rm = modrm & 7;
  // With mod 0, rm 6 is a bare 16-bit address without BP, so it stays with DS.
  const bool basedOnBp = rm == 2 || rm == 3 || (rm == 6 && mod != 0);
  return basedOnBp ? r.ss : r.ds;
}

// The 16-bit offset of a memory operand; `displacement` starts after ModR/M.
uint16_t OperandOffset(uint8_t modrm, std::span<const uint8_t> displacement,
                       const CpuRegisters& r) {
  const int mod = modrm >> 6;
  const int rm = modrm & 7;
  // Displacement bytes beyond the end of the code count as 0, which keeps the reads inside the
  // span.
  auto at = [&](size_t i) -> uint8_t { return i < displacement.size() ? displacement[i] : 0; };
  if (mod == 0 && rm == 6) return at(0) | (at(1) << 8);
  const uint16_t bases[] = {static_cast<uint16_t>(r.bx + r.si),
                            static_cast<uint16_t>(r.bx + r.di),
                            static_cast<uint16_t>(r.bp + r.si),
                            static_cast<uint16_t>(r.bp + r.di),
                            r.si,
                            r.di,
                            r.bp,
                            r.bx};
  // Sums are cut to 16 bits, so an offset wraps within its segment: BX FFFFh plus SI 2 gives
  // 0001h.
  uint16_t offset = bases[rm];
  // A one-byte displacement is signed: FEh moves the offset back by 2.
  if (mod == 1) offset += static_cast<int8_t>(at(0));
  if (mod == 2) offset += at(0) | (at(1) << 8);
  return offset;
}

// The r/m operand of the instruction whose opcode is at `at`: where it is and
// its value before the instruction.
void ReadOperand(std::span<const uint8_t> code, size_t at, const CpuRegisters& r,
                 const CorrectionMemory& memory, PendingCorrection& pending) {
  const bool word = IsWord(pending.opcode);
  const uint8_t modrm = pending.modrm;
  if (RegisterOperand(modrm)) {
    pending.inMemory = false;
    pending.value = word ? WordValue(r, modrm & 7) : ByteRegister(r, modrm & 7);
    return;
  }
  // The bytes before `at` are the prefixes. The displacement starts two bytes after the opcode's
  // position, past ModR/M; the std::min below keeps that start within the span when the code ends
  // early.
  const uint16_t segment = OperandSegment(code.first(at), modrm, r);
  const uint16_t offset = OperandOffset(modrm, code.subspan(std::min(at + 2, code.size())), r);
  pending.inMemory = true;
  pending.address = Physical(segment, offset);
  // The high byte's offset wraps at 64 KiB: for a word at offset FFFFh it lies at offset 0 of the
  // same segment.
  pending.nextAddress = Physical(segment, static_cast<uint16_t>(offset + 1));
  pending.value = memory.read(pending.address);
  if (word) pending.value |= memory.read(pending.nextAddress) << 8;
}

void WriteOperand(const PendingCorrection& pending, uint16_t value, CpuRegisters& r,
                  CorrectionMemory& memory) {
  const bool word = IsWord(pending.opcode);
  // Uses the addresses ReadOperand saved, so the result goes back to where the operand came from.
  if (pending.inMemory) {
    memory.write(pending.address, value & 0xFF);
    if (word) memory.write(pending.nextAddress, value >> 8);
  } else if (word) {
    *WordRegister(r, pending.modrm & 7) = value;
  } else {
    SetByteRegister(r, pending.modrm & 7, value & 0xFF);
  }
}

// The 8086 repeats a one-bit step CL times: no mask of the count, so a count of
// the width or more shifts everything out.
void ShiftAsThe8086(const PendingCorrection& pending, CpuRegisters& r, CorrectionMemory& memory) {
  const bool word = IsWord(pending.opcode);
  const uint16_t sign = word ? 0x8000 : 0x80;
  const uint16_t mask = word ? 0xFFFF : 0xFF;
  const int operation = RegField(pending.modrm);
  // Starts again from the saved operand, not from the core's result. SHL of the byte 01h with CL 8
  // reaches 80h after seven steps; the eighth leaves 0 with CF and OF set.
  uint16_t value = pending.value;
  uint16_t flags = r.flags;
  // The count comes from the saved registers because CL may itself be the operand, and then `r`
  // already holds a shifted CL.
  for (unsigned step = 0; step < pending.before.cl(); ++step) {
    if (operation == ShiftLeft) {
      SetFlag(flags, CarryFlag, value & sign);
      value = (value << 1) & mask;
      SetFlag(flags, OverflowFlag, ((value & sign) != 0) != ((flags & CarryFlag) != 0));
    } else {
      SetFlag(flags, CarryFlag, value & 1);
      // SHR takes OF from the top bit before the step, while SAR clears it.
      SetFlag(flags, OverflowFlag, operation == ShiftRight && (value & sign));
      value = operation == ShiftRightArithmetic ? (value >> 1) | (value & sign) : value >> 1;
    }
  }
  SetResultFlags(flags, value, word);
  r.flags = flags;
  WriteOperand(pending, value, r, memory);
}

// DAA and DAS: the 8086 compares the old AL with 9Fh instead of 99h when AF is set.
void DecimalAdjust(const PendingCorrection& pending, CpuRegisters& r) {
  // The core has already changed AL and the flags in `r`, so the decisions rest on the saved ones.
  const CpuRegisters& b = pending.before;
  const bool subtract = pending.opcode == 0x2F || pending.opcode == 0x3F;
  uint16_t flags = r.flags;
  if (pending.opcode == 0x27 || pending.opcode == 0x2F) {
    uint8_t al = b.al();
    const bool adjustLow = (al & 0x0F) > 9 || (b.flags & AuxiliaryFlag);
    // With AL 9Ah and CF clear, DAA gives A0h without a carry if AF is set, but 00h with a carry
    // if AF is clear.
    const bool adjustHigh = b.al() > ((b.flags & AuxiliaryFlag) ? 0x9F : 0x99) || b.carry();
    if (adjustLow) al = subtract ? al - 6 : al + 6;
    if (adjustHigh) al = subtract ? al - 0x60 : al + 0x60;
    SetFlag(flags, AuxiliaryFlag, adjustLow);
    SetFlag(flags, CarryFlag, adjustHigh);
    SetResultFlags(flags, al, false);
    r.ax = (b.ax & 0xFF00) | al;
  } else {
    // AAA and AAS: AL and AH change apart, with no carry or borrow between them.
    uint8_t al = b.al();
    uint8_t ah = b.ah();
    const bool adjust = (al & 0x0F) > 9 || (b.flags & AuxiliaryFlag);
    if (adjust) {
      // AAA of AX 00FFh gives 0105h; adding 106h to AX as a whole would carry into AH and give
      // 0205h.
      al = subtract ? al - 6 : al + 6;
      ah = subtract ? ah - 1 : ah + 1;
    }
    SetFlag(flags, AuxiliaryFlag, adjust);
    SetFlag(flags, CarryFlag, adjust);
    r.ax = (ah << 8) | (al & 0x0F);
  }
  r.flags = flags;
}

std::optional<std::string> PrepareSignedDivide(std::span<const uint8_t> code, size_t at,
                                               const CpuRegisters& b,
                                               const CorrectionMemory& memory,
                                               PendingCorrection& pending) {
  ReadOperand(code, at, b, memory, pending);
  const bool word = IsWord(pending.opcode);
  const int32_t divisor =
      word ? static_cast<int16_t>(pending.value) : static_cast<int8_t>(pending.value & 0xFF);
  if (divisor == 0) return std::nullopt;  // the core raises this divide error itself
  // Held in 64 bits because 80000000h divided by -1 is 2147483648, which a 32-bit signed value
  // cannot hold.
  const int64_t dividend =
      word ? static_cast<int32_t>((uint32_t{b.dx} << 16) | b.ax) : static_cast<int16_t>(b.ax);
  // AX FF80h divided by the byte 1 gives -128 and is refused. Quotients further out pass this
  // test, which catches only the value on which the two ranges differ.
  const int64_t quotient = dividend / divisor;
  // The 8086 takes quotients from -127 to 127 (-32767 to 32767); the core also -128.
  if (quotient == (word ? -32768 : -128))
    return "divide error (interrupt 00h): IDIV with a quotient of " + std::to_string(quotient);
  return std::nullopt;
}

}  // namespace

Correction CorrectionOfOpcode(const DecodedInstruction& instruction) {
  const uint8_t opcode = instruction.opcode;
  const uint8_t modrm = instruction.modrm;
  switch (opcode) {
    case 0x9C:
      return Correction::PushedFlags;
    // POPF, SAHF and IRET.
    case 0x9D:
    case 0x9E:
    case 0xCF:
      return Correction::LoadedFlags;
    case 0x54:
      return Correction::PushedStackPointer;
    case 0x27:
    case 0x2F:
    case 0x37:
    case 0x3F:
      return Correction::DecimalAdjust;
    case 0xD4:
      return Correction::AsciiAdjustMultiply;
    case 0xD0:
    case 0xD1:
      return RegField(modrm) == ShiftRightArithmetic ? Correction::ShiftRightArithmeticByOne
                                                     : Correction::None;
    case 0xD2:
    case 0xD3:
      switch (RegField(modrm)) {
        case ShiftLeft:
        case ShiftRight:
        case ShiftRightArithmetic:
          return Correction::ShiftByCount;
        default:
          return Correction::None;  // the rotates are right; /6 is refused
      }
    case 0xF6:
    case 0xF7:
      return RegField(modrm) == SignedDivideOperation ? Correction::SignedDivide : Correction::None;
    case 0xFF:
      // Register number 4 means SP only in the register form; in a memory operand the same bits
      // stand for SI.
      if (RegisterOperand(modrm) && (modrm & 7) == StackPointerRegister) {
        if (RegField(modrm) == PushOperation) return Correction::PushedStackPointer;
        if (RegField(modrm) == CallOperation) return Correction::CalledStackPointer;
      }
      return Correction::None;
    default:
      return Correction::None;
  }
}

bool CorrectionNeeded(Correction kind, const DecodedInstruction& instruction,
                      const CpuRegisters& before) {
  // Below the operand's width the core shifts as the 8086 does.
  if (kind == Correction::ShiftByCount) return before.cl() >= (IsWord(instruction.opcode) ? 16 : 8);
  // A CL of 8 needs the correction for a byte shift but not for a word shift, so the kind alone
  // cannot settle it.
  return kind != Correction::None;
}

bool NeedsItsBytes(Correction kind) {
  // The other kinds work from the registers alone, so PrepareCorrection returns for them without
  // looking at `code`.
  return kind == Correction::ShiftByCount || kind == Correction::SignedDivide;
}

std::optional<std::string> PrepareCorrection(Correction kind, const DecodedInstruction& instruction,
                                             std::span<const uint8_t> code,
                                             const CpuRegisters& before,
                                             const CorrectionMemory& memory,
                                             PendingCorrection& pending) {
  pending = PendingCorrection{};
  if (kind == Correction::None) return std::nullopt;
  pending.kind = kind;
  pending.before = before;
  pending.opcode = instruction.opcode;
  pending.modrm = instruction.modrm;
  if (!NeedsItsBytes(kind)) return std::nullopt;
  // The number of prefix bytes is also the opcode's index, so `code` must hold at least the
  // prefixes; the loop below does not check its length.
  const size_t at = instruction.prefixes;
  for (size_t i = 0; i < at; ++i) pending.repeated |= code[i] == 0xF2 || code[i] == 0xF3;
  if (kind == Correction::ShiftByCount) {
    ReadOperand(code, at, before, memory, pending);
    return std::nullopt;
  }
  return PrepareSignedDivide(code, at, before, memory, pending);
}

void FinishCorrection(const PendingCorrection& pending, CpuRegisters& r, CorrectionMemory& memory) {
  auto writeWord = [&](uint16_t segment, uint16_t offset, uint16_t value) {
    memory.write(Physical(segment, offset), value & 0xFF);
    memory.write(Physical(segment, static_cast<uint16_t>(offset + 1)), value >> 8);
  };
  switch (pending.kind) {
    case Correction::None:
    case Correction::LoadedFlags:
      // The registers' flags are already those of an 8086 (CpuRegisters); written
      // back, the core keeps no reserved bit.
      break;
    case Correction::PushedFlags:
      // SP already points at the word the core pushed, which is overwritten in place.
      writeWord(r.ss, r.sp, r.flags);
      break;
    case Correction::PushedStackPointer:
      // The 8086 stores SP as it is after the decrement: a push from SP 0100h stores 00FEh.
      writeWord(r.ss, r.sp, r.sp);
      break;
    case Correction::CalledStackPointer:
      // The call's own push has moved SP by now, so the target is taken from the saved value.
      r.ip = pending.before.sp;
      break;
    case Correction::DecimalAdjust:
      DecimalAdjust(pending, r);
      break;
    case Correction::AsciiAdjustMultiply:
      // Only AL counts: AAM of 10 in base 10 gives AX 0100h, and ZF is set.
      SetResultFlags(r.flags, r.al(), false);
      break;
    case Correction::ShiftByCount:
      ShiftAsThe8086(pending, r, memory);
      break;
    case Correction::ShiftRightArithmeticByOne:
      r.flags &= ~OverflowFlag;
      break;
    case Correction::SignedDivide:
      // Only the quotient changes sign: 7 divided by 2 leaves FDh in AL, with the remainder still
      // 1. PrepareSignedDivide has refused -128 and -32768, so the negated value fits its
      // register.
      if (pending.repeated) {
        if (IsWord(pending.opcode))
          r.ax = static_cast<uint16_t>(-r.ax);
        else
          r.setAl(static_cast<uint8_t>(-r.al()));
      }
      break;
  }
}

}  // namespace quillet::pcsim
