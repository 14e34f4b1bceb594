// The Generator's exit codes.  A run-time error ends with its error number instead.
#pragma once
#include <stdint.h>

namespace quillet::exit_code {

inline constexpr uint8_t Success = 0;       // a completed run, or the usage text
inline constexpr uint8_t Refused = 1;       // an argument error, or a text refused
inline constexpr uint8_t FileNotFound = 2;  // the input could not be opened
inline constexpr uint8_t Break = 255;       // Ctrl-Break

}  // namespace quillet::exit_code
