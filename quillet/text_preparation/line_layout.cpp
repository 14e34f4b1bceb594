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

void LayoutLine::dropFront(size_t count) {
  if (count == 0) return;
  std::vector<Step> kept;
  // The first code left: from here on its column is no longer one past its index.
  const uint32_t first = sourceColumn(count);
  if (first != 1) kept.push_back({0, first});
  for (const Step& step : steps_)
    if (step.index > count)
      kept.push_back({static_cast<uint32_t>(step.index - count), step.column});
  steps_ = std::move(kept);
  codes.erase(0, count);
  codesBefore_ += count;
}

void TrimTrailingBlanks(LayoutLine& line) {
  size_t end = line.codes.size();
  while (end > 0 && line.codes[end - 1] == ' ') --end;
  line.truncate(end);
}

WrappedLine WrapLine(const LayoutLine& line, uint32_t width, const TakeRow& takeRow) {
  LayoutLine copy = line;
  return LineWrapper(width, takeRow).finish(copy);
}

namespace {

// The codes a line holds before it is wrapped as it grows: many rows, so that
// the work of dropping what was given is small beside the rows.
constexpr size_t GrowingLine = 4096;

size_t LastNonBlank(const std::string& codes) {
  size_t end = codes.size();
  while (end > 0 && codes[end - 1] == ' ') --end;
  return end == 0 ? std::string::npos : end - 1;
}

}  // namespace

void LineWrapper::start(const LayoutLine& line) {
  const std::string& codes = line.codes;
  textStart_ = TextStart(codes);
  indent_ = textStart_;
  if (indent_ * 2 >= width_) indent_ = SkipBlanks(codes, 0);
  if (indent_ * 2 >= width_) indent_ = 0;
  prefix_ = 0;
  started_ = true;
}

void LineWrapper::giveRow(const LayoutLine& line, size_t& next) {
  const std::string& codes = line.codes;
  const size_t start = next;
  const size_t room = width_ - prefix_;
  std::string row(prefix_, ' ');
  // The last blank that fits: the blank right behind a full row counts too.
  size_t end = start + room;
  while (end > start + textStart_ && codes[end] != ' ') --end;
  next = end;
  if (end <= start + textStart_) {
    end = start + room;
    next = end;
    ++result_.wordsBroken;
    result_.brokenAt.push_back(line.sourceColumn(end));
  } else {
    while (end > start && codes[end - 1] == ' ') --end;
    next = SkipBlanks(codes, next);
  }
  row.append(codes, start, end - start);
  takeRow_(std::move(row));
  prefix_ = indent_;
  textStart_ = 0;
}

void LineWrapper::grow(LayoutLine& line) {
  const std::string& codes = line.codes;
  if (codes.size() < growAt_ || codes.size() < GrowingLine) return;
  // Looked at again when the line has doubled, so that a line whose rows are
  // not settled yet (blanks at its end) costs time in step with it.
  growAt_ = 2 * codes.size();
  const size_t last = LastNonBlank(codes);
  if (last == std::string::npos) return;
  if (!started_) {
    // The first row's text start is settled once a character that is not a
    // blank stands well behind it: a list marker and its blanks are all in.
    if (TextStart(codes) + 8 >= last) return;
    start(line);
  }
  // A row is settled when a character that is not a blank stands beyond its
  // room: then the line does not end within it, whatever follows.
  size_t next = 0;
  while (last >= next + (width_ - prefix_)) giveRow(line, next);
  line.dropFront(next);
  growAt_ = 2 * line.codes.size();
}

WrappedLine LineWrapper::finish(LayoutLine& line) {
  const std::string& codes = line.codes;
  if (!started_ && codes.size() <= width_) {
    takeRow_(std::string(codes));
  } else {
    if (!started_) start(line);
    size_t next = 0;
    while (next < codes.size()) {
      if (codes.size() - next <= width_ - prefix_) {
        std::string row(prefix_, ' ');
        row.append(codes, next);
        takeRow_(std::move(row));
        break;
      }
      giveRow(line, next);
    }
  }
  WrappedLine result = std::move(result_);
  reset();
  return result;
}

void LineWrapper::reset() {
  result_ = WrappedLine();
  started_ = false;
  indent_ = textStart_ = prefix_ = growAt_ = 0;
}

}  // namespace quillet::text_preparation
