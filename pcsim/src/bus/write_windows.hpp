// The few places the program may write to.  A generated file keeps all its state
// in its data block and on its stack and otherwise writes only screen memory, so
// a write anywhere else is a fault of the program, not something to emulate.  An
// EXE program (the extended Viewer) may write the memory it owns besides.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace quillet::pcsim {

class WriteWindows {
 public:
  // Physical addresses first to last, both included, inside the 1 MiB.
  void allow(uint32_t first, uint32_t last) {
    windows_.push_back({first, last});
    for (uint32_t page = first / PageSize; page <= last / PageSize && page < Pages; ++page) {
      const bool whole = first <= page * PageSize && last >= page * PageSize + PageSize - 1;
      if (whole)
        pages_[page] = Rule::All;
      else if (pages_[page] == Rule::None)
        pages_[page] = Rule::Some;
    }
  }

  // The memory an EXE program owns, as DOS's memory services keep it: it
  // changes while the program runs.
  void clearOwned() { owned_.clear(); }
  void allowOwned(uint32_t first, uint32_t last) { owned_.push_back({first, last}); }

  bool allows(uint32_t address) const {
    // Most writes fall in a page that the fixed windows allow whole.
    const Rule rule = pages_[(address / PageSize) % Pages];
    if (rule == Rule::All) return true;
    if (rule == Rule::Some && Inside(windows_, address)) return true;
    return Inside(owned_, address);
  }

 private:
  static constexpr uint32_t PageSize = 4096;
  static constexpr uint32_t Pages = 256;  // of the 1 MiB
  // What the fixed windows make of a page.
  enum class Rule : uint8_t { None, Some, All };
  struct Window {
    uint32_t first;
    uint32_t last;
  };

  static bool Inside(const std::vector<Window>& windows, uint32_t address) {
    for (const Window& window : windows)
      if (address >= window.first && address <= window.last) return true;
    return false;
  }

  std::vector<Window> windows_;
  std::vector<Window> owned_;
  std::array<Rule, Pages> pages_{};
};

}  // namespace quillet::pcsim
