/*
 * Swaps interrupt handlers through DOS and keeps the old vectors on a small stack. takeOver reads
 * the present vector, pushes it and then installs the handler; restoreAll pops until the stack is
 * empty, so a vector taken over twice ends with its first value.
 */
#include "generator/platform/dos/interrupt_vectors.hpp"

#include "generator/platform/dos/dos_calls.hpp"

namespace quillet::dos {
namespace {

void SetVector(uint8_t vector, uint16_t segment, uint16_t offset) {
  // DosSetVector takes the handler in DS:DX; DS is changed for the call alone.
  const uint16_t ax = HighLow(DosSetVector, vector);
  asm volatile(
      "pushw %%ds\n\t"
      "movw %w1, %%ds\n\t"
      "int %[dos]\n\t"
      "popw %%ds"
      :
      : "a"(ax), "r"(segment), "d"(offset), [dos] "i"(DosInt)
      : "memory");
}

}  // namespace

// With four vectors saved the call returns before touching DOS, so no handler is installed that
// restoreAll could not remove.
void InterruptVectors::takeOver(uint8_t vector, void (*handler)()) {
  if (count_ == Capacity) return;
  uint16_t offset, segment;
  // DosGetVector gives the vector in ES:BX.
  asm volatile(
      "pushw %%es\n\t"
      "int %[dos]\n\t"
      "movw %%es, %w1\n\t"
      "popw %%es"
      : "=b"(offset), "=r"(segment)
      : "a"(HighLow(DosGetVector, vector)), [dos] "i"(DosInt)
      : "memory");
  saved_[count_++] = Saved{vector, offset, segment};
  SetVector(vector, OwnSegment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(handler)));
}

void InterruptVectors::restoreAll() {
  while (count_ > 0) {
    const Saved& saved = saved_[--count_];
    SetVector(saved.vector, saved.segment, saved.offset);
  }
}

}  // namespace quillet::dos
