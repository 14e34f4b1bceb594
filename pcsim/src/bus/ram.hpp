// Plain read-write memory: the PC's conventional memory.  A page gets storage
// of its own at its first write; until then it reads as zeros, so that a
// machine costs only the memory its program touches.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "bus/bus.hpp"

namespace quillet::pcsim {

class Ram : public MemoryDevice {
 public:
  // Both page-aligned, as the bus maps memory.
  Ram(uint32_t base, uint32_t size) : base_(base), pages_(size / Bus::PageSize) {}

  uint8_t read(uint32_t address) const override {
    const Page& page = pages_[(address - base_) / Bus::PageSize];
    return page ? page[(address - base_) % Bus::PageSize] : 0;
  }
  void write(uint32_t address, uint8_t value) override {
    Page& page = pages_[(address - base_) / Bus::PageSize];
    if (!page) page = std::make_unique<uint8_t[]>(Bus::PageSize);  // zeroed
    page[(address - base_) % Bus::PageSize] = value;
  }
  const uint8_t* readablePage(uint32_t address) const override {
    const Page& page = pages_[(address - base_) / Bus::PageSize];
    return page ? page.get() : Zeros.data();
  }
  uint8_t* writablePage(uint32_t address) override {
    return pages_[(address - base_) / Bus::PageSize].get();
  }
  bool changesOnlyThroughBus() const override { return true; }

 private:
  using Page = std::unique_ptr<uint8_t[]>;
  static constexpr std::array<uint8_t, Bus::PageSize> Zeros{};

  uint32_t base_;
  std::vector<Page> pages_;
};

}  // namespace quillet::pcsim
