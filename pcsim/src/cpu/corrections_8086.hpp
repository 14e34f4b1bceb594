// Where the emulator core, which models a later processor, ends an instruction
// in a state an 8086 never reaches.  Each such class of instruction is known from
// its bytes; before it runs, the correction takes what it needs of the state
// (or refuses the instruction where the 8086 raises a divide error and the core
// would not), and after it puts the registers and memory right.
//
// The classes: PUSHF (bits 12-15 pushed set), POPF/IRET/SAHF (no reserved bits
// taken), PUSH SP (SP after the decrement), CALL SP (to SP before it: the core
// reads the operand after its push), DAA/DAS/AAA/AAS (the
// 8086's own adjustment of values that are not BCD), AAM (SF, ZF, PF from AL),
// SHL/SHR/SAR by CL of the operand's width or more (no 5-bit mask: every step
// shifts) and SAR by 1 (OF cleared), IDIV (a quotient of -128 or -32768 is a
// divide error; a REP prefix negates the quotient).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "cpu/instruction_check.hpp"
#include "pcsim/machine_types.hpp"

namespace quillet::pcsim {

enum class Correction : uint8_t {
  None,
  PushedFlags,
  LoadedFlags,
  PushedStackPointer,
  CalledStackPointer,
  DecimalAdjust,
  AsciiAdjustMultiply,
  ShiftByCount,
  ShiftRightArithmeticByOne,
  SignedDivide,
};

// The opcodes of those classes: most instructions are none of them.
inline constexpr std::array<bool, 256> CorrectedOpcodes = [] {
  std::array<bool, 256> table{};
  for (uint8_t opcode : {0x27, 0x2F, 0x37, 0x3F, 0x54, 0x9C, 0x9D, 0x9E, 0xCF, 0xD0, 0xD1, 0xD2,
                         0xD3, 0xD4, 0xF6, 0xF7, 0xFF})
    table[opcode] = true;
  return table;
}();

// Of an instruction whose opcode is among CorrectedOpcodes.
Correction CorrectionOfOpcode(const DecodedInstruction& instruction);

// From what the 8086 check decoded of the instruction: its opcode and ModR/M
// byte, so that it holds as long as the check's verdict does.  Inline: it runs
// in front of every instruction.
inline Correction CorrectionFor(const DecodedInstruction& instruction) {
  if (!CorrectedOpcodes[instruction.opcode] || instruction.prefixes >= 16) return Correction::None;
  return CorrectionOfOpcode(instruction);
}

// False where the core ends this instruction as the 8086 does from these
// registers: a shift by fewer steps than its operand has bits.
bool CorrectionNeeded(Correction kind, const DecodedInstruction& instruction,
                      const CpuRegisters& before);

// Memory as the correction sees it: physical addresses, no bus cycles counted.
class CorrectionMemory {
 public:
  virtual ~CorrectionMemory() = default;
  virtual uint8_t read(uint32_t address) const = 0;
  virtual void write(uint32_t address, uint8_t value) = 0;
};

// What a correction keeps of the state before its instruction.
struct PendingCorrection {
  Correction kind = Correction::None;
  CpuRegisters before;
  uint8_t opcode = 0;
  uint8_t modrm = 0;
  bool repeated = false;  // a REP or REPNE prefix
  // The operand of a shift: in a register (by its ModR/M number) or in memory.
  bool inMemory = false;
  uint32_t address = 0;
  uint32_t nextAddress = 0;  // of its high byte, wrapping inside the segment
  uint16_t value = 0;
};

// Whether PrepareCorrection reads the instruction's bytes: those with a memory
// operand or prefixes that matter.
bool NeedsItsBytes(Correction kind);

// Before the instruction, from what the check decoded and, where NeedsItsBytes,
// its bytes at CS:IP (prefixes first; otherwise `code` may be empty): fills
// `pending`, or says why the 8086 would not run it to its end.
std::optional<std::string> PrepareCorrection(Correction kind, const DecodedInstruction& instruction,
                                             std::span<const uint8_t> code,
                                             const CpuRegisters& before,
                                             const CorrectionMemory& memory,
                                             PendingCorrection& pending);

// After the instruction: `registers` (as the core left them) and memory put right.
void FinishCorrection(const PendingCorrection& pending, CpuRegisters& registers,
                      CorrectionMemory& memory);

}  // namespace quillet::pcsim
