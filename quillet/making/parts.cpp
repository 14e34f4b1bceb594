#include "quillet/making/parts.hpp"

#include "common/file_layout.hpp"
#include "quillet/making/program_generation.hpp"

namespace quillet::making {
namespace {

uint32_t RecordSize(const std::string& line) {
  return 1 + (line.empty() ? 1 : static_cast<uint32_t>(line.size()));
}

}  // namespace

std::string ContinuationLine(const std::string& nextPartName) {
  return "Continued in " + nextPartName + ".";
}

std::vector<std::vector<std::string>> SplitIntoParts(const std::vector<std::string>& lines,
                                                     uint32_t limit) {
  if (GeneratedFileSize(lines) <= limit) return {lines};
  const uint32_t room = limit - 1 - MaxContinuationLineLength;
  std::vector<std::vector<std::string>> parts;
  size_t start = 0;
  while (start < lines.size()) {
    const std::vector<std::string> rest(lines.begin() + start, lines.end());
    if (GeneratedFileSize(rest) <= limit) {
      parts.push_back(rest);
      break;
    }
    // The most lines from start that fit with a continuation line behind them.
    size_t end = start;
    uint32_t size = layout::TemplateSize;
    while (end < lines.size() && size + RecordSize(lines[end]) <= room)
      size += RecordSize(lines[end++]);
    // Rather a blank line, else a page boundary, in the run's second half.
    const size_t half = start + (end - start) / 2;
    size_t cut = end;
    while (cut > half && !lines[cut - 1].empty()) --cut;
    if (cut == half) {
      cut = end;
      while (cut > half && (cut - start) % layout::PageHeight != 0) --cut;
      if (cut == half) cut = end;
    }
    end = cut;
    parts.emplace_back(lines.begin() + start, lines.begin() + end);
    start = end;
  }
  return parts;
}

}  // namespace quillet::making
