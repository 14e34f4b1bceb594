// quilgen.exe: the Generator on Windows.  Each command-line argument is one word,
// as the C run-time library cuts the command line (quotes keep blanks in a word).
#include "generator/platform/argument_words.hpp"
#include "generator/platform/windows/windows_platform.hpp"

namespace {
quillet::WindowsPlatform platform;
}  // namespace

int main(int argc, char** argv) {
  return quillet::RunGeneratorOnArguments(platform, argc, argv);
}
