// Loading a .COM program the way DOS does: a program segment prefix at offset 0
// of the segment, the file's bytes from 100h, and a 0 word on top of the stack so
// that a near RET would reach the INT 20h at offset 0.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "bus/bus.hpp"

namespace quillet::pcsim {

inline constexpr size_t MaxCommandTail = 126;  // count at 80h, CR at 81h + count, all below 100h
inline constexpr size_t MaxComProgram = 0x10000 - 0x100 - 2;  // the stack's 0 word stays clear

// Throws std::invalid_argument when the program or the tail does not fit.
void LoadComProgram(Bus& bus, uint16_t segment, std::span<const uint8_t> program,
                    std::string_view commandTail);

}  // namespace quillet::pcsim
