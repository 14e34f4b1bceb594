// Which instructions an 8086 without an 8087 can run.  The emulator core knows the
// 80386, so every instruction is checked before it runs; the Viewer has to run on
// the original PC, and an instruction that only a later processor knows must fail
// a test rather than pass it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quillet::pcsim {

// What the check reads of an instruction: its 8086 prefixes, its opcode and the
// byte after it (the ModR/M byte where it has one).  Everything the check
// decides follows from these, so an instruction decoded once at an address
// needs no second look at its bytes until they change.
struct DecodedInstruction {
  uint8_t prefixes = 0;  // 16 when the bytes held nothing but prefixes
  uint8_t opcode = 0;
  uint8_t modrm = 0;
  bool modrmRead = false;  // false when the bytes ended at the opcode

  // The bytes the decoding read, from the first prefix on.
  size_t length() const { return prefixes >= 16 ? 16 : prefixes + (modrmRead ? 2u : 1u); }
};

// The bytes at CS:IP, prefixes first; 16 are always enough to see the opcode and
// its ModR/M byte.  A ModR/M byte past the end of `code` reads as 0.
DecodedInstruction DecodeInstruction(std::span<const uint8_t> code);

// Nothing for an 8086 instruction, or why it is none.
std::optional<std::string> ReasonNot8086(const DecodedInstruction& instruction);

// True for AAM with a base of 0 (D4h 00h, after any prefixes): a divide error.
bool DividesByZeroBase(const DecodedInstruction& instruction);

// The bytes at CS:IP, prefixes first; 16 are always enough to see the opcode and
// its ModR/M byte.  Nothing for an 8086 instruction, or why it is none.
std::optional<std::string> ReasonNot8086(std::span<const uint8_t> code);

// True for AAM with a base of 0 (D4h 00h, after any prefixes): a divide error.
bool DividesByZeroBase(std::span<const uint8_t> code);

}  // namespace quillet::pcsim
