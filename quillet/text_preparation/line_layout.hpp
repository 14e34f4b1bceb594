// The shape of a prepared line: its codes with the source columns they came
// from, the tab stops, and lines longer than the width wrapped.
#pragma once
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

namespace quillet::text_preparation {

// A line in the code page, with the source column each of its codes came from,
// so that a change can be reported where the user wrote it.  The columns are
// kept only where they leave the usual step of one code a column (a tab's
// blanks, a character that became several codes or none), so that a line of
// millions of characters takes little more than its codes.
class LayoutLine {
 public:
  std::string codes;

  void append(char code, uint32_t sourceColumn) {
    if (sourceColumn != nextColumn_)
      steps_.push_back({static_cast<uint32_t>(codes.size()), sourceColumn});
    codes += code;
    nextColumn_ = sourceColumn + 1;
  }

  // The source column of codes[index].
  uint32_t sourceColumn(size_t index) const;

  // Keeps the first size codes.
  void truncate(size_t size);
  // Drops the first count codes; the others keep their source columns.
  void dropFront(size_t count);
  // The codes the line had before codes' first: those dropped.
  size_t codesBefore() const { return codesBefore_; }

 private:
  // A line comes from a text of at most 64 MiB: its codes are counted in 32 bits.
  struct Step {
    uint32_t index;   // of the code
    uint32_t column;  // its source column; those after it follow one a code
  };
  std::vector<Step> steps_;  // in the order of index
  uint32_t nextColumn_ = 1;  // the column a code appended next takes without a step
  size_t codesBefore_ = 0;
};

// A tab stands for the blanks up to the next stop: the character after it
// stands at column 8, 16, ... counting from 0.  The preparation lays them out
// as the line's characters come.
inline constexpr uint32_t TabWidth = 8;

// Drops the blanks at the end of the line.
void TrimTrailingBlanks(LayoutLine& line);

struct WrappedLine {
  uint32_t wordsBroken = 0;        // words longer than a line, broken where the line ended
  std::vector<uint32_t> brokenAt;  // the source column of each break
};

// A line longer than width is broken at the last blank that fits.  A continuation
// line keeps the line's leading indentation, or for a list item ("- ", "* ",
// "1. ") the indentation of the text after the marker, as long as that is less
// than half the width; a word longer than the room is broken.
// Each row's codes go to takeRow as it is made (one row when the line fits),
// so that a line of millions of characters is never held a second time as rows.
using TakeRow = std::function<void(std::string&& row)>;
WrappedLine WrapLine(const LayoutLine& line, uint32_t width, const TakeRow& takeRow);

// The same rows from a line that is wrapped as it grows: grow() gives the rows
// that nothing after them can change and drops their codes from the line, so
// that a line of millions of characters is held a few rows at a time; finish()
// gives the rest, once the line is whole and its trailing blanks are dropped.
class LineWrapper {
 public:
  LineWrapper(uint32_t width, const TakeRow& takeRow) : width_(width), takeRow_(takeRow) {}

  void grow(LayoutLine& line);
  bool started() const { return started_; }  // rows given: the line is longer than the width
  WrappedLine finish(LayoutLine& line);      // and ready for the next line
  void reset();                              // for the next line, which was not wrapped

 private:
  // The line's first row decides the continuations' indentation.
  void start(const LayoutLine& line);
  // The row from start_; next is where the row after it begins.
  void giveRow(const LayoutLine& line, size_t& next);

  uint32_t width_;
  const TakeRow& takeRow_;
  bool started_ = false;
  size_t indent_ = 0;     // of the continuation rows
  size_t textStart_ = 0;  // no break in front of it: the first row's text after a list marker
  size_t prefix_ = 0;     // blanks in front of the current row
  size_t growAt_ = 0;     // the line's size at which grow() looks again
  WrappedLine result_;
};

}  // namespace quillet::text_preparation
