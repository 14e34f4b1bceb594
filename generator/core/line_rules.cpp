#include "generator/core/line_rules.hpp"

namespace quillet {
namespace {
constexpr uint8_t Tab = 0x09;
constexpr uint8_t Blank = 0x20;
constexpr uint8_t TabStop = 8;
}  // namespace

void ExpandLineTabs(Line& line) {
  // One pass from the left gives what replacing the first tab again and again
  // would: a tab only moves the characters behind it, and the cut at 255 only
  // drops characters, tabs among them, that a later step would have reached.
  uint8_t original[MaxTextLength];
  const uint8_t length = line.length;
  for (uint8_t i = 0; i < length; ++i) original[i] = line.chars[i];

  line.length = 0;
  for (uint8_t i = 0; i < length && line.length < MaxTextLength; ++i) {
    if (original[i] != Tab) {
      line.chars[line.length++] = original[i];
      continue;
    }
    // The tab stands at position p = length so far + 1; 8 - p mod 8 blanks replace it.
    const uint8_t position = line.length + 1;
    uint8_t blanks = TabStop - position % TabStop;
    while (blanks-- > 0 && line.length < MaxTextLength) line.chars[line.length++] = Blank;
  }
}

void PrepareLine(Line& line, bool expandTabs) {
  if (expandTabs) {
    ExpandLineTabs(line);
  } else if (line.length > MaxUnexpandedLength) {
    line.length = MaxUnexpandedLength;
  }
  if (line.length == 0) {
    line.chars[0] = Blank;
    line.length = 1;
  }
}

}  // namespace quillet
