/*
 * Keeps DOS memory as a map from each block's first segment to its size in paragraphs and answers
 * the allocate, free and resize calls in the caller's registers. Free space is not stored:
 * roomFrom derives it from the gaps between blocks. A call that changes the map ends in succeed,
 * which clears carry and reports all blocks to the write windows.
 */
#include "dos/memory_blocks.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quillet::pcsim {

MemoryBlocks::MemoryBlocks(uint16_t programSegment, uint16_t memoryEnd) : memoryEnd_(memoryEnd) {
  blocks_[programSegment] = memoryEnd > programSegment ? memoryEnd - programSegment : 0;
}

void MemoryBlocks::tellOwnedTo(WriteWindows& owned) {
  owned_ = &owned;
  tellOwned();
}

// The early exit needs the blocks in ascending order. With blocks at 1000h, 100h long, and at
// 1800h, the room from 1100h is 700h; from 1080h, inside a block, it is 0.
uint32_t MemoryBlocks::roomFrom(uint32_t segment, uint32_t ignoring) const {
  uint32_t end = memoryEnd_;
  for (const auto& [start, size] : blocks_) {
    if (start == ignoring) continue;
    if (start >= segment) {
      end = std::min(end, start);
      break;
    }
    if (start + size > segment) return 0;
  }
  return end > segment ? end - segment : 0;
}

void MemoryBlocks::fail(CpuRegisters& registers, uint16_t error) const {
  registers.ax = error;
  registers.setCarry(true);
}

void MemoryBlocks::succeed(CpuRegisters& registers) {
  registers.setCarry(false);
  tellOwned();
}

void MemoryBlocks::allocate(CpuRegisters& registers) {
  uint32_t largest = 0;
  // First fit: the lowest free stretch that is large enough.
  uint32_t segment = 0;
  std::vector<uint32_t> starts;
  for (const auto& [start, size] : blocks_) starts.push_back(start + size);
  for (uint32_t start : starts) {
    const uint32_t room = roomFrom(start, UINT32_MAX);
    largest = std::max(largest, room);
    if (room >= registers.bx && segment == 0) segment = start;
  }
  if (segment == 0) {
    fail(registers, NotEnoughMemory);
    registers.bx = static_cast<uint16_t>(std::min<uint32_t>(largest, 0xFFFF));
    return;
  }
  blocks_[segment] = registers.bx;
  registers.ax = static_cast<uint16_t>(segment);
  succeed(registers);
}

void MemoryBlocks::free(CpuRegisters& registers) {
  if (blocks_.erase(registers.es) == 0) return fail(registers, InvalidBlock);
  succeed(registers);
}

void MemoryBlocks::resize(CpuRegisters& registers) {
  auto block = blocks_.find(registers.es);
  if (block == blocks_.end()) return fail(registers, InvalidBlock);
  // The block itself is ignored, so room includes its present paragraphs and bx is compared as a
  // new total size.
  const uint32_t room = roomFrom(block->first, block->first);
  if (registers.bx > room) {
    fail(registers, NotEnoughMemory);
    registers.bx = static_cast<uint16_t>(std::min<uint32_t>(room, 0xFFFF));
    return;
  }
  block->second = registers.bx;
  succeed(registers);
}

uint32_t MemoryBlocks::paragraphsOwned() const {
  uint32_t total = 0;
  for (const auto& [start, size] : blocks_) total += size;
  return total;
}

// The windows are rebuilt from nothing each time. 10h paragraphs at 1000h become bytes 10000h to
// 100FFh; an empty block would end before its start.
void MemoryBlocks::tellOwned() {
  if (!owned_) return;
  owned_->clearOwned();
  for (const auto& [start, size] : blocks_)
    if (size > 0) owned_->allowOwned(start * 16, (start + size) * 16 - 1);
}

}  // namespace quillet::pcsim
