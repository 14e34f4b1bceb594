/*
 * Keeps the text screen as one flat byte buffer, two bytes to a cell. The cell operations turn row
 * and column into an offset through offsetOf(), which wraps at the end of the buffer, while runs
 * that fit without wrapping are copied as blocks. The size must be even and not zero for the cell
 * operations, since offsets are taken modulo it and the attribute is read at the next byte.
 */
#include "video/screen_memory.hpp"

#include <algorithm>

namespace quillet::pcsim {

ScreenMemory::ScreenMemory(uint32_t base, uint32_t size) : base_(base), bytes_(size) {
  // Blank cells, a space in grey on black, the first one copied over the
  // rest in doubling blocks: a machine is built for each short program run.
  if (size < 2) return;
  bytes_[0] = 0x20;
  bytes_[1] = 0x07;
  for (uint32_t filled = 2; filled < size; filled *= 2)
    std::copy_n(bytes_.begin(), std::min(filled, size - filled), bytes_.begin() + filled);
}

void ScreenMemory::fillFrom(const std::vector<uint8_t>& start) {
  // A shorter start leaves the remaining cells as they were, and a longer one is cut to the
  // buffer.
  std::copy_n(start.begin(), std::min<size_t>(start.size(), bytes_.size()), bytes_.begin());
}

uint32_t ScreenMemory::offsetOf(int row, int column) const {
  // With 1000h bytes, row 25 column 48 is cell 2048, byte 4096, which wraps to offset 0.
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

void ScreenMemory::copyCells(int toRow, int fromRow, int column, int count) {
  const uint32_t to = offsetOf(toRow, column);
  const uint32_t from = offsetOf(fromRow, column);
  const uint32_t bytes = 2 * static_cast<uint32_t>(count);
  // Both runs must end within the buffer for a block copy; otherwise the loop below wraps each
  // cell by itself.
  if (to + bytes <= size() && from + bytes <= size()) {
    std::copy_n(bytes_.begin() + from, bytes, bytes_.begin() + to);
    return;
  }
  for (int i = 0; i < count; ++i) setCell(toRow, column + i, cell(fromRow, column + i));
}

void ScreenMemory::fillCells(int row, int column, int count, Cell cell) {
  const uint32_t at = offsetOf(row, column);
  const uint32_t bytes = 2 * static_cast<uint32_t>(count);
  // The count is tested because the first cell is written before the doubling loop looks at the
  // length.
  if (count > 0 && at + bytes <= size()) {
    // One cell, then the run doubled from itself.
    uint8_t* run = bytes_.data() + at;
    run[0] = cell.character;
    run[1] = cell.attribute;
    // For 80 cells, 160 bytes, the filled part grows 2, 4, 8 up to 128, and the last copy is cut
    // to 32.
    for (uint32_t filled = 2; filled < bytes; filled *= 2)
      std::copy_n(run, std::min(filled, bytes - filled), run + filled);
    return;
  }
  for (int i = 0; i < count; ++i) setCell(row, column + i, cell);
}

Page ScreenMemory::page() const {
  Page page;
  // The buffer must hold at least a whole page, as nothing wraps here.
  std::copy_n(bytes_.begin(), page.bytes.size(), page.bytes.begin());
  return page;
}

}  // namespace quillet::pcsim
