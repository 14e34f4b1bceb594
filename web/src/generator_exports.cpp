// The Generator for the web page: the core on the in-memory platform, behind a C
// interface that the page's worker calls with bytes in the module's memory.
//
// QuilletGenerate(text, size, words, wordCount) runs the Generator as
// `quilgen NAME [/e] [#]` would on that text, NAME being the first word; the
// results stay here until the next run.
#include <stdint.h>

#include "common/file_layout.hpp"
#include "generator/core/generator.hpp"
#include "generator/platform/memory/memory_platform.hpp"

namespace {

constexpr uint16_t MaxWords = 8;
constexpr uint32_t ConsoleCapacity = 8192;

uint8_t output[quillet::layout::MaxGeneratedFileSize];
char console[ConsoleCapacity];
uint32_t outputSize = 0;
uint32_t consoleLength = 0;
int exitCode = -1;

uint16_t LengthOf(const char* text) {
  uint16_t length = 0;
  while (text[length] != 0 && length < quillet::MaxTextLength) ++length;
  return length;
}

}  // namespace

extern "C" {

// words holds wordCount zero-terminated words one after the other, the input's
// name first.  Returns the Generator's exit code.
int QuilletGenerate(const uint8_t* text, uint32_t size, const char* words, int wordCount) {
  if (wordCount < 1 || wordCount > MaxWords) return exitCode = -1;
  quillet::TextView items[MaxWords];
  const char* word = words;
  for (int i = 0; i < wordCount; ++i) {
    items[i] = quillet::TextView(word, LengthOf(word));
    word += items[i].length + 1;
  }

  quillet::MemoryPlatform platform;  // a fresh one each run
  platform.addFile(words, text, size);
  platform.setOutputBuffer(output, sizeof output);
  platform.setConsoleBuffer(console, sizeof console);
  quillet::RunGenerator(platform, quillet::Words{items, static_cast<uint16_t>(wordCount)});

  outputSize = platform.outputSize();
  consoleLength = platform.consoleLength();
  exitCode = platform.ended() ? platform.exitCode() : -1;
  return exitCode;
}

// The generated file of the last run (empty when none was created) and its
// console messages, line ends as "\n".
const uint8_t* QuilletOutput() {
  return output;
}
uint32_t QuilletOutputSize() {
  return outputSize;
}
const char* QuilletConsole() {
  return console;
}
uint32_t QuilletConsoleLength() {
  return consoleLength;
}

}  // extern "C"
