// The instructions the 8086 check has passed, by physical address, with what it
// decoded of them and the correction they take, which follows from the same
// bytes and so need not be worked out again each time the instruction runs.  An instruction is
// checked the first time it runs at an address and again only after a write to its bytes: the bus
// tells of every write to a page that holds vetted code, and the instructions that may hold the
// written byte are forgotten.  Code in memory that changes behind the bus (screen memory, which the
// BIOS writes) is never remembered, and is checked each time it runs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "bus/bus.hpp"
#include "cpu/corrections_8086.hpp"
#include "cpu/instruction_check.hpp"

namespace quillet::pcsim {

// What the check found of an instruction it passed.
struct VettedInstruction {
  DecodedInstruction instruction;
  Correction correction = Correction::None;
};

class VettedCode : public CodeWatch {
 public:
  // The longest run of bytes the check reads of one instruction.
  static constexpr uint32_t LongestInstruction = 16;

  explicit VettedCode(Bus& bus) : bus_(bus) {}

  // The instruction at `address` when it passed the check and none of its bytes
  // has been written since; nothing otherwise.
  const VettedInstruction* find(uint32_t address) const {
    const Page* page = pages_[address / Bus::PageSize].get();
    if (!page || !page->passes(address % Bus::PageSize)) return nullptr;
    return &page->found[address % Bus::PageSize];
  }
  // Whether find would give an instruction: the one question the processor asks
  // in front of each instruction, answered from a bit a byte of code.
  bool passed(uint32_t address) const {
    const Page* page = pages_[address / Bus::PageSize].get();
    return page && page->passes(address % Bus::PageSize);
  }

  // Remembers an instruction that passed the check at `address`; its bytes are
  // found.instruction.length() from there, inside the 1 MiB.  Where the bus
  // cannot watch them, nothing is remembered.
  void remember(uint32_t address, const VettedInstruction& found);

  // A write to the byte at `address`: every instruction that may hold it, those
  // starting up to LongestInstruction - 1 bytes before it, is forgotten.
  void written(uint32_t address) override;

 private:
  struct Page {
    std::array<uint64_t, Bus::PageSize / 64> passed{};  // a bit an address
    std::array<VettedInstruction, Bus::PageSize> found{};
    bool passes(uint32_t at) const { return (passed[at / 64] >> (at % 64)) & 1; }
  };

  Page& pageOf(uint32_t address);

  Bus& bus_;
  std::array<std::unique_ptr<Page>, Bus::AddressSpace / Bus::PageSize> pages_{};
};

}  // namespace quillet::pcsim
