// Loading a .COM program the way DOS does: a program segment prefix at offset 0
// of the segment, the file's bytes from 100h, and a 0 word on top of the stack so
// that a near RET would reach the INT 20h at offset 0.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "bus/bus.hpp"
#include "common/pc_services.hpp"

namespace quillet::pcsim {

inline constexpr size_t MaxCommandTail = 126;  // count at 80h, CR at 81h + count, all below 100h
inline constexpr uint16_t TopOfMemorySegment = 0xA000;          // 640 KiB
inline constexpr size_t MaxComProgram = pc::MaxComProgramSize;  // the stack's 0 word stays clear

// DOS's own code and stack, where it goes on when a program ends: the program
// segment prefix's terminate address (offset 0Ah) and the terminate vector
// (INT 22h) lead to offset 0, which ends the run.
inline constexpr uint16_t DosReturnSegment = 0x0070;
inline constexpr uint16_t DosReturnStackTop = 0x0100;
inline constexpr uint16_t PspTerminateAddress = 0x0A;
inline constexpr uint32_t TerminateVector = 0x22;

// Throws std::invalid_argument when the program or the tail does not fit.
void LoadComProgram(Bus& bus, uint16_t segment, std::span<const uint8_t> program,
                    std::string_view commandTail, uint16_t memoryEnd = TopOfMemorySegment);

// Where the processor starts a program.
struct ProgramStart {
  uint16_t cs = 0, ip = 0, ss = 0, sp = 0;
  bool exe = false;  // loaded from the EXE format: DS = ES = the PSP, not CS
};

// True for a program in the EXE format: DOS tells it by "MZ" at its start,
// whatever the file's name.
bool IsExeProgram(std::span<const uint8_t> program);

// Loads a program as DOS does: by its first bytes a .COM image at 100h of the
// PSP's segment, or an EXE's load module right behind the PSP, relocated, with
// the header's CS:IP and SS:SP.  Throws std::invalid_argument when it does not
// fit below memoryEnd or its header is not one DOS would load.
ProgramStart LoadProgram(Bus& bus, uint16_t segment, std::span<const uint8_t> program,
                         std::string_view commandTail, uint16_t memoryEnd = TopOfMemorySegment);

}  // namespace quillet::pcsim
