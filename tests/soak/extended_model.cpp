/*
 * Keys go through press, which either edits the open prompt or moves the page, and every move ends
 * in a fresh draw of the whole text area. A mover puts the wanted first line into topLine_ and
 * calls draw, which keeps it in pageTop_ and advances topLine_ past the last line shown, so the
 * field means one thing before a draw and another after it. The paging sums count back from that
 * end, while a new search starts from pageTop_. start must run before the first press, since it
 * draws the page the keys move from.
 */
#include "tests/soak/extended_model.hpp"

#include <algorithm>

namespace quillet::soak {
namespace {

constexpr int PageHeight = 24;
constexpr int Columns = 80;
constexpr uint8_t EscCode = 0x1B;
constexpr uint8_t EnterCode = 0x0D;
constexpr uint8_t BackspaceCode = 0x08;
constexpr size_t MaxQuery = 40;
// Five digits keep the number at 99999 or less, so std::stol in takePrompt cannot overflow.
constexpr size_t MaxDigits = 5;

char Capital(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

ExtendedViewerModel::ExtendedViewerModel(std::vector<std::string> lines)
    : lines_(std::move(lines)) {}

void ExtendedViewerModel::start() {
  topLine_ = 0;
  draw();
}

int ExtendedViewerModel::lastPageTop() const {
  return std::max(lineCount() - PageHeight, 0);
}

bool ExtendedViewerModel::press(ExtendedKey key) {
  // An open prompt takes every key: extended ones are swallowed, and Esc closes only the prompt.
  // typed_ may keep its text then, as each opening clears it.
  if (prompt_ != Prompt::None) {
    if (key.extended) return true;
    if (key.code == EscCode) {
      prompt_ = Prompt::None;
    } else if (key.code == EnterCode) {
      takePrompt();
    } else if (key.code == BackspaceCode) {
      if (!typed_.empty()) typed_.pop_back();
    } else if (key.code >= 0x20) {
      const bool digit = key.code >= '0' && key.code <= '9';
      const size_t room = prompt_ == Prompt::Find ? MaxQuery : MaxDigits;
      // Go to line drops everything but digits, so 4x2 types 42.
      if (typed_.size() < room && (prompt_ == Prompt::Find || digit))
        typed_ += static_cast<char>(key.code);
    }
    return true;
  }
  if (key.code == EscCode && !key.extended) return false;
  if (key.extended) {
    if (key.code == 0x3D) {  // F3
      if (query_.empty()) {
        prompt_ = Prompt::Find;
        typed_.clear();
      } else {
        search(true);
      }
      return true;
    }
    pagingKey(key.code);
    return true;
  }
  switch (key.code) {
    case '/':
      prompt_ = Prompt::Find;
      typed_.clear();
      break;
    case 'n':
    case 'N':
      if (query_.empty()) {
        prompt_ = Prompt::Find;
        typed_.clear();
      } else {
        search(key.code == 'n');
      }
      break;
    case 'G':
    case 'g':
      prompt_ = Prompt::GoTo;
      typed_.clear();
      break;
    default:
      break;  // a letter is a letter: nothing
  }
  return true;
}

void ExtendedViewerModel::pagingKey(uint8_t scan) {
  // t is one past the last line shown. With indices 24 to 47 of 100 lines on screen it is 48, so
  // PgUp gives 0, Up 23, Down 25 and PgDn 48. Once t is 100, PgDn gives 76 and Down 77, where it
  // stays.
  const int t = topLine_;
  const int n = lineCount();
  int top = -1;
  switch (scan) {
    case 0x51:
      top = t < n ? t : std::max(n - PageHeight, 0);
      break;  // PgDn
    case 0x49:
      top = std::max(t - 2 * PageHeight, 0);
      break;  // PgUp
    case 0x48:
      top = std::max(t - PageHeight - 1, 0);
      break;  // Up
    case 0x50:
      top = std::max(t - PageHeight + 1, 0);
      break;  // Down
    case 0x47:
      top = 0;
      break;  // Home
    case 0x4F:
      top = std::max(n - PageHeight, 0);
      break;  // End
    default:
      return;
  }
  topLine_ = top;
  draw();
}

void ExtendedViewerModel::takePrompt() {
  const Prompt prompt = prompt_;
  prompt_ = Prompt::None;
  if (typed_.empty()) return;
  if (prompt == Prompt::GoTo) {
    const long number = std::stol(typed_);
    // Typed numbers count from 1 and indices from 0: of 100 lines, 0 and 1 give index 0, 40 gives
    // 39, and 77 or more gives 76.
    topLine_ = static_cast<int>(std::min<long>(std::max<long>(number - 1, 0), lastPageTop()));
    draw();
    return;
  }
  query_.clear();
  for (char c : typed_) query_ += Capital(c);
  // With no match held, the new query is sought from the page's first line, not from the old find.
  match_.reset();
  search(true);
}

bool ExtendedViewerModel::matchesAt(const std::string& line, size_t column) const {
  // This keeps the reads below inside the line when the query would run past its end.
  if (column + query_.size() > line.size()) return false;
  for (size_t k = 0; k < query_.size(); ++k)
    if (Capital(line[column + k]) != query_[k]) return false;
  return true;
}

std::optional<ExtendedViewerModel::Match> ExtendedViewerModel::searchForward(int line,
                                                                             int column) const {
  for (; line < lineCount(); ++line, column = 0)
    for (size_t c = static_cast<size_t>(column); c < lines_[line].size(); ++c)
      if (matchesAt(lines_[line], c)) return Match{line, static_cast<int>(c)};
  return std::nullopt;
}

std::optional<ExtendedViewerModel::Match> ExtendedViewerModel::searchBackward(int line,
                                                                              int column) const {
  // limit is exclusive and is the given column for the first line only; later lines, at most 255
  // long, are scanned whole. The last hit below it is the nearest one going back.
  for (int limit = column; line >= 0; --line, limit = 1 << 20) {
    std::optional<Match> last;
    for (size_t c = 0; c < lines_[line].size() && static_cast<int>(c) < limit; ++c)
      if (matchesAt(lines_[line], c)) last = Match{line, static_cast<int>(c)};
    if (last) return last;
  }
  return std::nullopt;
}

void ExtendedViewerModel::search(bool forward) {
  // A query can be set even for an empty text, and searchBackward would then read lines_[0].
  if (lineCount() == 0) return;
  std::optional<Match> found;
  if (forward)
    found = match_ ? searchForward(match_->line, match_->column + 1) : searchForward(pageTop_, 0);
  else
    found = match_ ? searchBackward(match_->line, match_->column) : searchBackward(pageTop_, 0);
  showFound(found);
}

void ExtendedViewerModel::showFound(std::optional<Match> match) {
  if (!match) return;  // "Not found": the page stays, nothing is drawn
  match_ = match;
  // A match already on the screen keeps its page, but topLine_ must go back to pageTop_, because
  // draw starts from it.
  if (match->line < pageTop_ || match->line >= topLine_)
    topLine_ = std::min(match->line, lastPageTop());
  else
    topLine_ = pageTop_;
  showMatch_ = true;
  draw();
}

void ExtendedViewerModel::draw() {
  pageTop_ = topLine_;
  const int count = std::min(PageHeight, lineCount() - topLine_);
  textArea_.fill(0);  // the clear leaves character 0 in every cell of rows 0 to 23
  reversed_.fill(false);
  for (int row = 0; row < count; ++row) {
    const std::string& line = lines_[topLine_ + row];
    // A line longer than its row goes on in the rows below, up to row 23's end.
    for (size_t i = 0; i < line.size() && row * Columns + i < textArea_.size(); ++i)
      textArea_[row * Columns + i] = static_cast<uint8_t>(line[i]);
  }
  if (showMatch_) {
    // Cells count on across rows: column 100 of the line on row 3 is cell 340, which is row 4,
    // column 20.
    const size_t first = static_cast<size_t>((match_->line - pageTop_) * Columns + match_->column);
    for (size_t k = 0; k < query_.size() && first + k < reversed_.size(); ++k)
      reversed_[first + k] = true;
    // The reverse lasts for one draw, so the next page drawn by a paging key is plain again.
    showMatch_ = false;
  }
  topLine_ += count;
}

}  // namespace quillet::soak
