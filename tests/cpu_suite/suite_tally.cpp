/*
 * Sorts outcomes into sixteen groups by the high digit of the opcode and renders the counts as a
 * table and a one-line summary. SuiteTally::add is the one place that changes the figures; totals
 * are summed afresh from the groups on request, so they cannot drift from the rows. Refusals are
 * kept per fault, and their sum is derived when needed.
 */
#include "suite_tally.hpp"

#include "pcsim/hex.hpp"

namespace quillet::cpu_suite {
namespace {

// 12345 as "12,345", as the docs write figures.
std::string Count(uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (size_t at = 0; at < digits.size(); ++at) {
    // A comma goes in wherever the digits still to come are a multiple of three: in 12345 that is
    // at index 2, with 3 left. The test for at > 0 keeps 123456 from starting with one.
    if (at > 0 && (digits.size() - at) % 3 == 0) grouped += ',';
    grouped += digits[at];
  }
  return grouped;
}

std::string RefusedText(const GroupFigures& figures) {
  if (figures.refused.empty()) return "0";
  std::string text;
  // The map is ordered by fault, so the kinds appear in the same order in every row, whatever came
  // first in the run.
  for (const auto& [fault, count] : figures.refused) {
    if (!text.empty()) text += "; ";
    text += Count(count) + " " + std::string(pcsim::NameOf(fault));
  }
  return text;
}

std::string Row(const std::string& label, const GroupFigures& figures) {
  return "| " + label + " | " + Count(figures.cases()) + " | " + Count(figures.passed) + " | " +
         RefusedText(figures) + " | " + Count(figures.differ) + " |\n";
}

}  // namespace

uint64_t GroupFigures::refusedTotal() const {
  uint64_t total = 0;
  for (const auto& [fault, count] : refused) total += count;
  return total;
}

uint64_t GroupFigures::cases() const {
  return passed + refusedTotal() + differ;
}

void SuiteTally::add(uint8_t opcode, const CaseOutcome& outcome) {
  // The high four bits are the index: 0xD3 gives 13. A uint8_t cannot give more than 15, so it
  // stays within the array.
  GroupFigures& group = groups_[opcode >> 4];
  switch (outcome.kind) {
    case CaseOutcome::Kind::Passed:
      ++group.passed;
      break;
    case CaseOutcome::Kind::Refused:
      // A fault's first refusal creates its entry at 0 before counting it.
      ++group.refused[outcome.fault];
      break;
    case CaseOutcome::Kind::Differs:
      ++group.differ;
      break;
  }
}

GroupFigures SuiteTally::total() const {
  GroupFigures total;
  for (const GroupFigures& group : groups_) {
    total.passed += group.passed;
    total.differ += group.differ;
    for (const auto& [fault, count] : group.refused) total.refused[fault] += count;
  }
  return total;
}

std::string SuiteTally::markdownTable() const {
  std::string table =
      "| Opcodes | Cases | Passed | Refused, by fault | Differ |\n"
      "|---|---|---|---|---|\n";
  for (unsigned high = 0; high < groups_.size(); ++high) {
    // Groups without cases get no row, but the "All" row is written even for an empty tally.
    if (groups_[high].cases() == 0) continue;
    // For high = 13 the label is "D0h-DFh".
    table +=
        Row(pcsim::HexDigits(high << 4, 2) + "h-" + pcsim::HexDigits((high << 4) | 0xF, 2) + "h",
            groups_[high]);
  }
  return table + Row("All", total());
}

std::string SuiteTally::summaryLine() const {
  const GroupFigures all = total();
  return "cpu suite: " + std::to_string(all.passed) + " passed, " +
         std::to_string(all.refusedTotal()) + " refused, " + std::to_string(all.differ) + " differ";
}

}  // namespace quillet::cpu_suite
