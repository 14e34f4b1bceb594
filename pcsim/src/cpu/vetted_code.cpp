/*
 * Keeps each instruction that passed under the physical address of its first byte, in pages
 * allocated on first use, and clears its bit when a byte it may hold is written.
 */
#include "cpu/vetted_code.hpp"

namespace quillet::pcsim {

VettedCode::Page& VettedCode::pageOf(uint32_t address) {
  std::unique_ptr<Page>& page = pages_[address / Bus::PageSize];
  if (!page) page = std::make_unique<Page>();
  return *page;
}

void VettedCode::remember(uint32_t address, const VettedInstruction& found) {
  const uint32_t last = address + static_cast<uint32_t>(found.instruction.length()) - 1;
  // An instruction reaching past the top of memory is not kept.
  if (last >= Bus::AddressSpace) return;
  // Both pages the bytes lie in, so that a write to either is heard.
  if (!bus_.watchPage(address, *this) || !bus_.watchPage(last, *this)) return;
  Page& page = pageOf(address);
  const uint32_t at = address % Bus::PageSize;
  page.found[at] = found;
  page.passed[at / 64] |= uint64_t{1} << (at % 64);
}

void VettedCode::written(uint32_t address) {
  // A write at 12h forgets starts from 3h on; below address 15 the range begins at 0 instead of
  // wrapping.
  const uint32_t first = address >= LongestInstruction - 1 ? address - (LongestInstruction - 1) : 0;
  for (uint32_t at = first; at <= address; ++at) {
    if (Page* page = pages_[at / Bus::PageSize].get()) {
      const uint32_t in = at % Bus::PageSize;
      page->passed[in / 64] &= ~(uint64_t{1} << (in % 64));
    }
  }
}

}  // namespace quillet::pcsim
