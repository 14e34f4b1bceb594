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

// The bytes at CS:IP, prefixes first; 16 are always enough to see the opcode and
// its ModR/M byte.  Nothing for an 8086 instruction, or why it is none.
std::optional<std::string> ReasonNot8086(std::span<const uint8_t> code);

// True for AAM with a base of 0 (D4h 00h, after any prefixes): a divide error.
bool DividesByZeroBase(std::span<const uint8_t> code);

}  // namespace quillet::pcsim
