/*
 * Turns counts into report text: digit groups, nouns by number, whole percentages.
 */
#include "quillet/cli/report_format.hpp"

namespace quillet::cli {

std::string GroupedNumber(uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // For 23455, size 5, the remainder is 0 at i = 2; i > 0 keeps 123 from becoming ",123".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string Counted(uint64_t count, const std::string& singular, const std::string& plural) {
  return GroupedNumber(count) + " " + (count == 1 ? singular : plural);
}

uint32_t PercentOf(uint64_t part, uint64_t whole) {
  return whole == 0 ? 0 : static_cast<uint32_t>(part * 100 / whole);
}

}  // namespace quillet::cli
