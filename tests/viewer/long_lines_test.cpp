// Lines in screen memory: full rows, lines longer than a row, the longest
// record, control bytes, and the end of the text area.
#include <gtest/gtest.h>

#include "harness/support/viewer_run.hpp"

namespace quillet::viewer_test {
namespace {

using pcsim::Adapter;
namespace keys = pcsim::keys;

// Numbered lines with line `at` replaced by `line`.
std::string TextWith(int count, int at, const std::string& line) {
  std::string text;
  for (int n = 0; n < count; ++n) text += (n == at ? line : "Line " + std::to_string(n)) + "\r\n";
  return text;
}

std::string Zeros(size_t count) {
  return std::string(count, '\0');
}

TEST(LongLines, FillTheirRowAndGoOnInTheNext) {
  struct Case {
    std::string line;
    std::vector<std::string> words;
    std::string row0, row1;  // what rows 0 and 1 show; "Line 1" is written over row 1
  };
  const std::string tabbed = "A\tB\tZ";
  for (const Case& c : {
           Case{std::string(80, 'x'), {}, std::string(80, 'x'), "Line 1" + Zeros(74)},
           Case{std::string(81, 'x'), {"/e"}, std::string(80, 'x'), "Line 1" + Zeros(74)},
           Case{std::string(100, 'x'),
                {"/e"},
                std::string(80, 'x'),
                "Line 1" + std::string(14, 'x') + Zeros(60)},
           Case{std::string(159, 'x') + "y",
                {"/e"},
                std::string(80, 'x'),
                "Line 1" + std::string(73, 'x') + "y"},
           // Tab stops at 8, 16, ...: expanded by the Generator, shown as blanks.
           Case{tabbed, {"/e"}, "A      B       Z" + Zeros(64), "Line 1" + Zeros(74)},
           // Not expanded, a tab is a character like any other: its glyph shows.
           Case{tabbed, {}, tabbed + Zeros(75), "Line 1" + Zeros(74)},
       }) {
    SCOPED_TRACE(c.line.size());
    const pcsim::RunReport result = RunViewer(Generate(TextWith(3, 0, c.line), c.words), With({}));
    const pcsim::Page page = result.snapshots.at(0).page;
    EXPECT_EQ(page.rowText(0), c.row0);
    EXPECT_EQ(page.rowText(1), c.row1);
    EXPECT_EQ(page.rowText(2), "Line 2" + Zeros(74));
  }
}

// Every byte but the line ends and Ctrl-Z reaches the screen as its glyph.
TEST(LongLines, ShowControlBytesAsTheirGlyphs) {
  const std::string line("\x01\x07\x08\x09\x0A\x0C\x1B\x7F\x80\xFF\x00!", 12);
  const pcsim::RunReport result = RunViewer(Generate(TextWith(2, 0, line)), With({}));
  EXPECT_EQ(result.snapshots.at(0).page.rowText(0), line + Zeros(68));
}

// The longest record, 255 characters, is stepped over whole: the pages after
// it, and those it starts in, begin with the right line.
TEST(LongLines, ALineOf255CharactersIsFollowedByTheRightLine) {
  const pcsim::RunReport result =
      RunViewer(Generate(TextWith(60, 3, std::string(255, 'z')), {"/e"}),
                With({keys::Down, keys::Down, keys::Down, keys::PgDn, keys::End, keys::Home}));
  std::vector<std::vector<int>> expected{Lines(0, 23),  Lines(1, 24),  Lines(2, 25), Lines(3, 26),
                                         Lines(27, 50), Lines(36, 59), Lines(0, 23)};
  for (std::vector<int>& page : expected)
    for (int& line : page)
      if (line == 3) line = -1;  // a row of z
  EXPECT_EQ(PagesAtEachKey(result), expected);
  // From line 0 the record runs on over rows 4 to 6 under the lines drawn there.
  const pcsim::Page first = result.snapshots.at(0).page;
  EXPECT_EQ(first.rowText(3), std::string(80, 'z'));
  EXPECT_EQ(first.rowText(5), "Line 5" + std::string(74, 'z'));
  EXPECT_EQ(first.rowText(6), "Line 6" + std::string(9, 'z') + Zeros(65));
}

// A long line low on the page goes on into the rows below but never past the
// last cell of row 23, on either kind of screen: the key legend on row 24 stays
// as start-up wrote it.  The next line is found all the same.
TEST(LongLines, StopAtTheLastCellOfRow23) {
  const std::string legend =
      "Active Keys: PgDn     PgUp     Home    End    \x18     \x19                  Esc:EXIT ";
  for (const Adapter adapter : {Adapter::VgaColour, Adapter::Mda}) {
    SCOPED_TRACE(pcsim::NameOf(adapter));
    const std::string text = TextWith(30, 23, std::string(255, 'z'));
    const pcsim::RunReport result =
        RunViewer(Generate(text, {"/e"}), With({keys::Down, keys::PgDn}, "", adapter));
    ASSERT_EQ(result.snapshots.size(), 3u);
    const std::vector<uint8_t> beyond(result.screenMemory.begin() + 4000,
                                      result.screenMemory.end());

    // Line 23 on row 23: the 80 cells of that row.
    const pcsim::Page first = result.snapshots[0].page;
    EXPECT_EQ(first.rowText(23), std::string(80, 'z'));
    // Line 23 on row 22: 255 characters, cut to the 160 cells of rows 22 and 23,
    // where line 24 is then written over it.
    const pcsim::Page second = result.snapshots[1].page;
    EXPECT_EQ(second.rowText(22), std::string(80, 'z'));
    EXPECT_EQ(second.rowText(23), "Line 24" + std::string(73, 'z'));
    EXPECT_EQ(LinesOnRows(result.snapshots[2].page), Lines(25, 29));
    const uint8_t attribute = adapter == Adapter::Mda ? 0x07 : 0x1F;
    for (const pcsim::Snapshot& snapshot : result.snapshots) {
      EXPECT_EQ(snapshot.page.rowText(24), legend) << snapshot.keysTaken;
      for (int column = 0; column < 80; ++column)
        EXPECT_EQ(snapshot.page.cell(24, column).attribute, attribute) << column;
    }

    // Behind the last cell the buffer holds what the start left there.
    for (size_t offset = 0; offset < beyond.size(); offset += 2) {
      ASSERT_EQ(beyond[offset], ' ') << offset;
      ASSERT_EQ(beyond[offset + 1], attribute) << offset;
    }
  }
}

}  // namespace
}  // namespace quillet::viewer_test
