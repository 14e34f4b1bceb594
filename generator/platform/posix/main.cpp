// quilgen on a POSIX host: each command-line argument is one word.
//
// Only the C library is used here, as in the platform below it, so that the
// program starts without loading the C++ run-time library.
#include <stdlib.h>
#include <string.h>

#include "generator/core/generator.hpp"
#include "generator/platform/posix/posix_platform.hpp"

namespace {
quillet::PosixPlatform platform;
}  // namespace

int main(int argc, char** argv) {
  // More words than these would be "Too Many Parameters." all the same.
  const int count = argc - 1 > 0xFFFF ? 0xFFFF : argc - 1;
  auto* words = static_cast<quillet::TextView*>(calloc(count + 1, sizeof(quillet::TextView)));
  if (words == nullptr) return 1;
  for (int i = 0; i < count; ++i) {
    // A longer word than the core takes is shown to it as just too long.
    const size_t length = strnlen(argv[i + 1], quillet::MaxTextLength + 1);
    words[i] = quillet::TextView(argv[i + 1], static_cast<uint16_t>(length));
  }
  quillet::RunGenerator(platform, quillet::Words{words, static_cast<uint16_t>(count)});
  return 0;
}
