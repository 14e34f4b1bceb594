// DOS memory allocation, INT 21h functions 48h (allocate), 49h (free) and 4Ah
// (resize), over the conventional memory from the program's PSP to the end
// DOS gives programs.  A program starts owning all of it, as DOS gives a
// program all its largest free block; blocks are kept in order of address,
// without DOS's memory control blocks in between.  Errors carry DOS's numbers:
// 7 memory control blocks destroyed is never given, 8 not enough memory (BX =
// the largest size that could be had), 9 not a block's segment.
#pragma once

#include <cstdint>
#include <map>

#include "bus/write_windows.hpp"
#include "pcsim/machine_types.hpp"

namespace quillet::pcsim {

class MemoryBlocks {
 public:
  static constexpr uint16_t NotEnoughMemory = 8;
  static constexpr uint16_t InvalidBlock = 9;

  MemoryBlocks(uint16_t programSegment, uint16_t memoryEnd);

  // From now on `owned` is told the memory the program owns after every change,
  // so that the program may write there (an EXE program, which keeps its data
  // outside the first segment).
  void tellOwnedTo(WriteWindows& owned);

  void allocate(CpuRegisters& registers);  // 48h: BX paragraphs; AX = segment
  void free(CpuRegisters& registers);      // 49h: ES = segment
  void resize(CpuRegisters& registers);    // 4Ah: ES = segment, BX paragraphs

  uint32_t paragraphsOwned() const;

 private:
  // The free paragraphs from `segment` on, up to the next block or the end.
  uint32_t roomFrom(uint32_t segment, uint32_t ignoring) const;
  void fail(CpuRegisters& registers, uint16_t error) const;
  void succeed(CpuRegisters& registers);
  void tellOwned();

  uint16_t memoryEnd_;
  WriteWindows* owned_ = nullptr;
  std::map<uint32_t, uint32_t> blocks_;  // segment to paragraphs
};

}  // namespace quillet::pcsim
