/*
 * Checks how PrepareLine changes a line in place before it is stored: the cut at 80 without tab
 * expansion, the blanks up to the next tab stop with it, the cut at 255, and the one blank that
 * stands for an empty line. Each case goes through Prepared, which fills a Line, calls the
 * function and turns the result back into a string.
 */
#include "generator/core/line_rules.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quillet {
namespace {

std::string Prepared(const std::string& text, bool expandTabs) {
  Line line;
  // The length is a single byte, so a test text may have at most 255 characters; a longer one
  // would wrap and test something else.
  line.length = static_cast<uint8_t>(text.size());
  for (size_t i = 0; i < text.size(); ++i) line.chars[i] = static_cast<uint8_t>(text[i]);
  PrepareLine(line, expandTabs);
  return std::string(reinterpret_cast<const char*>(line.chars), line.length);
}

std::string Blanks(size_t n) {
  return std::string(n, ' ');
}

struct LineCase {
  std::string name;
  std::string input;
  bool expandTabs;
  std::string stored;
};

// A failing case shows its own words, not a dump of its bytes.
void PrintTo(const LineCase& c, std::ostream* out) {
  *out << c.name;
}

class PrepareLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(PrepareLineCases, StoreTheLine) {
  EXPECT_EQ(Prepared(GetParam().input, GetParam().expandTabs), GetParam().stored);
}

// A tab always gives at least one blank, and the next character lands on a stop: a tab in column 7
// gives one, a tab in column 8 gives eight, up to column 16. In CutAt255 the tab stands in column
// 251 and fills 251 to 255, so "Y" in column 256 is lost. In TabAfterCutIsLost the first tab
// stands on the stop at 248 and its eight blanks fill the line. Forty tabs would give 7 + 39 * 8 =
// 319 blanks and are cut to 255.
INSTANTIATE_TEST_SUITE_P(
    Lines, PrepareLineCases,
    ::testing::Values(
        // Without expansion: cut at 80; a tab is one of the 80 characters.
        LineCase{"Of81IsCut", std::string(81, 'a'), false, std::string(80, 'a')},
        LineCase{"Of80IsWhole", std::string(80, 'a'), false, std::string(80, 'a')},
        LineCase{"TabStays", "a\tb", false, "a\tb"},
        LineCase{"TabCountsAsOne", "\t" + std::string(80, 'a'), false, "\t" + std::string(79, 'a')},
        // With expansion: no cut at 80, tab stops at 8, 16, 24 ... from 1.
        LineCase{"Of100Expanded", std::string(100, 'a'), true, std::string(100, 'a')},
        LineCase{"TabFirst", "\tX", true, Blanks(7) + "X"},
        LineCase{"TabAt7", "ABCDEF\tX", true, "ABCDEF X"},
        LineCase{"TabAt8", "ABCDEFG\tX", true, "ABCDEFG" + Blanks(8) + "X"},
        LineCase{"TabAt9", "ABCDEFGH\tX", true, "ABCDEFGH" + Blanks(7) + "X"},
        LineCase{"TwoTabs", "A\tB\tZ", true, "A" + Blanks(6) + "B" + Blanks(7) + "Z"},
        LineCase{"TabsAlone", "\t\t", true, Blanks(15)},
        LineCase{"CutAt255", std::string(250, 'c') + "\tY", true,
                 std::string(250, 'c') + Blanks(5)},
        LineCase{"FortyTabs", std::string(40, '\t'), true, Blanks(255)},
        LineCase{"TabAfterCutIsLost", std::string(247, 'c') + "\t\tZ", true,
                 std::string(247, 'c') + Blanks(8)},
        // An empty line is stored as one blank, either way.
        LineCase{"EmptyLine", "", false, " "}, LineCase{"EmptyExpanded", "", true, " "},
        LineCase{"OneBlank", " ", false, " "}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillet
