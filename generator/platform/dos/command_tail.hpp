// The words of the DOS command line, cut out of the command tail.
//
// Kept free of DOS calls, so that the host's unit tests can run it.
#pragma once
#include <stdint.h>

#include "generator/core/settings.hpp"
#include "generator/core/text.hpp"

namespace quillet::dos {

// The longest command tail DOS hands over, without its closing CR.
inline constexpr uint8_t MaxTailLength = 127;

struct CommandTail {
  char chars[MaxTailLength] = {};
  TextView words[(MaxTailLength + 1) / 2];
  uint16_t count = 0;

  Words view() const { return Words{words, count}; }
};

// Cuts length characters of tail into words at every run of codes 0 to 32; every
// other byte, 128 to 255 included, belongs to a word.  A length over 127 counts
// as 127.  The words point into result.
void CutCommandTail(const uint8_t* tail, uint8_t length, CommandTail& result);

}  // namespace quillet::dos
