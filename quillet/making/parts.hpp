// A text too large for one generated program, as several, each within the limit.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <span>
#include <string>
#include <vector>

namespace quillet::making {

// The line at the end of every part but the last: "Continued in NOTES2.COM."
std::string ContinuationLine(const std::string& nextPartName);

// The longest continuation line any part name gives, for the room it needs.
inline constexpr uint32_t MaxContinuationLineLength = 13 + 12 + 1;

// The lines of one part: from begin up to, not including, end.
struct PartRange {
  size_t begin = 0;
  size_t end = 0;
  bool operator==(const PartRange&) const = default;
};

// Splits the lines into runs whose generated files, with a continuation line
// added to every run but the last, keep to limit bytes.  A run ends at a blank
// line or a page boundary where one lies in its second half, else where it is
// full.  Gives one run when the lines fit as they are.  Time linear in the lines.
std::vector<PartRange> SplitIntoParts(std::span<const std::string> lines, uint32_t limit);
// The same for lines known by their lengths only, before they are kept.
std::vector<PartRange> SplitIntoParts(std::span<const uint32_t> lineLengths, uint32_t limit);

}  // namespace quillet::making
