#include "quillet/making/parts.hpp"

#include "common/file_layout.hpp"
#include "quillet/making/program_generation.hpp"

namespace quillet::making {
namespace {

size_t LengthOf(std::string_view line) {
  return line.size();
}
size_t LengthOf(uint32_t length) {
  return length;
}

template <typename Line>
uint64_t RecordSize(const Line& line) {
  const size_t length = LengthOf(line);
  return 1 + (length == 0 ? 1 : length);
}

// Lines is anything with size() and operator[] giving a line or its length:
// the one algorithm for lines as strings, packed ones and their lengths.
template <typename Lines>
std::vector<PartRange> SplitLines(const Lines& lines, uint32_t limit) {
  // The records of the lines from start on, kept as the parts are cut off, so
  // that whether the rest fits is known without going over it again.
  uint64_t rest = 0;
  for (size_t i = 0; i < lines.size(); ++i) rest += RecordSize(lines[i]);
  if (layout::TemplateSize + rest <= limit) return {{0, lines.size()}};
  const uint32_t room = limit - 1 - MaxContinuationLineLength;
  std::vector<PartRange> parts;
  size_t start = 0;
  while (start < lines.size()) {
    if (layout::TemplateSize + rest <= limit) {
      parts.push_back({start, lines.size()});
      break;
    }
    // The most lines from start that fit with a continuation line behind them.
    size_t end = start;
    uint64_t size = layout::TemplateSize;
    while (end < lines.size() && size + RecordSize(lines[end]) <= room)
      size += RecordSize(lines[end++]);
    // Rather a blank line, else a page boundary, in the run's second half.
    const size_t half = start + (end - start) / 2;
    size_t cut = end;
    while (cut > half && LengthOf(lines[cut - 1]) != 0) --cut;
    if (cut == half) {
      cut = end;
      while (cut > half && (cut - start) % layout::PageHeight != 0) --cut;
      if (cut == half) cut = end;
    }
    if (cut == start) cut = start + 1;  // never an empty part
    for (size_t i = start; i < cut; ++i) rest -= RecordSize(lines[i]);
    parts.push_back({start, cut});
    start = cut;
  }
  return parts;
}

}  // namespace

std::string ContinuationLine(const std::string& nextPartName) {
  return "Continued in " + nextPartName + ".";
}

std::vector<PartRange> SplitIntoParts(std::span<const std::string> lines, uint32_t limit) {
  return SplitLines(lines, limit);
}

std::vector<PartRange> SplitIntoParts(std::span<const uint32_t> lineLengths, uint32_t limit) {
  return SplitLines(lineLengths, limit);
}

}  // namespace quillet::making
