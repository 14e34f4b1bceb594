// Plain read-write memory: the PC's conventional memory.
#pragma once

#include <cstdint>
#include <vector>

#include "bus/bus.hpp"

namespace quillet::pcsim {

class Ram : public MemoryDevice {
 public:
  Ram(uint32_t base, uint32_t size) : base_(base), bytes_(size, 0) {}

  uint8_t read(uint32_t address) const override { return bytes_[address - base_]; }
  void write(uint32_t address, uint8_t value) override { bytes_[address - base_] = value; }
  uint8_t* plainPage(uint32_t address) override { return &bytes_[address - base_]; }
  bool changesOnlyThroughBus() const override { return true; }

 private:
  uint32_t base_;
  std::vector<uint8_t> bytes_;
};

}  // namespace quillet::pcsim
