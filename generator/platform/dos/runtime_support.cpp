// What the compiler's code may call that no library provides in this build;
// memcpy and its kin are in memory_functions.asm.
#include <stdint.h>

extern "C" {

// Called through a pure virtual function slot, which the Generator never does.
[[noreturn]] void __cxa_pure_virtual() {
  asm volatile("movw $0x4CFF, %%ax\n\tint $0x21" : : : "ax");
  __builtin_unreachable();
}

}  // extern "C"
