// Figures as the README and the notes in docs/ state them, for the tests that hold
// them against what they describe: the layout facts, the built programs and the
// benchmark.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "harness/support/files.hpp"

namespace quillet::docs_test {

// A document of the checkout, read whole: "README.md", "docs/error-places.md".
inline std::string Document(const std::string& name) {
  return test_support::ReadFile(std::string(QUILLET_SOURCE_DIR) + "/" + name);
}

// The text with every run of blanks and line ends made one blank, so that a
// phrase may be wrapped anywhere.
inline std::string OneLine(const std::string& text) {
  std::string line;
  for (char c : text) {
    const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
    if (!blank) {
      line += c;
    } else if (!line.empty() && line.back() != ' ') {
      line += ' ';
    }
  }
  return line;
}

// A place in a document that states a number, and the number it must be.
struct Figure {
  std::string name;  // for the test's name: "ViewerStackRoom"
  std::string document;
  // The phrase around the number, '#' where it stands, as OneLine(document) has
  // it; the number as the document writes it: "15,580" in decimal, "0476" in hex.
  std::string phrase;
  unsigned long expected;
  int base = 10;
};

inline void PrintTo(const Figure& figure, std::ostream* out) {
  *out << figure.document << ": " << figure.name;
}

// The number where the phrase's '#' stands, commas left out; empty when the
// text does not have the phrase.
inline std::string NumberIn(const std::string& text, const Figure& figure) {
  const size_t mark = figure.phrase.find('#');
  const std::string before = figure.phrase.substr(0, mark);
  const std::string after = figure.phrase.substr(mark + 1);
  for (size_t at = text.find(before); at != std::string::npos; at = text.find(before, at + 1)) {
    size_t end = at + before.size();
    std::string digits;
    for (; end < text.size(); ++end) {
      const auto c = static_cast<unsigned char>(text[end]);
      if (figure.base == 16 ? std::isxdigit(c) != 0 : (std::isdigit(c) != 0 || c == ',')) {
        if (c != ',') digits += static_cast<char>(c);
      } else {
        break;
      }
    }
    if (!digits.empty() && text.compare(end, after.size(), after) == 0) return digits;
  }
  return "";
}

// Fails the test unless the document states the figure, with the expected number.
inline void ExpectFigure(const Figure& figure) {
  const std::string digits = NumberIn(OneLine(Document(figure.document)), figure);
  ASSERT_FALSE(digits.empty()) << figure.document << " no longer has the phrase \"" << figure.phrase
                               << "\"";
  EXPECT_EQ(std::stoul(digits, nullptr, figure.base), figure.expected)
      << figure.document << " says \"" << figure.phrase << "\" with " << digits << ": write "
      << (figure.base == 16 ? std::hex : std::dec) << std::uppercase << figure.expected
      << " instead";
}

}  // namespace quillet::docs_test
