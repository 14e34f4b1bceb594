// The few places the program may write to.  A generated file keeps all its state
// in its data block and on its stack and otherwise writes only screen memory, so
// a write anywhere else is a fault of the program, not something to emulate.
#pragma once

#include <cstdint>
#include <vector>

namespace quillet::pcsim {

class WriteWindows {
 public:
  // Physical addresses first to last, both included.
  void allow(uint32_t first, uint32_t last) { windows_.push_back({first, last}); }

  bool allows(uint32_t address) const {
    for (const Window& window : windows_)
      if (address >= window.first && address <= window.last) return true;
    return false;
  }

 private:
  struct Window {
    uint32_t first;
    uint32_t last;
  };
  std::vector<Window> windows_;
};

}  // namespace quillet::pcsim
