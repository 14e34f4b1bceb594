// The few places the program may write to.  A generated file keeps all its state
// in its data block and on its stack and otherwise writes only screen memory, so
// a write anywhere else is a fault of the program, not something to emulate.  An
// EXE program (the extended Viewer) may write the memory it owns besides.
#pragma once

#include <cstdint>
#include <vector>

namespace quillet::pcsim {

class WriteWindows {
 public:
  // Physical addresses first to last, both included.
  void allow(uint32_t first, uint32_t last) { windows_.push_back({first, last}); }

  // The memory an EXE program owns, as DOS's memory services keep it: it
  // changes while the program runs.
  void clearOwned() { owned_.clear(); }
  void allowOwned(uint32_t first, uint32_t last) { owned_.push_back({first, last}); }

  bool allows(uint32_t address) const {
    for (const Window& window : windows_)
      if (address >= window.first && address <= window.last) return true;
    for (const Window& window : owned_)
      if (address >= window.first && address <= window.last) return true;
    return false;
  }

 private:
  struct Window {
    uint32_t first;
    uint32_t last;
  };
  std::vector<Window> windows_;
  std::vector<Window> owned_;
};

}  // namespace quillet::pcsim
