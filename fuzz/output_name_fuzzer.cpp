// The output name the Generator derives from any input name: the name part, at
// most 8 characters of it, in capitals, then ".com"; never a separator, never a
// second dot; and when IsDosFileName takes it, no character DOS refuses.
#include <stddef.h>
#include <stdint.h>

#include <cstdlib>
#include <cstring>

#include "generator/core/output_name.hpp"
#include "generator/platform/memory/memory_platform.hpp"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > quillet::MaxTextLength) return 0;
  static quillet::MemoryPlatform platform;
  quillet::OutputName name;
  quillet::MakeOutputName(
      platform, quillet::TextView(reinterpret_cast<const char*>(data), static_cast<uint16_t>(size)),
      name);

  Check(name.length >= 4 && name.length <= 12);
  const uint16_t stem = name.length - 4;
  Check(std::memcmp(name.chars + stem, ".com", 4) == 0);
  for (uint16_t i = 0; i < stem; ++i) {
    const char c = name.chars[i];
    Check(c != '/' && c != '.' && !(c >= 'a' && c <= 'z'));
  }
  if (quillet::IsDosFileName(name)) {
    Check(stem >= 1);
    for (uint16_t i = 0; i < stem; ++i) {
      const uint8_t c = static_cast<uint8_t>(name.chars[i]);
      Check(c > 0x20 && std::strchr("\"*+,/:;<=>?[\\]|", c) == nullptr);
    }
  }
  return 0;
}
