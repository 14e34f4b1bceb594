#include "quillet/text_preparation/line_layout.hpp"

namespace quillet::text_preparation {
namespace {

size_t SkipBlanks(const std::string& codes, size_t from) {
  while (from < codes.size() && codes[from] == ' ') ++from;
  return from;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Where the text of the line's first row begins: after the leading blanks, and
// after a list marker and its blanks.  Wrapping never breaks in front of it.
size_t TextStart(const std::string& codes) {
  const size_t lead = SkipBlanks(codes, 0);
  size_t marker = lead;
  if (marker < codes.size() && (codes[marker] == '-' || codes[marker] == '*')) {
    ++marker;
  } else {
    while (marker < codes.size() && marker - lead < 3 && IsDigit(codes[marker])) ++marker;
    if (marker == lead || marker >= codes.size() || codes[marker] != '.') return lead;
    ++marker;
  }
  if (marker >= codes.size() || codes[marker] != ' ') return lead;
  return SkipBlanks(codes, marker);
}

}  // namespace

uint32_t LayoutLine::sourceColumn(size_t index) const {
  // The last step at or before index, if any.
  size_t low = 0;
  size_t high = steps_.size();
  while (low < high) {
    const size_t middle = (low + high) / 2;
    if (steps_[middle].index <= index) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low == 0) return static_cast<uint32_t>(index + 1);
  const Step& step = steps_[low - 1];
  return step.column + static_cast<uint32_t>(index - step.index);
}

void LayoutLine::truncate(size_t size) {
  if (size >= codes.size()) return;
  while (!steps_.empty() && steps_.back().index >= size) steps_.pop_back();
  nextColumn_ = size == 0 ? 1 : sourceColumn(size - 1) + 1;
  codes.resize(size);
}

void TrimTrailingBlanks(LayoutLine& line) {
  size_t end = line.codes.size();
  while (end > 0 && line.codes[end - 1] == ' ') --end;
  line.truncate(end);
}

WrappedLine WrapLine(const LayoutLine& line, uint32_t width, const TakeRow& takeRow) {
  WrappedLine result;
  if (line.codes.size() <= width) {
    takeRow(std::string(line.codes));
    return result;
  }
  const std::string& codes = line.codes;
  size_t textStart = TextStart(codes);
  size_t indent = textStart;
  if (indent * 2 >= width) indent = SkipBlanks(codes, 0);
  if (indent * 2 >= width) indent = 0;

  size_t start = 0;   // the first character of the current row
  size_t prefix = 0;  // blanks in front of it on its row
  while (start < codes.size()) {
    const size_t room = width - prefix;
    std::string row(prefix, ' ');
    if (codes.size() - start <= room) {
      row.append(codes, start);
      takeRow(std::move(row));
      break;
    }
    // The last blank that fits: the blank right behind a full row counts too.
    size_t end = start + room;
    while (end > start + textStart && codes[end] != ' ') --end;
    size_t next = end;
    if (end <= start + textStart) {
      end = start + room;
      next = end;
      ++result.wordsBroken;
      result.brokenAt.push_back(line.sourceColumn(end));
    } else {
      while (end > start && codes[end - 1] == ' ') --end;
      next = SkipBlanks(codes, next);
    }
    row.append(codes, start, end - start);
    takeRow(std::move(row));
    start = next;
    prefix = indent;
    textStart = 0;
  }
  return result;
}

}  // namespace quillet::text_preparation
