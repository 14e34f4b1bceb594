// The screen: preparation on each adapter, the page clear, the legend, the
// retrace waits and the screen left after Esc.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "common/file_layout.hpp"
#include "harness/support/viewer_run.hpp"

namespace quillet::viewer_test {
namespace {

using pcsim::Adapter;
using pcsim::Cell;
namespace keys = pcsim::keys;

constexpr uint8_t Attribute = 0x9F;  // bright white on light blue, blinking off
const std::string LegendRow =
    "Active Keys: PgDn     PgUp     Home    End    \x18     \x19                  Esc:EXIT ";

uint16_t VideoSegmentField(const pcsim::RunReport& result) {
  const size_t field = layout::LoadAddress + layout::VideoSegmentOffset;
  return result.programMemory[field] | result.programMemory[field + 1] << 8;
}

struct AdapterCase {
  Adapter adapter;
  uint16_t segment;
  bool colour;
};

void PrintTo(const AdapterCase& c, std::ostream* out) {
  *out << pcsim::NameOf(c.adapter);
}

class Preparation : public ::testing::TestWithParam<AdapterCase> {};

// A text of 3 lines, so that most of the text area shows what the clear left.
TEST_P(Preparation, FillsAColourScreenAndClearsAMonochromeOne) {
  const AdapterCase& c = GetParam();
  const pcsim::RunReport result =
      RunViewer(Generate(NumberedLines(3), {"159"}), With({}, "", c.adapter));
  ASSERT_EQ(result.stop, pcsim::Stop::WaitingForKey);
  EXPECT_EQ(VideoSegmentField(result), c.segment);

  const uint8_t attribute = c.colour ? Attribute : 0x07;
  const pcsim::Page page = result.snapshots.at(0).page;
  EXPECT_EQ(page.rowText(1), std::string("Line 1") + std::string(74, '\0'));
  for (int row = 0; row < 24; ++row)
    for (int column = 0; column < 80; ++column) {
      const Cell cell = page.cell(row, column);
      EXPECT_EQ(cell.attribute, attribute) << row << "," << column;
      if (row >= 3 || column >= 6) {
        EXPECT_EQ(cell.character, 0) << row << "," << column;
      }
    }
  EXPECT_EQ(page.rowText(24), LegendRow);
  EXPECT_EQ(page.cell(24, 0).attribute, attribute);

  if (c.colour) {
    // All 8192 cells of the buffer, the three pages behind the first included.
    ASSERT_EQ(result.screenMemory.size(), 16384u);
    for (size_t offset = 4000; offset < 16384; offset += 2) {
      EXPECT_EQ(result.screenMemory[offset], ' ') << offset;
      EXPECT_EQ(result.screenMemory[offset + 1], Attribute) << offset;
    }
    EXPECT_EQ(result.border, Attribute >> 4);
    EXPECT_EQ(result.portWrites, (std::vector<pcsim::PortWrite>{{0x3D8, 0x09}}));
  } else {
    EXPECT_FALSE(result.border.has_value());
    EXPECT_TRUE(result.portWrites.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Adapters, Preparation,
                         ::testing::Values(AdapterCase{Adapter::VgaColour, 0xB800, true},
                                           AdapterCase{Adapter::Cga, 0xB800, true},
                                           AdapterCase{Adapter::EgaMono, 0xB000, false},
                                           AdapterCase{Adapter::Mda, 0xB000, false}));

// Bit 7 of an attribute is a bright background on every colour screen: blinking
// is switched off in the CGA's mode-control register and, where an EGA or VGA
// BIOS answered, through that BIOS as well.  A monochrome screen keeps blinking.
TEST(Blinking, IsOffOnEveryColourScreen) {
  struct Case {
    Adapter adapter;
    std::optional<bool> attributeBlinking;  // the EGA or VGA attribute controller's
    std::vector<pcsim::PortWrite> portWrites;
  };
  const std::vector<pcsim::PortWrite> modeControl{{0x3D8, 0x09}};
  for (const Case& c :
       {Case{Adapter::VgaColour, false, modeControl}, Case{Adapter::Cga, std::nullopt, modeControl},
        Case{Adapter::EgaMono, true, {}}, Case{Adapter::Mda, std::nullopt, {}}}) {
    SCOPED_TRACE(pcsim::NameOf(c.adapter));
    for (const char* tail : {"", " /s"}) {
      const pcsim::RunReport result =
          RunViewer(Generate(NumberedLines(3), {"159"}), With({keys::Esc}, tail, c.adapter));
      ASSERT_EQ(result.stop, pcsim::Stop::Exited);
      EXPECT_EQ(result.attributeBlinking, c.attributeBlinking) << tail;
      EXPECT_EQ(result.portWrites, c.portWrites) << tail;
    }
  }
}

TEST(Border, IsTheBackgroundOfTheDefaultAttribute) {
  const pcsim::RunReport result = RunViewer(Generate(NumberedLines(3)), With({}));
  EXPECT_EQ(result.border, 1);
  EXPECT_EQ(result.cell(0, 0), (Cell{'L', 0x1F}));
}

// The legend is written once; no page clear reaches row 24, in either mode.
TEST(Legend, SurvivesEveryPage) {
  for (const char* tail : {"", " /s"}) {
    SCOPED_TRACE(tail);
    const pcsim::RunReport result = RunViewer(
        Generate(NumberedLines(100)),
        With({keys::PgDn, keys::End, keys::Down, keys::PgUp, keys::Home, keys::Up, keys::PgDn},
             tail));
    ASSERT_EQ(result.snapshots.size(), 8u);
    for (const pcsim::Snapshot& snapshot : result.snapshots)
      EXPECT_EQ(snapshot.page.rowText(24), LegendRow) << snapshot.keysTaken;
  }
}

// The clear of a page leaves 00h in the cells the next page does not reach.
TEST(PageClear, LeavesCharacter00hBehindTheLines) {
  std::string text = NumberedLines(30);
  text.replace(0, 6, std::string(80, '#'));  // line 0, a full row
  const pcsim::RunReport result = RunViewer(Generate(text), With({keys::PgDn}));
  const pcsim::Page first = result.snapshots.at(0).page;
  EXPECT_EQ(first.rowText(0), std::string(80, '#'));
  const pcsim::Page second = result.snapshots.at(1).page;
  EXPECT_EQ(second.rowText(0), std::string("Line 24") + std::string(73, '\0'));
  for (int row = 6; row < 24; ++row) EXPECT_EQ(second.rowText(row), std::string(80, '\0'));
  for (int row = 0; row < 24; ++row) EXPECT_EQ(second.cell(row, 79).attribute, 0x1F);
}

TEST(Esc, BlanksTheScreenAndRestoresTheCursor) {
  struct Case {
    Adapter adapter;
    uint8_t attribute;
    pcsim::CursorShape shape;
  };
  for (const Case& c :
       {Case{Adapter::VgaColour, Attribute, {6, 7}}, Case{Adapter::Cga, Attribute, {6, 7}},
        Case{Adapter::EgaMono, 0x07, {0x0C, 0x0D}}, Case{Adapter::Mda, 0x07, {0x0C, 0x0D}}}) {
    for (const char* tail : {"", " /s"}) {
      SCOPED_TRACE(std::string(pcsim::NameOf(c.adapter)) + tail);
      const pcsim::RunReport result = RunViewer(Generate(NumberedLines(40), {"159"}),
                                                With({keys::PgDn, keys::Esc}, tail, c.adapter));
      ASSERT_EQ(result.stop, pcsim::Stop::Exited);
      EXPECT_EQ(result.exitCode, 0);
      EXPECT_EQ(result.cursorShape, c.shape);
      const pcsim::Page page = result.page();
      for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 80; ++column)
          ASSERT_EQ(page.cell(row, column), (Cell{' ', c.attribute})) << row << "," << column;
    }
  }
}

// With /c every page waits once before its clear and once before each line;
// without it only the fill at the start waits.  A monochrome screen never
// waits: the colour status port is not its own.
TEST(RetraceWaits, ComeBeforeTheClearAndEachLineWithOptionC) {
  struct Case {
    const char* tail;
    Adapter adapter;
    int lineCount;
    std::vector<uint64_t> waits;  // at the start, then after each key
  };
  // PgDn shows lines 24 to 29, the next PgDn 6 to 29; Left draws nothing.
  const std::vector<pcsim::Key> script{keys::PgDn, keys::PgDn, keys::Left, keys::Home};
  for (const Case& c : {Case{" /c", Adapter::VgaColour, 30, {1 + 1 + 24, 1 + 6, 1 + 24, 0, 1 + 24}},
                        Case{" /c", Adapter::Cga, 30, {1 + 1 + 24, 1 + 6, 1 + 24, 0, 1 + 24}},
                        Case{" /c", Adapter::VgaColour, 0, {1 + 1, 1, 1, 0, 1}},
                        Case{"", Adapter::VgaColour, 30, {1, 0, 0, 0, 0}},
                        Case{" /s", Adapter::Cga, 30, {1, 0, 0, 0, 0}},
                        Case{" /c", Adapter::EgaMono, 30, {0, 0, 0, 0, 0}},
                        Case{" /c", Adapter::Mda, 30, {0, 0, 0, 0, 0}}}) {
    SCOPED_TRACE(std::string(c.tail) + " on " + std::string(pcsim::NameOf(c.adapter)) + ", " +
                 std::to_string(c.lineCount) + " lines");
    const pcsim::RunReport result =
        RunViewer(Generate(NumberedLines(c.lineCount)), With(script, c.tail, c.adapter));
    ASSERT_EQ(result.snapshots.size(), c.waits.size());
    std::vector<uint64_t> waits;
    for (const pcsim::Snapshot& snapshot : result.snapshots)
      waits.push_back(snapshot.sincePrevious.retraceReads);
    EXPECT_EQ(waits, c.waits);
    if (c.adapter == Adapter::EgaMono || c.adapter == Adapter::Mda) {
      EXPECT_EQ(result.totals.statusReads, 0u);
    }
    EXPECT_EQ(LinesOnRows(result.snapshots.back().page), Lines(0, c.lineCount > 0 ? 23 : -1));
  }
}

}  // namespace
}  // namespace quillet::viewer_test
