// quilgen on a POSIX host: each command-line argument is one word.
#include <string.h>

#include <algorithm>
#include <vector>

#include "generator/core/generator.hpp"
#include "generator/platform/posix/posix_platform.hpp"

int main(int argc, char** argv) {
  std::vector<quillet::TextView> words;
  for (int i = 1; i < argc; ++i) {
    // A longer word than the core takes is shown to it as just too long.
    const size_t length = strnlen(argv[i], quillet::MaxTextLength + 1);
    words.emplace_back(argv[i], static_cast<uint16_t>(length));
  }
  static quillet::PosixPlatform platform;
  quillet::RunGenerator(
      platform,
      quillet::Words{words.data(), static_cast<uint16_t>(std::min<size_t>(words.size(), 0xFFFF))});
  return 0;
}
