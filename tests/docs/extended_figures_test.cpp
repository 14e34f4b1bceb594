// The extended Viewer's limits where the README states them, held against
// common/extended_layout.def and the Viewer's print routine.
#include <gtest/gtest.h>

#include "common/extended_layout.hpp"
#include "tests/docs/doc_figures.hpp"

namespace quillet::docs_test {
namespace {

// Carries no state; it gives the parameterized tests their suite name and Figure parameter.
class ExtendedFigures : public ::testing::TestWithParam<Figure> {};

TEST_P(ExtendedFigures, StateTheLayoutFacts) {
  ExpectFigure(GetParam());
}

// extended_viewer/print.inc: PrintPageLines.
constexpr unsigned long PrintPageLines = 60;

// Each Figure becomes a test named by its name field, so names must be unique and fit for a test
// name. A paragraph is 16 bytes: 64 paragraphs make 1 KB, and the division drops any remainder.
INSTANTIATE_TEST_SUITE_P(
    Documents, ExtendedFigures,
    ::testing::Values(
        Figure{"MaxMemory", "README.md", "more than the # KB a 640 KB PC leaves",
               extended::MaxExtendedMemoryParagraphs * 16 / 1024},
        Figure{"MaxLines", "README.md", "or has more than # lines", extended::MaxExtendedLineCount},
        Figure{"PrintPageLines", "README.md", "a form feed every # lines", PrintPageLines}),
    [](const ::testing::TestParamInfo<Figure>& info) { return info.param.name; });

// Ties the constant above to the assembly source, which C++ cannot include. The search is for
// exact text, so changing the blanks before "equ" there fails this test too.
TEST(ExtendedFigures, PrintPageLinesIsThePrintRoutines) {
  const std::string print = Document("extended_viewer/print.inc");
  EXPECT_NE(print.find("PrintPageLines      equ " + std::to_string(PrintPageLines)),
            std::string::npos);
}

}  // namespace
}  // namespace quillet::docs_test
