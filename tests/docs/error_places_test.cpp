// docs/error-places.md lists every place of the run-time error report, in the
// order generator/core/error_places.hpp defines them, and no other.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tests/docs/doc_figures.hpp"

namespace quillet::docs_test {
namespace {

bool HexDigits(const std::string& text, size_t at, size_t count) {
  // This check keeps the loop inside the text. It also lets callers compare at the position right
  // after the digits, since a true result proves that position is not beyond the end.
  if (at + count > text.size()) return false;
  for (size_t i = at; i < at + count; ++i) {
    if (std::isxdigit(static_cast<unsigned char>(text[i])) == 0) return false;
  }
  return true;
}

std::string Capitals(std::string text) {
  // The cast to unsigned char matters because toupper is undefined for negative values other than
  // EOF.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The places the header defines: "= 0x0002'0003," is "0002:0003".
std::vector<std::string> Defined(const std::string& header) {
  std::vector<std::string> places;
  for (size_t at = header.find("= 0x"); at != std::string::npos; at = header.find("= 0x", at + 1)) {
    // Skips the four characters of "= 0x"; the separator then stands at high + 4 and the second
    // half at high + 5.
    const size_t high = at + 4;
    if (HexDigits(header, high, 4) && header.compare(high + 4, 1, "'") == 0 &&
        HexDigits(header, high + 5, 4)) {
      places.push_back(Capitals(header.substr(high, 4) + ":" + header.substr(high + 5, 4)));
    }
  }
  return places;
}

// The places the table lists: rows "| 0002:0003 | ...".
std::vector<std::string> Listed(const std::string& document) {
  std::vector<std::string> places;
  for (size_t at = document.find("\n| "); at != std::string::npos;
       at = document.find("\n| ", at + 1)) {
    // Skips the line end, bar and blank. Rows without a place in the first column, such as the
    // heading and the rule below it, fail the digit checks.
    const size_t place = at + 3;
    if (HexDigits(document, place, 4) && document.compare(place + 4, 1, ":") == 0 &&
        HexDigits(document, place + 5, 4) && document.compare(place + 9, 2, " |") == 0) {
      // Taken as written, without Capitals, so a place with lower-case digits in the table does
      // not match.
      places.push_back(document.substr(place, 9));
    }
  }
  return places;
}

TEST(ErrorPlaces, TableListsEveryPlaceOfTheHeaderInItsOrder) {
  const std::vector<std::string> defined = Defined(Document("generator/core/error_places.hpp"));
  // Without this, a header in which no place is found would agree with an empty table.
  ASSERT_FALSE(defined.empty());
  // Comparing whole vectors also catches a wrong order and a place listed twice.
  EXPECT_EQ(Listed(Document("docs/error-places.md")), defined)
      << "docs/error-places.md's table and generator/core/error_places.hpp differ";
}

}  // namespace
}  // namespace quillet::docs_test
