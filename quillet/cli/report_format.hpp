// Numbers and changes as quillet's reports write them.
#pragma once
#include <stdint.h>

#include <string>

namespace quillet::cli {

// 23455 as "23,455".
std::string GroupedNumber(uint64_t value);

// "1 line", "18 lines".
std::string Counted(uint64_t count, const std::string& singular, const std::string& plural);

// The share of the limit in whole percent, rounded down: 36 for 23,455 of 64,768.
uint32_t PercentOf(uint64_t part, uint64_t whole);

}  // namespace quillet::cli
