// Lines of 79, 80 and more characters, and lines holding control bytes, in
// screen memory, on the console and in a redirected standard output.
#include <gtest/gtest.h>

#include "harness/support/viewer_run.hpp"
#include "tests/dosbox_viewer/case_runs.hpp"
#include "tests/dosbox_viewer/viewer_texts.hpp"

namespace quillet::dosbox_viewer_test {
namespace {

namespace keys = pcsim::keys;
using namespace std::string_literals;

std::string Repeated(char c, size_t count) {
  return std::string(count, c);
}

// Lines of 78, 79, 80 and 5 characters, short lines, and on row 23 another of
// 80, which on the console leaves the cursor on row 24 without a scroll.
std::string RowWidthText() {
  std::string text =
      Repeated('a', 78) + "\r\n" + Repeated('b', 79) + "\r\n" + Repeated('c', 80) + "\r\nddddd\r\n";
  for (int line = 4; line < 23; ++line) text += "short " + std::to_string(line) + "\r\n";
  text += Repeated('e', 80) + "\r\n";
  for (int line = 24; line < 30; ++line) text += "short " + std::to_string(line) + "\r\n";
  return text;
}

// With tabs expanded, so that lines keep up to 255 characters: a line of 97,
// short lines, a line of 170 on row 23 that is cut at the row's end, before the
// legend, and a last line.
std::string LongLineText() {
  std::string text = Repeated('x', 92) + "\tz\r\nnext\r\n";
  for (int line = 2; line < 23; ++line) text += "line " + std::to_string(line) + "\r\n";
  text += Repeated('y', 170) + "\r\nlast\r\n";
  return text;
}

// The longest record, 255 characters, as line 23: on row 23 on the first page,
// on row 22 after Down.
std::string LongestOnRow23Text() {
  std::string text = viewer_test::NumberedLines(23) + Repeated('w', 255) + "\r\n";
  for (int line = 24; line < 30; ++line) text += "Line " + std::to_string(line) + "\r\n";
  return text;
}

const std::vector<pcsim::Key> TwoPages{keys::PgDn, keys::Up, keys::End, keys::Esc};

TEST(LineLengths, RowWidthAndBeyondInScreenMemoryOnTheConsoleAndInAFile) {
  const std::vector<CaseRuns> runs = RunOnBoth(
      dosbox::VideoCard::Vga,
      {
          {"79 and 80, screen memory", RowWidthText(), {}, "", TwoPages, Output::Screen},
          {"79 and 80, /s on the console", RowWidthText(), {}, " /s", TwoPages, Output::Screen},
          {"79 and 80, /s into a file", RowWidthText(), {}, " /s", TwoPages, Output::File},
          {"over 80, screen memory", LongLineText(), {"/e"}, "", TwoPages, Output::Screen},
          // In 07h, the attribute DOSBox gives every row its console scrolls in,
          // where a PC's BIOS takes the attribute under the cursor (see the
          // departures); then the two show the same.
          {"over 80, /s on the console",
           LongLineText(),
           {"/e", "7"},
           " /s",
           TwoPages,
           Output::Screen},
          {"over 80, /s into a file", LongLineText(), {"/e"}, " /s", TwoPages, Output::File},
          {"255 on row 23, screen memory",
           LongestOnRow23Text(),
           {"/e"},
           "",
           {keys::Down, keys::Esc},
           Output::Screen},
      });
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
  std::string text;
  for (int line = 0; line < 50; ++line) {
    text += "Line " + std::to_string(line) + (line == 10 ? Repeated('z', 248) : "") + "\r\n";
  }
  std::vector<pcsim::Key> downs(12, keys::Down);
  downs.push_back(keys::End);
  downs.push_back(keys::Esc);
  const std::vector<CaseRuns> runs = RunOnBoth(
      dosbox::VideoCard::Vga, {
                                  {"255, screen memory", text, {"/e"}, "", downs, Output::Screen},
                                  {"255, /s into a file", text, {"/e"}, " /s", downs, Output::File},
                              });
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
  const std::string console = "first\r\ntab\there\r\nbell\x07!\r\nback\x08X\r\n"s +
                              "nul\x00 and \xFF\r\nglyphs \x01\x02\x18\x19\x7F\xB0\xDB\r\n"s +
                              Repeated('w', 78) + "\tx\r\nend\r\n"s;
  const std::string text = console + "feed\x0Ahere and \x1B[7m\r\n"s;
  const std::vector<CaseRuns> runs = RunOnBoth(
      dosbox::VideoCard::Vga,
      {
          {"control bytes, screen memory", text, {}, "", {keys::Esc}, Output::Screen},
          {"control bytes, /s on the console", console, {}, " /s", {keys::Esc}, Output::Screen},
          {"control bytes, /s into a file", text, {}, " /s", {keys::Esc}, Output::File},
      });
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
