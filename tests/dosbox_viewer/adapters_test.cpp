// The display adapters in DOSBox: a VGA, an EGA and a CGA in colour, and the
// Hercules card in monochrome, with the default attribute and chosen ones.
//
// DOSBox's Hercules card shows the retrace bit at 3DAh at once, so it cannot
// show whether /c skips the wait on a monochrome screen; the emulated PC's own
// tests do.  And DOSBox runs 186 and 386 instructions too: the 8086 is the
// emulated PC's and DOSBox-X's (tests/dosbox_x).
#include <gtest/gtest.h>

#include "harness/support/viewer_run.hpp"
#include "tests/dosbox_viewer/blink_state.hpp"
#include "tests/dosbox_viewer/case_runs.hpp"
#include "tests/dosbox_viewer/viewer_cases.hpp"
#include "tests/dosbox_viewer/viewer_texts.hpp"

namespace quillet::dosbox_viewer_test {
namespace {

namespace keys = pcsim::keys;
using viewer_test::Lines;
using viewer_test::NumberedLines;

const std::vector<std::vector<int>> PagingPages{Lines(0, 23), Lines(24, 47), Lines(36, 59),
                                                Lines(35, 58)};
// In pause-only mode every key pages on.
const std::vector<std::vector<int>> PausePages{Lines(0, 23), Lines(24, 47), Lines(48, 59),
                                               Lines(36, 59)};

// Every cell of rows 0 to 24 in the attribute.
bool AllIn(const pcsim::Page& page, uint8_t attribute) {
  for (int row = 0; row < pcsim::ScreenRows; ++row) {
    for (int column = 0; column < pcsim::ScreenColumns; ++column) {
      if (page.cell(row, column).attribute != attribute) return false;
    }
  }
  return true;
}

void ExpectColour(const std::vector<CaseRuns>& runs) {
  ASSERT_EQ(runs.size(), 7u);
  for (const CaseRuns& run : runs) EXPECT_EQ(run.dosbox.exitCode, 0);
  for (const CaseRuns* run : {&runs[0], &runs[1], &runs[4]}) {
    EXPECT_EQ(PagesAtKeyRequests(run->dosbox), PagingPages);
  }
  EXPECT_EQ(PagesAtKeyRequests(runs[3].dosbox), PausePages);
  EXPECT_TRUE(AllIn(runs[0].dosbox.screens.at(1).page, 0x1F));
  EXPECT_EQ(runs[0].dosbox.screens.at(0).page.rowText(24), StatusLine + " ");
  EXPECT_EQ(runs[0].dosbox.border, 1);
  EXPECT_EQ(runs[3].dosbox.screens.at(0).page.rowText(24).substr(0, 69), PausePrompt);
  // ColorByte 9Fh: white on light blue, not blinking; border 9.
  EXPECT_TRUE(AllIn(runs[4].dosbox.screens.at(1).page, 0x9F));
  EXPECT_EQ(runs[4].dosbox.border, 9);
  EXPECT_TRUE(AllIn(runs[5].dosbox.screens.at(0).page, 0x00));
  EXPECT_EQ(runs[5].dosbox.border, 0);
  ASSERT_EQ(runs[6].dosbox.screens.size(), 2u);
  EXPECT_TRUE(AllIn(runs[6].dosbox.screens[1].page, 0x4E));
  EXPECT_EQ(runs[6].dosbox.screens[1].page.rowText(0), std::string(80, ' '));
  EXPECT_EQ(runs[6].dosbox.screens[1].shape, (pcsim::CursorShape{6, 7}));
  EXPECT_EQ(runs[6].dosbox.border, 4);
}

TEST(Adapters, Vga) {
  ExpectColour(RunOnBoth(dosbox::VideoCard::Vga, AdapterCases()));
}

TEST(Adapters, Ega) {
  ExpectColour(RunOnBoth(dosbox::VideoCard::Ega, AdapterCases()));
}

TEST(Adapters, Cga) {
  ExpectColour(RunOnBoth(dosbox::VideoCard::Cga, AdapterCases()));
}

// Monochrome: cleared in 07h whatever ColorByte says, and the cursor back in
// the monochrome shape.  (That the border stays as it was is part of the
// agreement: the emulated PC sees no border call.)
TEST(Adapters, Hercules) {
  const std::vector<CaseRuns> runs = RunOnBoth(dosbox::VideoCard::Hercules, AdapterCases());
  ASSERT_EQ(runs.size(), 7u);
  for (const CaseRuns& run : runs) {
    EXPECT_EQ(run.dosbox.exitCode, 0);
    for (const Screen& screen : run.dosbox.screens) EXPECT_TRUE(AllIn(screen.page, 0x07));
    EXPECT_EQ(run.dosbox.screens.back().shape, (pcsim::CursorShape{0x0C, 0x0D}));
  }
  for (const CaseRuns* run : {&runs[0], &runs[1], &runs[4]}) {
    EXPECT_EQ(PagesAtKeyRequests(run->dosbox), PagingPages);
  }
  EXPECT_EQ(PagesAtKeyRequests(runs[3].dosbox), PausePages);
  EXPECT_EQ(runs[0].dosbox.screens.at(0).page.rowText(24), StatusLine + " ");
  EXPECT_EQ(runs[2].dosbox.standardOutput.substr(0, StatusLine.size() + 8),
            StatusLine + "Line 0\r\n");
}

// The VGA's blink state before and after the Viewer (blink_state.hpp).  The
// CGA's mode-control register, which the Viewer writes as well, does not reach
// a VGA.
TEST(Adapters, VgaBlinkingIsOffAfterTheViewer) {
  ExpectBlinkingOffAfterTheViewer(dosbox::RunDosbox(BlinkStateRequest()));
}

}  // namespace
}  // namespace quillet::dosbox_viewer_test
