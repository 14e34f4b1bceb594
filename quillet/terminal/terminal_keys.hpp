// The terminal's keys as the PC's keyboard gives them to DOS.
#pragma once

#include <wchar.h>

#include <optional>

#include "pcsim/keys.hpp"

namespace quillet::terminal {

// get_wch's result: a function-key code (isFunctionKey, KEY_NPAGE ...) or a
// character.  Nothing for a key the PC has no code for.
std::optional<pcsim::Key> PcKeyOf(bool isFunctionKey, wint_t key);

}  // namespace quillet::terminal
