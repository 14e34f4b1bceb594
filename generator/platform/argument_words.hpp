// The Generator on a host whose C library hands over the command line as
// separate arguments (POSIX, Windows): each argument is one word of the core.
//
// Only the C library is used, so that the host programs start without loading
// the C++ run-time library.
#pragma once
#include <stdlib.h>
#include <string.h>

#include "generator/core/generator.hpp"

namespace quillet {

// Runs the Generator on argv[1] to argv[argc - 1]; returns only when the words
// cannot be kept (the platform's endProgram ends the program otherwise).
inline int RunGeneratorOnArguments(Platform& platform, int argc, char** argv) {
  // More words than these would be "Too Many Parameters." all the same.
  const int count = argc - 1 > 0xFFFF ? 0xFFFF : argc - 1;
  auto* words = static_cast<TextView*>(calloc(count + 1, sizeof(TextView)));
  if (words == nullptr) return 1;
  for (int i = 0; i < count; ++i) {
    // A longer word than the core takes is shown to it as just too long.
    const size_t length = strnlen(argv[i + 1], MaxTextLength + 1);
    words[i] = TextView(argv[i + 1], static_cast<uint16_t>(length));
  }
  RunGenerator(platform, Words{words, static_cast<uint16_t>(count)});
  return 0;
}

}  // namespace quillet
