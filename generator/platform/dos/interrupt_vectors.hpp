// The interrupt vectors the Generator takes over while it runs, and their
// handlers (interrupt_handlers.asm).
#pragma once
#if !defined(QUILLET_DOS)
#error "This header belongs to the DOS build of the Generator."
#endif
#include <stdint.h>

extern "C" {
// Set by the Ctrl-Break handler; cleared by the console write that acts upon it.
extern volatile uint8_t quillet_break_flag;
// Set by the critical-error handler together with the code DOS gave it.
extern volatile uint8_t quillet_critical_pending;
extern volatile uint8_t quillet_critical_code;

void quillet_divide_error_handler();
void quillet_break_handler();
void quillet_control_c_handler();
void quillet_critical_error_handler();
}

namespace quillet::dos {

class InterruptVectors {
 public:
  // Installs handler for vector (DosSetVector), keeping the old vector (DosGetVector).
  void takeOver(uint8_t vector, void (*handler)());
  // Puts every vector taken over back, the last one first.
  void restoreAll();

 private:
  struct Saved {
    uint8_t vector;
    uint16_t offset;
    uint16_t segment;
  };
  static constexpr uint8_t Capacity = 4;

  Saved saved_[Capacity] = {};
  uint8_t count_ = 0;
};

}  // namespace quillet::dos
