// The adapter's text-mode screen memory: character and attribute byte per cell,
// display page 0 from offset 0.  The processor reaches it through the bus; the
// BIOS reaches it through the cell operations below.
#pragma once

#include <cstdint>
#include <vector>

#include "bus/bus.hpp"
#include "pcsim/machine_types.hpp"

namespace quillet::pcsim {

class ScreenMemory : public MemoryDevice {
 public:
  // Blanks in attribute 07h, the screen DOS leaves behind after a clear.
  ScreenMemory(uint32_t base, uint32_t size);

  uint32_t base() const { return base_; }
  uint32_t size() const { return static_cast<uint32_t>(bytes_.size()); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  // The first bytes replaced by these.
  void fillFrom(const std::vector<uint8_t>& start);

  uint8_t read(uint32_t address) const override { return bytes_[(address - base_) % size()]; }
  void write(uint32_t address, uint8_t value) override {
    bytes_[(address - base_) % size()] = value;
  }
  // The BIOS's cell operations change the bytes too, behind the bus.
  const uint8_t* readablePage(uint32_t address) const override {
    return &bytes_[(address - base_) % size()];
  }
  uint8_t* writablePage(uint32_t address) override { return &bytes_[(address - base_) % size()]; }

  // Cells of page 0.  A position past the buffer wraps around it, as the
  // adapter's address counter does.
  Cell cell(int row, int column) const;
  void setCell(int row, int column, Cell cell);
  void setCharacter(int row, int column, uint8_t character);
  // `count` cells of a row from (row, column) on: taken from another row, or all
  // one cell.  The work of a scroll, a run at a time instead of a cell.
  void copyCells(int toRow, int fromRow, int column, int count);
  void fillCells(int row, int column, int count, Cell cell);
  Page page() const;

 private:
  uint32_t offsetOf(int row, int column) const;

  uint32_t base_;
  std::vector<uint8_t> bytes_;
};

}  // namespace quillet::pcsim
