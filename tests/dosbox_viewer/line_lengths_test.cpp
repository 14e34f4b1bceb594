// Lines of 79, 80 and more characters, and lines holding control bytes, in
// screen memory, on the console and in a redirected standard output.
#include <gtest/gtest.h>

#include "harness/support/viewer_run.hpp"
#include "tests/dosbox_viewer/case_runs.hpp"
#include "tests/dosbox_viewer/viewer_cases.hpp"
#include "tests/dosbox_viewer/viewer_texts.hpp"

namespace quillet::dosbox_viewer_test {
namespace {

namespace keys = pcsim::keys;
using namespace std::string_literals;

std::string Repeated(char c, size_t count) {
  return std::string(count, c);
}

TEST(LineLengths, RowWidthAndBeyondInScreenMemoryOnTheConsoleAndInAFile) {
  const std::vector<CaseRuns> runs = RunOnBoth(dosbox::VideoCard::Vga, RowWidthCases());
  ASSERT_EQ(runs.size(), 7u);
  for (const CaseRuns& run : runs) EXPECT_EQ(run.dosbox.exitCode, 0);

  // In screen memory each line starts on its own row; 80 characters fill it.
  const pcsim::Page& rows = runs[0].dosbox.screens.at(0).page;
  EXPECT_EQ(rows.rowText(1), Repeated('b', 79) + std::string(1, '\0'));
  EXPECT_EQ(rows.rowText(2), Repeated('c', 80));
  EXPECT_EQ(rows.rowText(3).substr(0, 6), std::string("ddddd\0", 6));
  // On the console a line of 80 has taken the cursor to the next row already.
  const pcsim::Page& console = runs[1].dosbox.screens.at(0).page;
  EXPECT_EQ(console.rowText(1), Repeated('b', 79) + " ");
  EXPECT_EQ(console.rowText(2), Repeated('c', 80));
  EXPECT_EQ(console.rowText(3), "ddddd" + std::string(75, ' '));
  EXPECT_EQ(console.rowText(23), Repeated('e', 80));
  EXPECT_EQ(console.rowText(24), StatusLine + " ");
  EXPECT_EQ(runs[1].dosbox.screens.at(0).cursor, (pcsim::CursorPosition{24, 0}));
  const std::string file = runs[2].dosbox.standardOutput;
  EXPECT_TRUE(file.starts_with(StatusLine + Repeated('a', 78) + "\r\n" + Repeated('b', 79) +
                               "\r\n" + Repeated('c', 80) + "ddddd\r\nshort 4\r\n"));

  // Over 80: the next line is written over the continuation; on row 23 the
  // line stops at the row's last cell, and the legend stays.
  const pcsim::Page& long_lines = runs[3].dosbox.screens.at(0).page;
  EXPECT_EQ(long_lines.rowText(1).substr(0, 17), "next" + Repeated('x', 8) + "   z" + '\0');
  EXPECT_EQ(long_lines.rowText(23), Repeated('y', 80));
  EXPECT_EQ(long_lines.rowText(24), StatusLine + " ");
  EXPECT_EQ(long_lines.cell(24, 0).attribute, 0x1F);
  // 255 characters on row 23, and on row 22 with line 24 written over row 23:
  // the legend is intact on both pages.
  const std::vector<Screen>& longest = runs[6].dosbox.screens;
  ASSERT_EQ(longest.size(), 3u);
  EXPECT_EQ(longest[0].page.rowText(23), Repeated('w', 80));
  EXPECT_EQ(longest[1].page.rowText(22), Repeated('w', 80));
  EXPECT_EQ(longest[1].page.rowText(23), "Line 24" + Repeated('w', 73));
  for (int page = 0; page < 2; ++page) {
    EXPECT_EQ(longest[page].page.rowText(24), StatusLine + " ") << page;
    EXPECT_EQ(longest[page].page.cell(24, 79).attribute, 0x1F) << page;
  }
  EXPECT_TRUE(runs[5].dosbox.standardOutput.find(Repeated('x', 92) + "   znext\r\n") !=
              std::string::npos);
}

// A record of 255 characters, four rows of the screen, is stepped over to the
// right line inside a page and when a page starts anywhere after it.
TEST(LineLengths, ARecordOf255CharactersIsFollowedByTheRightLine) {
  const std::vector<CaseRuns> runs = RunOnBoth(dosbox::VideoCard::Vga, Record255Cases());
  ASSERT_EQ(runs.size(), 2u);
  std::vector<std::vector<int>> pages;
  for (int first = 0; first <= 12; ++first) pages.push_back(viewer_test::Lines(first, first + 23));
  pages.push_back(viewer_test::Lines(26, 49));
  EXPECT_EQ(PagesAtKeyRequests(runs[0].dosbox), pages);
  EXPECT_EQ(runs[0].dosbox.screens.at(0).page.rowText(13).substr(0, 12),
            "Line 13" + Repeated('z', 5));
  EXPECT_NE(runs[1].dosbox.standardOutput.find("Line 10" + Repeated('z', 248) + "Line 11\r\n"),
            std::string::npos);
}

// Control bytes are glyphs in screen memory; through standard output DOS and
// the console act on them: a tab goes to the next multiple of 8 (from column 78
// to the next row, so that the next line goes on behind that line's end), a
// backspace one column back, a bell sounds.  The tab's line follows a line end, so that DOS's
// own count of the column and the cursor agree.  Ctrl-Z would end the text; a
// line feed on its own and Esc are left to the departures, as DOSBox's console
// treats them otherwise than a PC's.
TEST(LineLengths, ControlBytesInScreenMemoryAndOnTheConsole) {
  const std::string text = ControlBytesText();
  const std::vector<CaseRuns> runs = RunOnBoth(dosbox::VideoCard::Vga, ControlByteCases());
  ASSERT_EQ(runs.size(), 3u);
  const pcsim::Page& glyphs = runs[0].dosbox.screens.at(0).page;
  EXPECT_EQ(glyphs.rowText(1).substr(0, 9), "tab\there\0"s);
  EXPECT_EQ(glyphs.rowText(3).substr(0, 7), "back\x08X\0"s);
  EXPECT_EQ(glyphs.rowText(4).substr(0, 11), "nul\x00 and \xFF\0"s);
  EXPECT_EQ(glyphs.rowText(8).substr(0, 19), "feed\x0Ahere and \x1B[7m\0"s);
  const pcsim::Page& acted = runs[1].dosbox.screens.at(0).page;
  EXPECT_EQ(acted.rowText(1).substr(0, 13), "tab     here ");
  EXPECT_EQ(acted.rowText(2).substr(0, 6), "bell! ");
  EXPECT_EQ(acted.rowText(3).substr(0, 5), "bacX ");
  EXPECT_EQ(acted.rowText(6), Repeated('w', 78) + "  ");
  EXPECT_EQ(acted.rowText(7).substr(0, 5), "xend ");
  // In the file, too, a line of 80 is followed by no line end.
  std::string file = StatusLine + text;
  file.erase(file.find("\tx\r\n") + 2, 2);
  EXPECT_EQ(runs[2].dosbox.standardOutput, file);
}

}  // namespace
}  // namespace quillet::dosbox_viewer_test
