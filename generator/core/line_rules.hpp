// What happens to a line between the reader and its record.
#pragma once
#include <stdint.h>

#include "generator/core/text.hpp"

namespace quillet {

inline constexpr uint8_t MaxUnexpandedLength = 80;

// Each tab becomes the blanks up to the next tab stop; stops lie at
// positions 8, 16, 24 ... counted from 1.  The line is cut at 255 characters.
void ExpandLineTabs(Line& line);

// The line as it is stored: tabs expanded, or else cut to 80 characters; an empty
// line becomes one blank.
void PrepareLine(Line& line, bool expandTabs);

// Bytes of the record of a prepared line: the length byte and the characters.
inline uint32_t RecordSize(const Line& line) {
  return 1u + line.length;
}

}  // namespace quillet
