/*
 * Judges from an instruction's first bytes whether an 8086 without an 8087 can run it, and puts
 * the reason into words when it can't. Decoding skips the prefixes and records the opcode and the
 * byte behind it; the verdicts are then drawn from that record alone, so it can be kept and judged
 * without the bytes. The overloads that take bytes decode first and hand the record on. Nothing is
 * remembered between calls.
 */
#include "cpu/instruction_check.hpp"

#include "pcsim/hex.hpp"

namespace quillet::pcsim {
namespace {

// 64h to 67h, prefixes from the 80386 on, are not among these. Decoding therefore stops at them as
// if they were opcodes, and LaterInstruction6x can name them.
bool Is8086Prefix(uint8_t byte) {
  switch (byte) {
    case 0x26:  // ES:
    case 0x2E:  // CS:
    case 0x36:  // SS:
    case 0x3E:  // DS:
    case 0xF0:  // LOCK
    case 0xF2:  // REPNE
    case 0xF3:  // REP
      return true;
    default:
      return false;
  }
}

// 60h-6Fh: on the 8086 these are undocumented copies of the conditional jumps;
// later processors made them new instructions and prefixes.
const char* LaterInstruction6x(uint8_t opcode) {
  static constexpr const char* Names[16] = {"PUSHA (80186)",
                                            "POPA (80186)",
                                            "BOUND (80186)",
                                            "ARPL (80286)",
                                            "FS: prefix (80386)",
                                            "GS: prefix (80386)",
                                            "operand-size prefix (80386)",
                                            "address-size prefix (80386)",
                                            "PUSH immediate (80186)",
                                            "IMUL immediate (80186)",
                                            "PUSH immediate (80186)",
                                            "IMUL immediate (80186)",
                                            "INSB (80186)",
                                            "INSW (80186)",
                                            "OUTSB (80186)",
                                            "OUTSW (80186)"};
  // The opcode must be 60h to 6Fh, or the index leaves the table; ReasonNot8086 tests this before
  // it calls.
  return Names[opcode - 0x60];
}

std::string OpcodeText(uint8_t opcode) {
  return "opcode " + HexNumber(opcode, 2);
}

std::string WithReg(uint8_t opcode, int reg) {
  return OpcodeText(opcode) + " /" + std::to_string(reg);
}

}  // namespace

DecodedInstruction DecodeInstruction(std::span<const uint8_t> code) {
  DecodedInstruction decoded;
  size_t at = 0;
  while (at < code.size() && at < 16 && Is8086Prefix(code[at])) ++at;
  // 16 stands for "no opcode found", also when `code` is empty or a shorter run of prefixes. F3 A4
  // gives one prefix and opcode A4h; fifteen prefixes and an opcode fill 16 bytes, so modrm stays
  // 0 and modrmRead false.
  decoded.prefixes = static_cast<uint8_t>(at < code.size() ? at : 16);
  if (at < code.size()) decoded.opcode = code[at];
  if (at + 1 < code.size()) {
    decoded.modrm = code[at + 1];
    decoded.modrmRead = true;
  }
  return decoded;
}

std::optional<std::string> ReasonNot8086(const DecodedInstruction& instruction) {
  // Has to come first: where no opcode was found the field can still be 0, which would pass as an
  // ADD.
  if (instruction.prefixes >= 16) return "prefixes without an instruction";

  const uint8_t opcode = instruction.opcode;
  const uint8_t modrm = instruction.modrm;
  const int mod = modrm >> 6;
  const int reg = (modrm >> 3) & 7;
  if (opcode == 0x0F) return "two-byte opcode 0Fh " + HexNumber(modrm, 2) + " (80286 and later)";
  if (opcode >= 0x60 && opcode <= 0x6F) return LaterInstruction6x(opcode);
  if (opcode >= 0xD8 && opcode <= 0xDF) return OpcodeText(opcode) + ": FPU escape, no 8087 fitted";

  switch (opcode) {
    case 0xC0:
    case 0xC1:
      return OpcodeText(opcode) + ": shift by immediate (80186)";
    case 0xC8:
      return "ENTER (80186)";
    case 0xC9:
      return "LEAVE (80186)";
    case 0xD6:
      return "SALC (undocumented)";
    case 0xF1:
      return "opcode F1h (80386 INT1)";
    // Numbers 0 to 3 are ES, CS, SS and DS, so 8Eh /1, a load of CS, passes.
    case 0x8C:  // MOV r/m, Sreg
    case 0x8E:  // MOV Sreg, r/m
      if (reg >= 4) return WithReg(opcode, reg) + ": no such segment register on the 8086";
      break;
    case 0x8D:  // LEA
    case 0xC4:  // LES
    case 0xC5:  // LDS
      if (mod == 3) return OpcodeText(opcode) + " with a register operand";
      break;
    case 0x8F:  // POP r/m
    case 0xC6:  // MOV r/m8, imm
    case 0xC7:  // MOV r/m16, imm
      if (reg != 0) return WithReg(opcode, reg) + ": undefined";
      break;
    case 0xD0:
    case 0xD1:
    case 0xD2:
    case 0xD3:
      if (reg == 6) return WithReg(opcode, reg) + ": undefined shift";
      break;
    case 0xF6:
    case 0xF7:
      if (reg == 1) return WithReg(opcode, reg) + ": undefined";
      break;
    case 0xFE:
      if (reg >= 2) return WithReg(opcode, reg) + ": undefined";
      break;
    case 0xFF:
      if (reg == 7) return WithReg(opcode, reg) + ": undefined";
      // The far CALL and JMP read a four-byte pointer, which has to lie in memory.
      if ((reg == 3 || reg == 5) && mod == 3)
        return WithReg(opcode, reg) + " with a register operand";
      break;
    default:
      break;
  }
  return std::nullopt;
}

bool DividesByZeroBase(const DecodedInstruction& instruction) {
  // modrmRead tells a base of 0 from a base that was not there to read, since modrm is 0 in both
  // cases.
  return instruction.prefixes < 16 && instruction.opcode == 0xD4 && instruction.modrmRead &&
         instruction.modrm == 0;
}

std::optional<std::string> ReasonNot8086(std::span<const uint8_t> code) {
  return ReasonNot8086(DecodeInstruction(code));
}

bool DividesByZeroBase(std::span<const uint8_t> code) {
  return DividesByZeroBase(DecodeInstruction(code));
}

}  // namespace quillet::pcsim
