/*
 * Breaks help texts into lines at blanks and indents lines by two, as separate steps that a caller
 * can chain.
 */
#include "quillet/cli/help_text.hpp"

namespace quillet::cli {

std::string Wrapped(std::string_view text, size_t width) {
  std::string out;
  size_t lineLength = 0;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t end = i;
    while (end < text.size() && text[end] != ' ') ++end;
    if (end == i) break;
    const std::string_view word = text.substr(i, end - i);
    // The 1 is the blank before the word: at width 10, words of 5 and 4 letters just fit. A word
    // longer than width stands alone, unbroken.
    if (lineLength > 0 && lineLength + 1 + word.size() > width) {
      out += '\n';
      lineLength = 0;
    } else if (lineLength > 0) {
      out += ' ';
      ++lineLength;
    }
    out += word;
    lineLength += word.size();
    i = end;
  }
  return out;
}

std::string Indented(std::string_view text) {
  std::string out;
  bool lineStart = true;
  for (char c : text) {
    // Empty lines stay empty, without trailing blanks.
    if (lineStart && c != '\n') out += "  ";
    out += c;
    lineStart = c == '\n';
  }
  return out;
}

}  // namespace quillet::cli
