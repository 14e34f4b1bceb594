// ParseNumber: the number words of the command line, decimal or "$" hexadecimal.
#pragma once
#include <stdint.h>

#include "generator/core/text.hpp"

namespace quillet {

struct ParsedNumber {
  int32_t value;  // 0 when the conversion failed
  bool ok;
};

// One optional sign; then "$" and 1 to 8 significant hexadecimal digits, or decimal
// digits up to a magnitude of 2147483647.  The number must fill the whole word.
ParsedNumber ParseNumber(TextView word);

}  // namespace quillet
