#include "video/screen_memory.hpp"

#include <algorithm>

namespace quillet::pcsim {

ScreenMemory::ScreenMemory(uint32_t base, uint32_t size) : base_(base), bytes_(size) {
  for (uint32_t i = 0; i < size; i += 2) {
    bytes_[i] = 0x20;
    bytes_[i + 1] = 0x07;
  }
}

void ScreenMemory::fillFrom(const std::vector<uint8_t>& start) {
  std::copy_n(start.begin(), std::min<size_t>(start.size(), bytes_.size()), bytes_.begin());
}

uint32_t ScreenMemory::offsetOf(int row, int column) const {
  return static_cast<uint32_t>((row * ScreenColumns + column) * 2) % size();
}

Cell ScreenMemory::cell(int row, int column) const {
  const uint32_t at = offsetOf(row, column);
  return {bytes_[at], bytes_[at + 1]};
}

void ScreenMemory::setCell(int row, int column, Cell cell) {
  const uint32_t at = offsetOf(row, column);
  bytes_[at] = cell.character;
  bytes_[at + 1] = cell.attribute;
}

void ScreenMemory::setCharacter(int row, int column, uint8_t character) {
  bytes_[offsetOf(row, column)] = character;
}

Page ScreenMemory::page() const {
  Page page;
  std::copy_n(bytes_.begin(), page.bytes.size(), page.bytes.begin());
  return page;
}

}  // namespace quillet::pcsim
