// The extended Viewer's own keys in screen memory: the position on the legend
// row, find with its next and previous match, go to line and help, on the four
// adapters; through DOS (/s) they do nothing, as in the standard Viewer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/support/viewer_run.hpp"

namespace quillet::viewer_test {
namespace {

using pcsim::Adapter;
using pcsim::Key;
namespace keys = pcsim::keys;

const Key F1 = Key::scan(0x3B);
const Key F3 = Key::scan(0x3D);
const std::string Legend = " F1:Help  /:Find  G:Line  P:Print  W:Save  Esc:Exit";

// The keys that type a text and Enter.
std::vector<Key> Typed(const std::string& text) {
  std::vector<Key> typed;
  for (char c : text) typed.push_back(Key::character(static_cast<uint8_t>(c)));
  typed.push_back(keys::Enter);
  return typed;
}

std::vector<Key> Join(std::initializer_list<std::vector<Key>> parts) {
  std::vector<Key> all;
  for (const std::vector<Key>& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Row 24 as the legend and the position right-aligned before the last column.
std::string LegendRow(const std::string& position) {
  std::string row = Legend;
  row += std::string(79 - row.size() - position.size(), ' ') + position + " ";
  return row;
}

// The cells of a row whose attribute is not the row's first cell's.
std::string Marked(const pcsim::Page& page, int row, uint8_t plain) {
  std::string marked;
  for (int column = 0; column < 80; ++column)
    if (page.cell(row, column).attribute != plain)
      marked += static_cast<char>(page.cell(row, column).character);
  return marked;
}

TEST(Position, ShowsTheFirstLineTheLinesAndTheShareOnTheLegendRow) {
  const pcsim::RunReport result =
      RunViewer(GenerateExtended(NumberedLines(100)), With({keys::PgDn, keys::End, keys::Down}));
  ASSERT_EQ(result.snapshots.size(), 4u);
  EXPECT_EQ(result.snapshots[0].page.rowText(24), LegendRow("Line 1 of 100  24%"));
  EXPECT_EQ(result.snapshots[1].page.rowText(24), LegendRow("Line 25 of 100  48%"));
  EXPECT_EQ(result.snapshots[2].page.rowText(24), LegendRow("Line 77 of 100  100%"));
  EXPECT_EQ(result.snapshots[3].page.rowText(24), LegendRow("Line 78 of 100  100%"));

  const pcsim::RunReport empty = RunViewer(GenerateExtended(""), With({}));
  EXPECT_EQ(empty.snapshots[0].page.rowText(24), LegendRow("Line 0 of 0  100%"));
}

struct FindCase {
  const char* name;
  int lineCount;
  std::vector<Key> keys;
  std::vector<int> page;  // the lines shown at the end
  int matchRow;           // where the match shows in reverse video, -1 for none
  std::string match;
  std::string legend;  // the start of row 24 at the end
};

void PrintTo(const FindCase& c, std::ostream* out) {
  *out << c.name;
}

class FindKeys : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindKeys, MoveThePageToTheMatchAndShowIt) {
  const FindCase& c = GetParam();
  for (Adapter adapter : {Adapter::VgaColour, Adapter::EgaMono, Adapter::Cga, Adapter::Mda}) {
    SCOPED_TRACE(pcsim::NameOf(adapter));
    const pcsim::RunReport result =
        RunViewer(GenerateExtended(NumberedLines(c.lineCount)), With(c.keys, "", adapter));
    ASSERT_EQ(result.stop, pcsim::Stop::WaitingForKey);
    const pcsim::Page page = result.snapshots.back().page;
    EXPECT_EQ(LinesOnRows(page), c.page);
    const uint8_t plain = pcsim::IsMonochrome(adapter) ? 0x07 : 0x1F;
    for (int row = 0; row < 24; ++row)
      EXPECT_EQ(Marked(page, row, plain), row == c.matchRow ? c.match : "") << "row " << row;
    if (c.matchRow >= 0) {
      const uint8_t reverse = static_cast<uint8_t>(plain << 4 | plain >> 4);
      EXPECT_EQ(
          page.cell(c.matchRow, static_cast<int>(page.rowText(c.matchRow).find(c.match))).attribute,
          reverse);
    }
    EXPECT_TRUE(page.rowText(24).starts_with(c.legend)) << page.rowText(24);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FindKeys,
    ::testing::Values(
        // From the page's first line on; a match on the page keeps the page.
        FindCase{"OnThePage", 100, Typed("/line 7"), Lines(0, 23), 7, "Line 7", Legend},
        FindCase{"EitherCase", 100, Typed("/LiNe 12"), Lines(0, 23), 12, "Line 12", Legend},
        // A match beyond the page starts the page.
        FindCase{"BeyondThePage", 100, Typed("/ne 50"), Lines(50, 73), 0, "ne 50", Legend},
        // Near the end the last page shows it.
        FindCase{"OnTheLastPage", 100, Typed("/line 95"), Lines(76, 99), 19, "Line 95", Legend},
        FindCase{"F3ToFindAndNext", 100, Join({{F3}, Typed("line 4"), {F3, F3}}), Lines(40, 63), 1,
                 "Line 4", Legend},
        FindCase{"NextWithN", 100,
                 Join({Typed("/line 4"), {Key::character('n'), Key::character('n')}}),
                 Lines(40, 63), 1, "Line 4", Legend},
        FindCase{"BeforeWithCapitalN", 100,
                 Join({{keys::End}, Typed("/line 9"), {Key::character('N')}}), Lines(9, 32), 0,
                 "Line 9", Legend},
        // Past the last match: said on the legend row; the page stays.
        FindCase{"NoNextMatch", 100, Join({Typed("/line 99"), {Key::character('n')}}),
                 Lines(76, 99), 23, "Line 99", " Not found"},
        FindCase{"NotFound", 100, Typed("/lime"), Lines(0, 23), -1, "", " Not found"},
        // The message goes with the next key, which acts as ever.
        FindCase{"MessageGoesWithTheNextKey", 100, Join({Typed("/lime"), {keys::PgDn}}),
                 Lines(24, 47), -1, "", Legend},
        // Esc gives the search up and leaves the Viewer running.
        FindCase{"EscGivesUp",
                 100,
                 {keys::PgDn, Key::character('/'), Key::character('x'), keys::Esc},
                 Lines(24, 47),
                 -1,
                 "",
                 Legend},
        FindCase{"InAnEmptyText", 0, Typed("/x"), Lines(0, -1), -1, "", " Not found"}),
    [](const ::testing::TestParamInfo<FindCase>& info) { return info.param.name; });

TEST(FindKeys, TheTypedTextShowsOnTheLegendRowWithBackspace) {
  const pcsim::RunReport result =
      RunViewer(GenerateExtended(NumberedLines(100)),
                With({Key::character('/'), Key::character('a'), Key::character('b'),
                      Key::scan(0x4B), Key::character(0x08), Key::character('c')}));
  EXPECT_EQ(result.snapshots.back().page.rowText(24), " Find: ac_" + std::string(70, ' '));
}

struct GoToCase {
  const char* typed;
  std::vector<int> page;
};

TEST(GoToLine, StartsThePageWithTheLineOrShowsTheLastPage) {
  for (const GoToCase& c :
       {GoToCase{"40", Lines(39, 62)}, GoToCase{"1", Lines(0, 23)}, GoToCase{"0", Lines(0, 23)},
        GoToCase{"76", Lines(75, 98)}, GoToCase{"77", Lines(76, 99)},
        GoToCase{"99999", Lines(76, 99)}, GoToCase{"4x2", Lines(41, 64)}}) {
    SCOPED_TRACE(c.typed);
    const pcsim::RunReport result = RunViewer(GenerateExtended(NumberedLines(100)),
                                              With(Join({{Key::character('G')}, Typed(c.typed)})));
    EXPECT_EQ(LinesOnRows(result.snapshots.back().page), c.page);
    EXPECT_TRUE(result.snapshots.back().page.rowText(24).starts_with(Legend));
  }
  // Esc or an empty number leaves the page as it was, drawn once.
  const pcsim::RunReport cancelled =
      RunViewer(GenerateExtended(NumberedLines(100)),
                With({keys::PgDn, Key::character('g'), Key::character('5'), keys::Esc,
                      Key::character('g'), keys::Enter}));
  EXPECT_EQ(LinesOnRows(cancelled.snapshots.back().page), Lines(24, 47));
}

TEST(Help, ShowsTheKeysUntilAnyKeyThenThePageAgain) {
  const pcsim::RunReport result = RunViewer(GenerateExtended(NumberedLines(100)),
                                            With({keys::PgDn, F1, Key::character('x'), keys::Up}));
  ASSERT_EQ(result.snapshots.size(), 5u);
  const pcsim::Page help = result.snapshots[2].page;
  EXPECT_EQ(help.rowText(0).substr(0, 6), std::string(" Keys") + '\0');
  bool listsFind = false;
  for (int row = 0; row < 24; ++row)
    listsFind |= help.rowText(row).find("/ or F3") != std::string::npos;
  EXPECT_TRUE(listsFind);
  EXPECT_EQ(LinesOnRows(result.snapshots[3].page), Lines(24, 47));  // the key went to the help
  EXPECT_EQ(LinesOnRows(result.snapshots[4].page), Lines(23, 46));
}

// Through DOS the extended keys are keys without a rule, as in the standard
// Viewer: nothing is drawn.
TEST(ThroughDos, TheExtendedKeysDoNothing) {
  const pcsim::RunReport result =
      RunViewer(GenerateExtended(NumberedLines(100)),
                With({keys::PgDn, F1, Key::character('/'), Key::character('G'), F3}, " /s"));
  for (size_t key = 2; key < result.snapshots.size(); ++key) {
    EXPECT_EQ(LinesOnRows(result.snapshots[key].page), Lines(24, 47));
    EXPECT_LT(result.snapshots[key].sincePrevious.instructions, 100u) << "key " << key;
  }
}

}  // namespace
}  // namespace quillet::viewer_test

namespace quillet::viewer_test {
namespace {

// With /c the legend row, as every row written, waits for a retrace first:
// a message alone, with no page drawn, waits too.
TEST(RetraceWaits, ComeBeforeTheLegendRowToo) {
  for (const char* tail : {"", " /c"}) {
    SCOPED_TRACE(tail);
    const pcsim::RunReport result = RunViewer(GenerateExtended(NumberedLines(100)),
                                              With(Typed("/lime"), tail, pcsim::Adapter::Cga));
    const pcsim::Counters& notFound = result.snapshots.back().sincePrevious;
    EXPECT_TRUE(result.snapshots.back().page.rowText(24).starts_with(" Not found"));
    if (std::string(tail).empty())
      EXPECT_EQ(notFound.retraceReads, 0u);
    else
      EXPECT_GE(notFound.retraceReads, 1u);
  }
}

}  // namespace
}  // namespace quillet::viewer_test
