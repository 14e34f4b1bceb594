// quilgen on a POSIX host: each command-line argument is one word.
#include "generator/platform/argument_words.hpp"
#include "generator/platform/posix/posix_platform.hpp"

namespace {
quillet::PosixPlatform platform;
}  // namespace

int main(int argc, char** argv) {
  return quillet::RunGeneratorOnArguments(platform, argc, argv);
}
