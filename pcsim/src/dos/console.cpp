#include "dos/console.hpp"

namespace quillet::pcsim {

void Console::write(std::span<const uint8_t> bytes) {
  constexpr uint8_t Tab = 0x09;
  constexpr int TabStop = 8;
  for (uint8_t byte : bytes) {
    if (byte != Tab) {
      video_.teletype(byte);
      continue;
    }
    // At least one blank; a blank in column 79 wraps to column 0, a tab stop.
    do {
      video_.teletype(' ');
    } while (video_.cursor().column % TabStop != 0);
  }
}

}  // namespace quillet::pcsim
