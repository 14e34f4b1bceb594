/*
 * Answers INT 16h from the queue of stored keys: 00h takes the front key, and 00h on an empty
 * queue or an unlisted function ends in a fault.
 */
#include "bios/keyboard_bios.hpp"

#include "pcsim/hex.hpp"

namespace quillet::pcsim {

void KeyboardBios::handle(CpuRegisters& registers) {
  switch (registers.ah()) {
    case 0x00:
      // A wait for a key that never comes would hang the program.
      if (buffer_.empty()) break;
      registers.ax = buffer_.front();
      buffer_.pop_front();
      return;
    case 0x01:
      if (buffer_.empty()) {
        // ZF set means no key, and AX is left alone.
        registers.flags |= ZeroFlag;
      } else {
        registers.flags &= ~ZeroFlag;
        registers.ax = buffer_.front();
      }
      return;
    default:
      break;
  }
  state_.fail(Fault::UnsupportedFunction,
              "INT 16h function " + HexNumber(registers.ah(), 2) +
                  (registers.ah() == 0x00 ? " with no key in the buffer" : ""));
}

}  // namespace quillet::pcsim
