// Decoding and running one instruction: prefixes, the ModR/M byte and its
// effective address, and every opcode but the string instructions and the
// shifts (string_instructions.cpp, shift_and_group3.cpp).
#include <array>

#include "cpu/arithmetic.hpp"
#include "cpu/cpu.hpp"

namespace quillet::pcsim {
namespace {

using namespace arithmetic;

// Bit 0 of the opcode gives the operand size where an instruction has a byte and a word form: 88h
// moves a byte, 89h a word. Elsewhere the bit says nothing about size, so cases such as 8Ch and
// 8Eh pass `true` themselves.
bool IsWord(uint8_t opcode) {
  return opcode & 1;
}

// The 8086's prefixes; the segments in the order of their registers' numbers.
enum class Prefix : uint8_t { None, Es, Cs, Ss, Ds, Lock, RepeatWhileNotEqual, Repeat };
// Indexed by the opcode byte. Entries not set here keep the value 0, which is Prefix::None and
// ends the prefix loop in execute; None therefore has to stay the first enumerator.
constexpr std::array<Prefix, 256> Prefixes = [] {
  std::array<Prefix, 256> table{};
  table[0x26] = Prefix::Es;
  table[0x2E] = Prefix::Cs;
  table[0x36] = Prefix::Ss;
  table[0x3E] = Prefix::Ds;
  table[0xF0] = Prefix::Lock;
  table[0xF2] = Prefix::RepeatWhileNotEqual;
  table[0xF3] = Prefix::Repeat;
  return table;
}();

// Whether the condition of Jcc number `number` (its opcode's low four bits)
// holds for the flags.
constexpr bool ConditionHolds(int number, uint16_t flags) {
  const bool carry = flags & CarryFlag;
  const bool zero = flags & ZeroFlag;
  const bool sign = flags & SignFlag;
  const bool overflow = flags & OverflowFlag;
  bool holds = false;
  // The upper three bits pick the test and bit 0 inverts it. JNE is 75h, number 5: 5 >> 1 is 2,
  // the zero flag, and the odd number makes the condition hold when that flag is clear.
  switch (number >> 1) {
    case 0:
      holds = overflow;
      break;
    case 1:
      holds = carry;
      break;
    case 2:
      holds = zero;
      break;
    case 3:
      holds = carry || zero;
      break;
    case 4:
      holds = sign;
      break;
    case 5:
      holds = flags & ParityFlag;
      break;
    case 6:
      // Signed less-than. After comparing 8000h with 1 the difference is 7FFFh: sign clear,
      // overflow set, so the two differ and -32768 counts as less than 1.
      holds = sign != overflow;
      break;
    default:
      holds = zero || sign != overflow;
      break;
  }
  return (number & 1) ? !holds : holds;
}

// The five flags the conditions read, gathered into a number below 32.
constexpr unsigned ConditionFlags(uint16_t flags) {
  // The shifts close the gaps between the flags: carry stays bit 0, parity goes to bit 1, zero to
  // bit 2, sign to bit 3 and overflow to bit 4. Carry and zero together give 1 + 4 = 5.
  return (flags & CarryFlag) | ((flags & ParityFlag) >> 1) | ((flags & ZeroFlag) >> 4) |
         ((flags & SignFlag) >> 4) | ((flags & OverflowFlag) >> 7);
}

// For each combination of those flags, a bit a condition that holds: a jump
// then costs one look-up, not a branch on each flag.
constexpr std::array<uint16_t, 32> HoldingConditions = [] {
  std::array<uint16_t, 32> table{};
  // The order of this list does not matter, because the entry to fill is found through
  // ConditionFlags and not through `combination`. What matters is that it names the same five
  // flags, so that the loop reaches all 32 entries.
  constexpr uint16_t Read[] = {CarryFlag, ParityFlag, ZeroFlag, SignFlag, OverflowFlag};
  for (unsigned combination = 0; combination < 32; ++combination) {
    uint16_t flags = 0;
    for (unsigned bit = 0; bit < 5; ++bit)
      if (combination & (1u << bit)) flags |= Read[bit];
    for (int number = 0; number < 16; ++number)
      if (ConditionHolds(number, flags))
        table[ConditionFlags(flags)] |= static_cast<uint16_t>(1u << number);
  }
  return table;
}();

}  // namespace

// `number` must be 0 to 15, as an entry has sixteen bits. With the zero flag alone set the entry
// is 4, and its bit 4 (JE) is set while its bit 5 (JNE) is clear.
bool Cpu::condition(int number) const {
  return (HoldingConditions[ConditionFlags(flags_)] >> number) & 1;
}

// Takes the displacement from the instruction stream, so it has to run once, right after the
// ModR/M byte is fetched and before an immediate is. It settles where the operand is without
// reading it; the same Operand can then be read and written without fetching the displacement
// again.
Cpu::Operand Cpu::decodeModRm(uint8_t modrm) {
  Operand operand;
  const int mod = modrm >> 6;
  const int rm = modrm & 7;
  if (mod == 3) {
    operand.inRegister = true;
    operand.number = rm;
    return operand;
  }
  bool basedOnBp = false;
  uint32_t offset = 0;
  // The encoding that would mean plain [BP] stands for a bare 16-bit address instead. It keeps DS
  // as its default segment, since basedOnBp stays false.
  if (mod == 0 && rm == 6) {
    offset = fetchWord();
  } else {
    switch (rm) {
      case 0:
        offset = regs_[Bx] + regs_[Si];
        break;
      case 1:
        offset = regs_[Bx] + regs_[Di];
        break;
      case 2:
        offset = regs_[Bp] + regs_[Si];
        basedOnBp = true;
        break;
      case 3:
        offset = regs_[Bp] + regs_[Di];
        basedOnBp = true;
        break;
      case 4:
        offset = regs_[Si];
        break;
      case 5:
        offset = regs_[Di];
        break;
      // Reached with mod 1 or 2 alone, as mod 0 was taken above; [BP] without a displacement has
      // to be coded as [BP+0].
      case 6:
        offset = regs_[Bp];
        basedOnBp = true;
        break;
      default:
        offset = regs_[Bx];
        break;
    }
    // A byte displacement is sign-extended to 32 bits, so that the unsigned addition can go
    // backwards: BX = 0010h with displacement FEh gives 10h + FFFFFFFEh = 0Eh.
    if (mod == 1)
      offset += static_cast<uint32_t>(static_cast<int8_t>(fetchByte()));
    else if (mod == 2)
      offset += fetchWord();
    // An address wraps inside its segment: BX = FFFFh plus SI = 2 is offset 0001h, not 10001h.
    offset &= 0xFFFF;
  }
  operand.offset = offset;
  // A prefix wins over both defaults; without one, addresses built on BP go to the stack segment
  // and the others to DS.
  operand.segment = segmentOverride_ >= 0 ? segmentOverride_ : (basedOnBp ? Ss : Ds);
  return operand;
}

// The check the emulated PC has always made for a program stuck in place: a
// short or near JMP to itself, or to a flag instruction (CLC to STD) right in
// front of it.  The jump still runs; the run ends after it.
bool Cpu::endlessJump(uint8_t opcode) const {
  // Here ip_ is just past the opcode and the displacement is still to come. Reading it straight
  // from the bus leaves ip_ and the fetch count alone, so the jump can fetch it as usual
  // afterwards.
  const uint32_t at = base(Cs) + ip_;
  // A displacement counts from the end of the instruction, so its own length is added to make it
  // count from ip_. For EB FE at 0100h, ip_ is 0101h and the offset -2 + 1 = -1, which gives the
  // target 0100h: the jump itself.
  const int32_t offset = opcode == 0xEB
                             ? static_cast<int8_t>(bus_.read(at)) + 1
                             : static_cast<int16_t>(bus_.read(at) | (bus_.read(at + 1) << 8)) + 2;
  if (offset == 0) return false;
  const int64_t target = int64_t{ip_} + offset;
  if (target == instructionIp_) return true;
  // A target one byte in front of the jump, as with EB FD. At offset 0 there is no byte in front
  // to look at, hence the second test.
  if (target + 1 == instructionIp_ && instructionIp_ >= 1) {
    const uint8_t before = bus_.read(base(Cs) + instructionIp_ - 1u);
    return before >= 0xF8 && before <= 0xFD;
  }
  return false;
}

// Runs the instruction at CS:IP, which the check must have passed already. False comes back just
// when executeGroup3 gives it; an interrupt or a reason to end the run is left in raised_ and
// after_ for runInstructions. The prefix state is cleared first, or an override would carry over
// into the next instruction.
bool Cpu::execute(bool loopCheck) {
  raised_ = Raised::None;
  segmentOverride_ = -1;
  repeat_ = false;
  repeatWhileEqual_ = false;
  // The prefixes and the opcode, with IP and the count in registers: the check
  // has seen an opcode within 16 bytes.
  const uint32_t codeBase = base(Cs);
  uint16_t ip = ip_;
  // `ip` has 16 bits, so after offset FFFFh the bytes come from offset 0 of the same code segment.
  uint8_t opcode = bus_.read(codeBase + ip++);
  for (Prefix prefix; (prefix = Prefixes[opcode]) != Prefix::None;
       opcode = bus_.read(codeBase + ip++)) {
    // Relies on the enumerators Es to Ds being adjacent and in register order: 2Eh is one past
    // Prefix::Es and so gives the register number one past Es, which is Cs. Of several segment
    // prefixes the last one counts.
    if (prefix <= Prefix::Ds)
      segmentOverride_ = static_cast<int>(prefix) - static_cast<int>(Prefix::Es) + Es;
    else if (prefix != Prefix::Lock)
      repeat_ = true;
    if (prefix == Prefix::Repeat) repeatWhileEqual_ = true;
  }
  // The cast keeps the count right across the wrap: from FFFFh to 0001h the difference is -65534,
  // which as 16 bits is 2.
  traffic_.fetched += static_cast<uint16_t>(ip - ip_);
  ip_ = ip;
  // This has to come after ip_ has moved past the opcode and before the switch fetches the
  // displacement, because endlessJump looks for the displacement at ip_.
  if (loopCheck && (opcode == 0xEB || opcode == 0xE9) && endlessJump(opcode)) after_ = After::Loop;

  const bool word = IsWord(opcode);
  switch (opcode) {
    // ADD, OR, ADC, SBB, AND, SUB, XOR, CMP in their six forms.
    case 0x00:
    case 0x01:
    case 0x08:
    case 0x09:
    case 0x10:
    case 0x11:
    case 0x18:
    case 0x19:
    case 0x20:
    case 0x21:
    case 0x28:
    case 0x29:
    case 0x30:
    case 0x31:
    case 0x38:
    case 0x39: {
      // Bits 3 to 5 of the opcode number the operation in the order named above: 29h gives 5, SUB.
      const int operation = (opcode >> 3) & 7;
      const uint8_t modrm = fetchByte();
      const Operand target = decodeModRm(modrm);
      const uint32_t source = word ? regs_[(modrm >> 3) & 7] : byteRegister((modrm >> 3) & 7);
      const uint32_t result = Operate(operation, flags_, readOperand(target, word), source, word);
      // Operation 7 is CMP, which sets the flags and must leave its target as it was.
      if (operation != 7) writeOperand(target, word, result);
      break;
    }
    case 0x02:
    case 0x03:
    case 0x0A:
    case 0x0B:
    case 0x12:
    case 0x13:
    case 0x1A:
    case 0x1B:
    case 0x22:
    case 0x23:
    case 0x2A:
    case 0x2B:
    case 0x32:
    case 0x33:
    case 0x3A:
    case 0x3B: {
      const int operation = (opcode >> 3) & 7;
      const uint8_t modrm = fetchByte();
      const Operand source = decodeModRm(modrm);
      // In these forms the register named by the reg field is the target. Making it an Operand
      // lets readOperand and writeOperand sort out byte and word registers.
      Operand target;
      target.inRegister = true;
      target.number = (modrm >> 3) & 7;
      const uint32_t value = readOperand(source, word);
      const uint32_t result = Operate(operation, flags_, readOperand(target, word), value, word);
      if (operation != 7) writeOperand(target, word, result);
      break;
    }
    case 0x04:
    case 0x0C:
    case 0x14:
    case 0x1C:
    case 0x24:
    case 0x2C:
    case 0x34:
    case 0x3C:
      setByteRegister(0, static_cast<uint8_t>(Operate((opcode >> 3) & 7, flags_, byteRegister(0),
                                                      fetchByte(), false)));
      break;
    case 0x05:
    case 0x0D:
    case 0x15:
    case 0x1D:
    case 0x25:
    case 0x2D:
    case 0x35:
    case 0x3D:
      regs_[Ax] =
          static_cast<uint16_t>(Operate((opcode >> 3) & 7, flags_, regs_[Ax], fetchWord(), true));
      break;
    case 0x06:
    case 0x0E:
    case 0x16:
    case 0x1E:
      // Bits 3 and 4 are the segment register's number: 0Eh gives 1, CS.
      push(segs_[(opcode >> 3) & 3]);
      break;
    case 0x07:
    case 0x17:
    case 0x1F:
      segs_[(opcode >> 3) & 3] = pop();
      break;
    case 0x27:
    case 0x2F:
    case 0x37:
    case 0x3F:
      DecimalAdjust(opcode, flags_, regs_[Ax]);
      break;
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43:
    case 0x44:
    case 0x45:
    case 0x46:
    case 0x47:
      regs_[opcode & 7] = static_cast<uint16_t>(Increment(flags_, regs_[opcode & 7], true));
      break;
    case 0x48:
    case 0x49:
    case 0x4A:
    case 0x4B:
    case 0x4C:
    case 0x4D:
    case 0x4E:
    case 0x4F:
      regs_[opcode & 7] = static_cast<uint16_t>(Decrement(flags_, regs_[opcode & 7], true));
      break;
    case 0x54:
      // The 8086 pushes SP as it is after the decrement.
      regs_[Sp] = static_cast<uint16_t>(regs_[Sp] - 2);
      writeWord(Ss, regs_[Sp], regs_[Sp]);
      break;
    case 0x50:
    case 0x51:
    case 0x52:
    case 0x53:
    case 0x55:
    case 0x56:
    case 0x57:
      push(regs_[opcode & 7]);
      break;
    case 0x58:
    case 0x59:
    case 0x5A:
    case 0x5B:
    case 0x5C:
    case 0x5D:
    case 0x5E:
    case 0x5F: {
      // For POP SP the order matters: pop moves SP first, then the popped value replaces it.
      const uint16_t value = pop();
      regs_[opcode & 7] = value;
      break;
    }
    case 0x70:
    case 0x71:
    case 0x72:
    case 0x73:
    case 0x74:
    case 0x75:
    case 0x76:
    case 0x77:
    case 0x78:
    case 0x79:
    case 0x7A:
    case 0x7B:
    case 0x7C:
    case 0x7D:
    case 0x7E:
    case 0x7F: {
      // The displacement is fetched whether or not the jump is taken, or ip_ would be left
      // pointing at it. A taken jump counts from the instruction after this one.
      const int8_t offset = static_cast<int8_t>(fetchByte());
      if (condition(opcode & 0x0F)) ip_ = static_cast<uint16_t>(ip_ + offset);
      break;
    }
    case 0x80:
    case 0x81:
    case 0x82:
    case 0x83: {
      const uint8_t modrm = fetchByte();
      const int operation = (modrm >> 3) & 7;
      const Operand target = decodeModRm(modrm);
      const uint32_t value = readOperand(target, word);
      // The immediate lies behind any displacement, so it can be fetched only after decodeModRm.
      // 83h is a word operation with a byte immediate that is sign-extended: FFh becomes FFFFh.
      // 82h acts as 80h does.
      uint32_t immediate;
      if (opcode == 0x81)
        immediate = fetchWord();
      else if (opcode == 0x83)
        immediate = static_cast<uint16_t>(static_cast<int8_t>(fetchByte()));
      else
        immediate = fetchByte();
      const uint32_t result = Operate(operation, flags_, value, immediate, word);
      if (operation != 7) writeOperand(target, word, result);
      break;
    }
    case 0x84:
    case 0x85: {
      const uint8_t modrm = fetchByte();
      const Operand target = decodeModRm(modrm);
      const uint32_t value = readOperand(target, word);
      const uint32_t source = word ? regs_[(modrm >> 3) & 7] : byteRegister((modrm >> 3) & 7);
      // TEST is an AND whose result is dropped; the flags are all that remains of it.
      Logic(flags_, value & source, word);
      break;
    }
    case 0x86:
    case 0x87: {
      const uint8_t modrm = fetchByte();
      const Operand target = decodeModRm(modrm);
      Operand source;
      source.inRegister = true;
      source.number = (modrm >> 3) & 7;
      const uint32_t value = readOperand(target, word);
      writeOperand(target, word, readOperand(source, word));
      writeOperand(source, word, value);
      break;
    }
    case 0x88:
    case 0x89: {
      const uint8_t modrm = fetchByte();
      const Operand target = decodeModRm(modrm);
      writeOperand(target, word, word ? regs_[(modrm >> 3) & 7] : byteRegister((modrm >> 3) & 7));
      break;
    }
    case 0x8A:
    case 0x8B: {
      const uint8_t modrm = fetchByte();
      const Operand source = decodeModRm(modrm);
      const uint32_t value = readOperand(source, word);
      Operand target;
      target.inRegister = true;
      target.number = (modrm >> 3) & 7;
      writeOperand(target, word, value);
      break;
    }
    case 0x8C: {
      const uint8_t modrm = fetchByte();
      const Operand target = decodeModRm(modrm);
      writeOperand(target, true, segs_[(modrm >> 3) & 3]);
      break;
    }
    case 0x8D: {
      const uint8_t modrm = fetchByte();
      const Operand source = decodeModRm(modrm);
      // LEA takes the offset alone: memory is not read and the segment plays no part. A register
      // operand would have no offset, and the check refuses that form.
      regs_[(modrm >> 3) & 7] = static_cast<uint16_t>(source.offset);
      break;
    }
    case 0x8E: {
      const uint8_t modrm = fetchByte();
      const Operand source = decodeModRm(modrm);
      segs_[(modrm >> 3) & 3] = static_cast<uint16_t>(readOperand(source, true));
      break;
    }
    case 0x8F: {
      const Operand target = decodeModRm(fetchByte());
      // Popped before the write, so that with SP itself as the target the popped value is what
      // stays in it.
      const uint16_t value = pop();
      writeOperand(target, true, value);
      break;
    }
    // 9Bh is WAIT. With no 8087 fitted there is nothing to wait for, so it passes like NOP.
    case 0x90:
    case 0x9B:
      break;
    case 0x91:
    case 0x92:
    case 0x93:
    case 0x94:
    case 0x95:
    case 0x96:
    case 0x97: {
      const uint16_t value = regs_[Ax];
      regs_[Ax] = regs_[opcode & 7];
      regs_[opcode & 7] = value;
      break;
    }
    case 0x98:
      // CBW: the cast to a signed byte copies bit 7 of AL through AH, so 80h becomes FF80h.
      regs_[Ax] = static_cast<uint16_t>(static_cast<int8_t>(regs_[Ax] & 0xFF));
      break;
    case 0x99:
      regs_[Dx] = (regs_[Ax] & 0x8000) ? 0xFFFF : 0;
      break;
    case 0x9A: {
      // Both words of the target are fetched before anything is pushed, so that the ip_ on the
      // stack is the instruction after the call. CS goes on the stack first because RETF takes IP
      // off first.
      const uint16_t ip = fetchWord();
      const uint16_t cs = fetchWord();
      push(segs_[Cs]);
      push(ip_);
      segs_[Cs] = cs;
      ip_ = ip;
      break;
    }
    case 0x9C:
      push(flags_);
      break;
    case 0x9D:
      flags_ = Flags8086(pop());
      break;
    case 0x9E:
      // SAHF replaces the low byte alone; overflow, direction and interrupt flag sit in the high
      // byte and stay.
      flags_ = Flags8086((flags_ & 0xFF00) | (regs_[Ax] >> 8));
      break;
    case 0x9F:
      regs_[Ax] = static_cast<uint16_t>((regs_[Ax] & 0x00FF) | ((flags_ & 0xFF) << 8));
      break;
    case 0xA0:
    case 0xA1: {
      // These forms carry a bare offset and no ModR/M byte, so decodeModRm is not involved and the
      // segment override has to be applied here.
      const uint16_t offset = fetchWord();
      const int segment = segmentOverride_ >= 0 ? segmentOverride_ : Ds;
      if (word)
        regs_[Ax] = readWord(segment, offset);
      else
        setByteRegister(0, readByte(segment, offset));
      break;
    }
    case 0xA2:
    case 0xA3: {
      const uint16_t offset = fetchWord();
      const int segment = segmentOverride_ >= 0 ? segmentOverride_ : Ds;
      if (word)
        writeWord(segment, offset, regs_[Ax]);
      else
        writeByte(segment, offset, regs_[Ax] & 0xFF);
      break;
    }
    case 0xA4:
    case 0xA5:
    case 0xA6:
    case 0xA7:
    case 0xAA:
    case 0xAB:
    case 0xAC:
    case 0xAD:
    case 0xAE:
    case 0xAF:
      executeStringInstruction(opcode);
      break;
    case 0xA8:
      Logic(flags_, byteRegister(0) & fetchByte(), false);
      break;
    case 0xA9:
      Logic(flags_, regs_[Ax] & fetchWord(), true);
      break;
    case 0xB0:
    case 0xB1:
    case 0xB2:
    case 0xB3:
    case 0xB4:
    case 0xB5:
    case 0xB6:
    case 0xB7:
      setByteRegister(opcode & 7, fetchByte());
      break;
    case 0xB8:
    case 0xB9:
    case 0xBA:
    case 0xBB:
    case 0xBC:
    case 0xBD:
    case 0xBE:
    case 0xBF:
      regs_[opcode & 7] = fetchWord();
      break;
    case 0xC2: {
      // The count has to be fetched before the pop overwrites ip_. RET 4 moves SP by 6 in all: 2
      // for the return address and 4 to release.
      const uint16_t release = fetchWord();
      ip_ = pop();
      regs_[Sp] = static_cast<uint16_t>(regs_[Sp] + release);
      break;
    }
    case 0xC3:
      ip_ = pop();
      break;
    case 0xC4:
    case 0xC5: {
      const uint8_t modrm = fetchByte();
      const Operand source = decodeModRm(modrm);
      // The offset word is read before the segment register changes; for LDS through DS, loading
      // DS first would move the pointer being read. The target may be the register that formed the
      // address, as source.offset is already worked out.
      regs_[(modrm >> 3) & 7] = readWord(source.segment, source.offset);
      segs_[opcode == 0xC4 ? Es : Ds] = readWord(source.segment, source.offset + 2);
      break;
    }
    case 0xC6:
    case 0xC7: {
      const Operand target = decodeModRm(fetchByte());
      writeOperand(target, word, word ? fetchWord() : fetchByte());
      break;
    }
    case 0xCA:
    case 0xCB: {
      const uint16_t release = opcode == 0xCA ? fetchWord() : 0;
      const uint16_t ip = pop();
      const uint16_t cs = pop();
      regs_[Sp] = static_cast<uint16_t>(regs_[Sp] + release);
      segs_[Cs] = cs;
      ip_ = ip;
      break;
    }
    case 0xCC:
      // The interrupt is not entered here: runInstructions calls takeRaised once execute has
      // returned, when ip_ is already past the whole INT instruction.
      raise(Raised::Software, 3);
      break;
    case 0xCD:
      raise(Raised::Software, fetchByte());
      break;
    case 0xCE:
      if (flags_ & OverflowFlag) raise(Raised::Software, 4);
      break;
    case 0xCF: {
      const uint16_t ip = pop();
      const uint16_t cs = pop();
      flags_ = Flags8086(pop());
      segs_[Cs] = cs;
      ip_ = ip;
      break;
    }
    case 0xD0:
    case 0xD1:
    case 0xD2:
    case 0xD3:
      executeShift(opcode);
      break;
    case 0xD4:
      AsciiAdjustMultiply(flags_, regs_[Ax], fetchByte());
      break;
    case 0xD5:
      AsciiAdjustDivide(flags_, regs_[Ax], fetchByte());
      break;
    case 0xD7: {
      const int segment = segmentOverride_ >= 0 ? segmentOverride_ : Ds;
      // The sum wraps inside the segment: BX = FFF0h and AL = 20h read offset 0010h.
      setByteRegister(0, readByte(segment, (regs_[Bx] + (regs_[Ax] & 0xFF)) & 0xFFFF));
      break;
    }
    case 0xE0:
    case 0xE1:
    case 0xE2:
    case 0xE3: {
      const int8_t offset = static_cast<int8_t>(fetchByte());
      const uint16_t target = static_cast<uint16_t>(ip_ + offset);
      bool jump;
      // JCXZ tests CX without counting it down. The others count first, so a loop entered with CX
      // = 0 goes to FFFFh and runs 65,536 times. LOOPE (E1h) also wants the zero flag set, LOOPNE
      // (E0h) wants it clear; the count itself leaves the flags alone.
      if (opcode == 0xE3) {
        jump = regs_[Cx] == 0;
      } else {
        regs_[Cx] = static_cast<uint16_t>(regs_[Cx] - 1);
        const bool zero = flags_ & ZeroFlag;
        jump = regs_[Cx] != 0 && (opcode == 0xE2 || (opcode == 0xE1) == zero);
      }
      if (jump) ip_ = target;
      break;
    }
    case 0xE4:
    case 0xE5:
    case 0xEC:
    case 0xED: {
      // E4h to E7h carry the port in a byte, so they reach ports 0 to 255; ECh to EFh take all 16
      // bits from DX.
      const uint16_t port = opcode < 0xE8 ? fetchByte() : regs_[Dx];
      const uint8_t low = readPort(port);
      if (word)
        regs_[Ax] = static_cast<uint16_t>(low | (readPort(static_cast<uint16_t>(port + 1)) << 8));
      else
        setByteRegister(0, low);
      break;
    }
    case 0xE6:
    case 0xE7:
    case 0xEE:
    case 0xEF: {
      const uint16_t port = opcode < 0xE8 ? fetchByte() : regs_[Dx];
      writePort(port, regs_[Ax] & 0xFF);
      if (word) writePort(static_cast<uint16_t>(port + 1), regs_[Ax] >> 8);
      break;
    }
    case 0xE8: {
      const uint16_t offset = fetchWord();
      const uint16_t target = static_cast<uint16_t>(ip_ + offset);
      push(ip_);
      ip_ = target;
      break;
    }
    case 0xE9: {
      const uint16_t offset = fetchWord();
      ip_ = static_cast<uint16_t>(ip_ + offset);
      break;
    }
    case 0xEA: {
      // IP and CS are replaced only after both words are fetched, because the fetches themselves
      // go through CS:IP.
      const uint16_t ip = fetchWord();
      segs_[Cs] = fetchWord();
      ip_ = ip;
      break;
    }
    case 0xEB: {
      const int8_t offset = static_cast<int8_t>(fetchByte());
      ip_ = static_cast<uint16_t>(ip_ + offset);
      break;
    }
    case 0xF4:
      after_ = After::Halt;
      break;
    case 0xF5:
      flags_ ^= CarryFlag;
      break;
    case 0xF6:
    case 0xF7:
      // False goes straight back to runInstructions, which then returns without counting the
      // instruction.
      if (!executeGroup3(opcode)) return false;
      break;
    case 0xF8:
      flags_ &= ~CarryFlag;
      break;
    case 0xF9:
      flags_ |= CarryFlag;
      break;
    case 0xFA:
      flags_ &= ~InterruptFlag;
      break;
    case 0xFB:
      flags_ |= InterruptFlag;
      break;
    case 0xFC:
      flags_ &= ~DirectionFlag;
      break;
    case 0xFD:
      flags_ |= DirectionFlag;
      break;
    case 0xFE:
    case 0xFF:
      executeGroup45(opcode);
      break;
    default:
      // Every other opcode is refused by the check in front of the instruction.
      break;
  }
  return true;
}

// The reg field of the ModR/M byte picks the operation. For FEh the check lets through 0 and 1
// alone, so the cases from 2 on are FFh's and work on words whatever `word` says. After
// decodeModRm ip_ is past the whole instruction, which makes it the return address for the calls.
void Cpu::executeGroup45(uint8_t opcode) {
  const bool word = IsWord(opcode);
  const uint8_t modrm = fetchByte();
  const int operation = (modrm >> 3) & 7;
  const Operand target = decodeModRm(modrm);
  switch (operation) {
    case 0:
      writeOperand(target, word, Increment(flags_, readOperand(target, word), word));
      break;
    case 1:
      writeOperand(target, word, Decrement(flags_, readOperand(target, word), word));
      break;
    case 2: {
      // The target as it was before the push: CALL SP goes to SP before it.
      const uint16_t ip = static_cast<uint16_t>(readOperand(target, true));
      push(ip_);
      ip_ = ip;
      break;
    }
    case 3: {
      // Both words are read before CS changes: with a CS: prefix the pointer itself lies in the
      // code segment, and a new CS would move it. The register form, which has no address, is
      // refused by the check.
      const uint16_t ip = readWord(target.segment, target.offset);
      const uint16_t cs = readWord(target.segment, target.offset + 2);
      push(segs_[Cs]);
      push(ip_);
      segs_[Cs] = cs;
      ip_ = ip;
      break;
    }
    case 4:
      ip_ = static_cast<uint16_t>(readOperand(target, true));
      break;
    case 5: {
      const uint16_t ip = readWord(target.segment, target.offset);
      segs_[Cs] = readWord(target.segment, target.offset + 2);
      ip_ = ip;
      break;
    }
    default:  // 6: PUSH; 7 is refused by the check
      if (target.inRegister && target.number == Sp) {
        // As PUSH SP: SP after the decrement.
        regs_[Sp] = static_cast<uint16_t>(regs_[Sp] - 2);
        writeWord(Ss, regs_[Sp], regs_[Sp]);
      } else {
        push(static_cast<uint16_t>(readOperand(target, true)));
      }
      break;
  }
}

// Here, beside the one instruction, so that the compiler puts the instruction
// into the loop: a call for each would save and restore the registers it uses.
// The caller has seen that the RunState has not stopped; after each
// instruction the loop ends as soon as it has.
Cpu::Ending Cpu::runInstructions(const Limits& limits) {
  // Compared with instructions_, which is not reset here: the limit is a position in the whole
  // count, not a number of instructions for this call.
  const uint64_t last = limits.lastInstruction;
  const unsigned timeout = limits.timeoutSeconds;
  const bool loopCheck = limits.loopCheck;
  const std::time_t began = timeout ? std::time(nullptr) : 0;
  after_ = After::Nothing;
  for (;;) {
    // Noted before the tests below, so that after a stop at any of them these name the instruction
    // that was about to run. endlessJump also compares its target with instructionIp_.
    instructionCs_ = segs_[Cs];
    instructionIp_ = ip_;
    if (instructions_ >= last) return Ending::Budget;
    // The clock is read only every 65,536 instructions: a time-out is for a
    // program that runs away, not a measure.
    if (timeout && (instructions_ & 0xFFFF) == 0 &&
        std::time(nullptr) - began > static_cast<std::time_t>(timeout))
      return Ending::Timeout;
    if (!vetInstruction()) return Ending::None;
    if (!execute(loopCheck)) return Ending::None;
    // Taken before the count goes up, so an INT and the entry into its service are one
    // instruction.
    if (raised_ != Raised::None) takeRaised();
    ++instructions_;
    // Tested after the count, so a HLT or a jump to itself is counted as run. A HLT returns None
    // and leaves after_ at Halt.
    if (after_ != After::Nothing || state_.stopped())
      return after_ == After::Loop ? Ending::Loop : Ending::None;
  }
}

}  // namespace quillet::pcsim
