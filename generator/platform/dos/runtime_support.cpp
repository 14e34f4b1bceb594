// What the compiler's code may call that no library provides in this build;
// memcpy and its kin are in memory_functions.asm.
#include <stdint.h>

#include "common/pc_services.hpp"

extern "C" {

// Called through a pure virtual function slot, which the Generator never does.
[[noreturn]] void __cxa_pure_virtual() {
  asm volatile(
      "movw %[terminate], %%ax\n\tint %[dos]"
      :
      : [terminate] "i"(quillet::pc::DosTerminate << 8 | 0xFF), [dos] "i"(quillet::pc::DosInt)
      : "ax");
  __builtin_unreachable();
}

}  // extern "C"
