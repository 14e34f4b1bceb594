// The Generator's core on the in-memory platform, given any text and one to four
// command-line words. A run ends with an argument error, a refusal or a run-time
// error (and no claim of success), or with exit code 0: the usage text, or a file
// that is the template, its two fields filled in, then well-formed line records,
// as many as LineCount says, within the size a generated file may have.
//
// Input: one byte with the number of words (taken modulo 4, plus 1); each word
// as a length byte and its bytes, an empty first word standing for the text's
// name; the rest is the text.
#include <stddef.h>
#include <stdint.h>

#include <cstdlib>
#include <cstring>

#include "common/file_layout.hpp"
#include "generator/core/generator.hpp"
#include "generator/core/viewer_template.hpp"
#include "generator/platform/memory/memory_platform.hpp"

namespace {

constexpr char TextName[] = "t.txt";

void Check(bool condition) {
  if (!condition) std::abort();
}

uint16_t Word16(const uint8_t* bytes, uint32_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

void CheckGeneratedFile(const uint8_t* bytes, uint32_t size) {
  using namespace quillet::layout;
  Check(size >= TemplateSize && size <= MaxGeneratedFileSize);
  for (uint32_t i = 0; i < TemplateSize; ++i) {
    const bool field = (i >= LineCountOffset && i < LineCountOffset + 2) || i == ColorByteOffset;
    Check(field || bytes[i] == quillet::ViewerTemplate[i]);
  }
  uint32_t records = 0;
  uint32_t at = FirstRecordOffset;
  while (at < size) {
    const uint8_t length = bytes[at];
    Check(length >= 1 && at + 1 + length <= size);
    at += 1 + length;
    ++records;
  }
  Check(records == Word16(bytes, LineCountOffset));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static uint8_t output[quillet::layout::MaxGeneratedFileSize];
  static char console[8192];
  static char standardOutput[256];
  static uint8_t wordBytes[4][256];

  size_t at = 0;
  const auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  quillet::TextView words[4];
  const int count = next() % 4 + 1;
  for (int w = 0; w < count; ++w) {
    const uint8_t length = next();
    uint8_t n = 0;
    while (n < length && at < size) wordBytes[w][n++] = data[at++];
    words[w] = quillet::TextView(reinterpret_cast<const char*>(wordBytes[w]), n);
  }
  if (words[0].length == 0) words[0] = quillet::TextView(TextName);

  quillet::MemoryPlatform platform;
  Check(platform.addFile(TextName, data + at, static_cast<uint32_t>(size - at)));
  platform.setOutputBuffer(output, sizeof output);
  platform.setConsoleBuffer(console, sizeof console);
  platform.setStandardOutputBuffer(standardOutput, sizeof standardOutput);
  quillet::RunGenerator(platform, quillet::Words{words, static_cast<uint16_t>(count)});

  Check(platform.ended());
  if (platform.exitCode() == 0 && platform.outputName()[0] != '\0') {
    CheckGeneratedFile(output, platform.outputSize());
  }
  // A run that wrote the run-time error report ends with its error number.
  if (platform.standardOutputLength() != 0) Check(platform.exitCode() != 0);
  return 0;
}
