#include "generator/platform/dos/command_tail.hpp"

namespace quillet::dos {

void CutCommandTail(const uint8_t* tail, uint8_t length, CommandTail& result) {
  if (length > MaxTailLength) length = MaxTailLength;
  result.count = 0;
  uint16_t i = 0;
  while (i < length) {
    while (i < length && tail[i] <= ' ') ++i;
    const uint16_t start = i;
    while (i < length && tail[i] > ' ') {
      result.chars[i] = static_cast<char>(tail[i]);
      ++i;
    }
    if (i > start) {
      result.words[result.count++] =
          TextView(result.chars + start, static_cast<uint16_t>(i - start));
    }
  }
}

}  // namespace quillet::dos
