// A text too large for one generated program, as several, each within the limit.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

namespace quillet::making {

// The line at the end of every part but the last: "Continued in NOTES2.COM."
std::string ContinuationLine(const std::string& nextPartName);

// The longest continuation line any part name gives, for the room it needs.
inline constexpr uint32_t MaxContinuationLineLength = 13 + 12 + 1;

// Splits the lines into runs whose generated files, with a continuation line
// added to every run but the last, keep to limit bytes.  A run ends at a blank
// line or a page boundary where one lies in its second half, else where it is
// full.  Gives one run when the lines fit as they are.
std::vector<std::vector<std::string>> SplitIntoParts(const std::vector<std::string>& lines,
                                                     uint32_t limit);

}  // namespace quillet::making
