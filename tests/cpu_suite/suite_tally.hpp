// The suite's figures: cases passed, refused (by fault kind) and differing, in
// groups of sixteen opcodes (00h-0Fh, 10h-1Fh, ...), as a markdown table.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "case_outcome.hpp"

namespace quillet::cpu_suite {

struct GroupFigures {
  uint64_t passed = 0;
  std::map<pcsim::Fault, uint64_t> refused;
  uint64_t differ = 0;
  uint64_t cases() const;
  uint64_t refusedTotal() const;
};

class SuiteTally {
 public:
  void add(uint8_t opcode, const CaseOutcome& outcome);
  GroupFigures total() const;
  std::string markdownTable() const;
  // "cpu suite: N passed, N refused, N differ"
  std::string summaryLine() const;

 private:
  std::array<GroupFigures, 16> groups_;
};

}  // namespace quillet::cpu_suite
