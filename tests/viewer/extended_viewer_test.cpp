// The extended Viewer on the emulated PC: it draws every screen the standard
// Viewer draws, on every adapter and with every option; it unpacks texts far
// beyond one segment and pages them by its line table; it refuses to start
// without the memory its text needs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/support/viewer_run.hpp"

namespace quillet::viewer_test {
namespace {

using pcsim::Adapter;
using pcsim::Key;
namespace keys = pcsim::keys;

// The screen as a reader sees it: a cell the clear left (00h) is a blank, as
// an empty line's blank is.  In screen memory the legend row is the extended
// Viewer's own (extended_keys_test.cpp); through DOS it is the standard one.
std::vector<std::string> SeenScreen(const pcsim::Snapshot& snapshot, bool withLegend) {
  std::vector<std::string> rows;
  for (int row = 0; row < (withLegend ? 25 : 24); ++row) {
    std::string text;
    for (int column = 0; column < 80; ++column) {
      const pcsim::Cell cell = snapshot.page.cell(row, column);
      text += static_cast<char>(cell.character == 0 ? ' ' : cell.character);
      text += static_cast<char>(cell.attribute);
    }
    rows.push_back(text);
  }
  return rows;
}

struct ScreenCase {
  Adapter adapter;
  const char* tail;
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
  *out << pcsim::NameOf(c.adapter) << " \"" << c.tail << "\"";
}

class SameScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(SameScreens, AsTheStandardViewerAtEveryKey) {
  const ScreenCase& c = GetParam();
  const std::string text = MixedText();
  const std::vector<Key> tour{keys::PgDn, keys::PgDn, keys::Down, keys::End,  keys::Down,
                              keys::Up,   keys::PgUp, keys::Home, keys::Left, keys::Esc};
  const pcsim::RunReport standard = RunViewer(Generate(text), With(tour, c.tail, c.adapter));
  const pcsim::RunReport extended =
      RunViewer(GenerateExtended(text), With(tour, c.tail, c.adapter));
  ASSERT_EQ(standard.snapshots.size(), extended.snapshots.size());
  for (size_t i = 0; i < standard.snapshots.size(); ++i) {
    SCOPED_TRACE("snapshot " + std::to_string(i));
    const bool throughDos = std::string(c.tail) == " /s" || std::string(c.tail) == " /p";
    EXPECT_EQ(SeenScreen(extended.snapshots[i], throughDos),
              SeenScreen(standard.snapshots[i], throughDos));
    EXPECT_EQ(extended.snapshots[i].cursor, standard.snapshots[i].cursor);
  }
  EXPECT_EQ(extended.exitCode, standard.exitCode);
  EXPECT_EQ(extended.border, standard.border);
  EXPECT_EQ(extended.attributeBlinking, standard.attributeBlinking);
  EXPECT_EQ(extended.portWrites, standard.portWrites);
  EXPECT_EQ(extended.cursorShape, standard.cursorShape);
}

INSTANTIATE_TEST_SUITE_P(
    AdaptersAndOptions, SameScreens,
    ::testing::Values(ScreenCase{Adapter::VgaColour, ""}, ScreenCase{Adapter::EgaMono, ""},
                      ScreenCase{Adapter::Cga, ""}, ScreenCase{Adapter::Mda, ""},
                      ScreenCase{Adapter::Cga, " /c"}, ScreenCase{Adapter::VgaColour, " /s"},
                      ScreenCase{Adapter::Mda, " /s"}, ScreenCase{Adapter::VgaColour, " /p"}));

// Through a redirected standard output the lines come out as the standard
// Viewer writes them, but for an empty line, which it stores as one blank.
TEST(ExtendedViewer, WritesThePagesToStandardOutputAsTheStandardViewer) {
  const std::string text = MixedText();
  pcsim::MachineSettings settings = With({keys::PgDn, keys::End}, " /s");
  settings.standardOutput = pcsim::StandardOutput::Captured;
  const pcsim::RunReport standard = RunViewer(Generate(text), settings);
  const pcsim::RunReport extended = RunViewer(GenerateExtended(text), settings);
  std::string expected;
  for (size_t at = 0; at < standard.standardOutput.size(); ++at) {
    const bool storedBlank = standard.standardOutput[at] == ' ' &&
                             (at == 0 || standard.standardOutput[at - 1] == '\n') &&
                             standard.standardOutput.compare(at + 1, 2, "\r\n") == 0;
    if (!storedBlank) expected += standard.standardOutput[at];
  }
  EXPECT_EQ(extended.standardOutput, expected);
}

// 31,000 lines, as many as the standard Viewer's segment holds, and far more.
TEST(ExtendedViewer, PagesAThirtyOneThousandLineTextByItsTable) {
  const pcsim::RunReport result =
      RunViewer(GenerateExtended(NumberedLines(31000)),
                With({keys::End, keys::Up, keys::PgUp, keys::Home, keys::PgDn}));
  EXPECT_EQ(PagesAtEachKey(result),
            (std::vector<std::vector<int>>{Lines(0, 23), Lines(30976, 30999), Lines(30975, 30998),
                                           Lines(30951, 30974), Lines(0, 23), Lines(24, 47)}));
  // End is one look-up of the table and a page drawn: no walk over the lines.
  EXPECT_LT(result.snapshots.at(1).sincePrevious.instructions, 10'000u);
}

// A text of about 500 KB of 60-character lines: unpacked whole, every page right.
TEST(ExtendedViewer, PagesAFiveHundredKilobyteText) {
  std::string text;
  const int lineCount = 8200;
  for (int line = 0; line < lineCount; ++line) {
    std::string words = "Line " + std::to_string(line) + " of a long text, and some words";
    words += std::string(60 - words.size() % 61, '.');
    text += words + "\r\n";
  }
  ASSERT_GT(text.size(), 500'000u);
  std::vector<Key> script{keys::End};
  for (int i = 0; i < 5; ++i) script.push_back(keys::PgUp);
  script.push_back(keys::Home);
  const pcsim::RunReport result = RunViewer(GenerateExtended(text), With(script));
  const std::vector<std::vector<int>> pages = PagesAtEachKey(result);
  ASSERT_EQ(pages.size(), 8u);
  EXPECT_EQ(pages[1], Lines(lineCount - 24, lineCount - 1));
  EXPECT_EQ(pages[6], Lines(lineCount - 144, lineCount - 121));
  EXPECT_EQ(pages[7], Lines(0, 23));
  EXPECT_EQ(result.snapshots.at(1).page.rowText(23).substr(0, 60),
            "Line 8199 of a long text, and some words" + std::string(20, '.'));
}

// With less free memory than the text needs, it says how much and stops with
// DOS's number for it, before it touches the screen.
TEST(ExtendedViewer, RefusesToStartWithoutTheMemoryItNeeds) {
  const std::vector<uint8_t> program = GenerateExtended(NumberedLines(20000));
  pcsim::MachineSettings settings = With({keys::PgDn});
  settings.standardOutput = pcsim::StandardOutput::Captured;
  settings.memoryEnd = 0x1000 + 0x2000;  // 128 KiB from the PSP on: room to load it, not to unpack
  const pcsim::RunReport result = RunViewer(program, settings);
  EXPECT_EQ(result.stop, pcsim::Stop::Exited);
  EXPECT_EQ(result.exitCode, 8);
  EXPECT_EQ(result.keysTaken, 0u);
  EXPECT_TRUE(result.standardOutput.starts_with("Not enough memory: the text needs "))
      << result.standardOutput;
  EXPECT_TRUE(result.standardOutput.ends_with(" KB, 128 KB are free.\r\n"))
      << result.standardOutput;

  settings.memoryEnd = 0xA000;
  EXPECT_EQ(RunViewer(program, settings).stop, pcsim::Stop::WaitingForKey);
}

// The letters that share the paging keys' codes in the standard Viewer are
// letters here.
TEST(ExtendedViewer, LettersDoNotPage) {
  const pcsim::RunReport result =
      RunViewer(GenerateExtended(NumberedLines(100)),
                With({Key::character('Q'), Key::character('O'), Key::character('H')}));
  for (const std::vector<int>& page : PagesAtEachKey(result)) EXPECT_EQ(page, Lines(0, 23));
}

}  // namespace
}  // namespace quillet::viewer_test
