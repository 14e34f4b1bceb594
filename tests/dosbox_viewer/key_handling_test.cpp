// The paging keys in DOSBox: which lines each key brings, in screen memory, on
// the console and in a redirected standard output, and pause-only mode.
#include <gtest/gtest.h>

#include "harness/support/viewer_run.hpp"
#include "tests/dosbox_viewer/case_runs.hpp"
#include "tests/dosbox_viewer/viewer_cases.hpp"
#include "tests/dosbox_viewer/viewer_texts.hpp"

namespace quillet::dosbox_viewer_test {
namespace {

using pcsim::Key;
using viewer_test::Lines;
using viewer_test::NumberedLines;
namespace keys = pcsim::keys;

const std::vector<std::vector<int>> PagingTourPages{
    Lines(0, 23),  Lines(24, 47), Lines(48, 71), Lines(72, 95), Lines(96, 99),
    Lines(76, 99), Lines(52, 75), Lines(28, 51), Lines(27, 50), Lines(28, 51),
    Lines(0, 23),  Lines(76, 99), Lines(77, 99), Lines(77, 99)};

// The lines of the pages as the standard-output page writes them.
std::string PagesText(const std::vector<std::vector<int>>& pages) {
  std::string text;
  for (const std::vector<int>& page : pages) {
    for (int line : page) {
      if (line >= 0) text += "Line " + std::to_string(line) + "\r\n";
    }
  }
  return text;
}

void ExpectBlankScreen(const Screen& screen, uint8_t attribute) {
  for (int row = 0; row < pcsim::ScreenRows; ++row) {
    for (int column = 0; column < pcsim::ScreenColumns; ++column) {
      ASSERT_EQ(screen.page.cell(row, column), (pcsim::Cell{' ', attribute}))
          << "row " << row << ", column " << column;
    }
  }
}

TEST(PagingTour, InScreenMemoryOnTheConsoleAndInAFile) {
  const std::vector<CaseRuns> runs = RunOnBoth(dosbox::VideoCard::Vga, PagingTourCases());
  for (const CaseRuns& run : runs) {
    EXPECT_EQ(run.dosbox.exitCode, 0);
    ASSERT_EQ(run.dosbox.screens.size(), PagingTourPages.size() + 1);
    ExpectBlankScreen(run.dosbox.screens.back(), 0x1F);
    EXPECT_EQ(run.dosbox.screens.back().shape, (pcsim::CursorShape{6, 7}));
  }

  const Outcome& screenMemory = runs[0].dosbox;
  EXPECT_EQ(PagesAtKeyRequests(screenMemory), PagingTourPages);
  EXPECT_EQ(screenMemory.screens[0].page.rowText(24), StatusLine + " ");
  EXPECT_EQ(screenMemory.screens[0].page.cell(0, 0), (pcsim::Cell{'L', 0x1F}));
  EXPECT_EQ(screenMemory.screens[0].shape, (pcsim::CursorShape{0x20, 0x00}));
  EXPECT_EQ(screenMemory.border, 1);

  EXPECT_EQ(PagesAtKeyRequests(runs[1].dosbox), PagingTourPages);
  EXPECT_EQ(runs[1].dosbox.screens[0].page.rowText(24), StatusLine + " ");

  EXPECT_EQ(runs[2].dosbox.standardOutput, StatusLine + PagesText(PagingTourPages));
}

// Keys that are none of the paging keys nor Esc, the letters that share the
// codes of the paging keys, Esc as the first key, and texts of no line, a few
// lines, one page and a page and a bit.
TEST(Keys, OtherKeysLettersEscFirstAndShortTexts) {
  const std::vector<Key>& outside = OtherKeys;
  const std::vector<Key>& paging = ShortTextKeys;
  const std::vector<CaseRuns> runs = RunOnBoth(dosbox::VideoCard::Vga, KeyCases());
  ASSERT_EQ(runs.size(), 10u);
  for (const CaseRuns& run : runs) EXPECT_EQ(run.dosbox.exitCode, 0);

  std::vector<std::vector<int>> unmoved(outside.size() - 1, Lines(0, 23));
  unmoved.push_back(Lines(24, 47));
  EXPECT_EQ(PagesAtKeyRequests(runs[0].dosbox), unmoved);
  EXPECT_EQ(
      PagesAtKeyRequests(runs[1].dosbox),
      (std::vector<std::vector<int>>{Lines(0, 23), Lines(24, 47), Lines(48, 71), Lines(24, 47),
                                     Lines(23, 46), Lines(24, 47), Lines(0, 23), Lines(76, 99)}));
  // Esc on the first page: one key request, and the screen blank in ColorByte.
  ASSERT_EQ(runs[2].dosbox.screens.size(), 2u);
  ExpectBlankScreen(runs[2].dosbox.screens[1], 0x1F);
  EXPECT_EQ(runs[3].dosbox.standardOutput, StatusLine + PagesText({Lines(0, 23)}));

  EXPECT_EQ(PagesAtKeyRequests(runs[4].dosbox),
            (std::vector<std::vector<int>>{Lines(0, 23), Lines(24, 29), Lines(6, 29), Lines(6, 29),
                                           Lines(0, 23), Lines(0, 23), Lines(1, 24), Lines(0, 23),
                                           Lines(6, 29), Lines(7, 29)}));
  EXPECT_EQ(PagesAtKeyRequests(runs[5].dosbox),
            (std::vector<std::vector<int>>{Lines(0, 23), Lines(0, 23), Lines(0, 23), Lines(0, 23),
                                           Lines(0, 23), Lines(0, 23), Lines(1, 23), Lines(0, 23),
                                           Lines(0, 23), Lines(1, 23)}));
  const std::vector<std::vector<int>> fiveLines(paging.size(), Lines(0, 4));
  EXPECT_EQ(PagesAtKeyRequests(runs[6].dosbox), fiveLines);
  EXPECT_EQ(runs[7].dosbox.standardOutput, StatusLine + PagesText(fiveLines));
  // No line: the text area stays empty, the legend stays.
  for (const Screen& screen : runs[8].dosbox.screens) {
    if (screen.moment != pcsim::Snapshot::Moment::KeyRequest) continue;
    EXPECT_EQ(viewer_test::LinesOnRows(screen.page), Lines(0, -1));
    EXPECT_EQ(screen.page.rowText(24), StatusLine + " ");
  }
  EXPECT_EQ(runs[9].dosbox.standardOutput, StatusLine);
}

// Pause-only mode: every key but Esc pages on, and at the end shows the last 24
// lines again; the prompt stands where the cursor stood.
TEST(PauseOnly, PagesOnWithAnyKeyAndShowsThePromptWhereTheCursorStood) {
  const std::vector<CaseRuns> runs = RunOnBoth(dosbox::VideoCard::Vga, PauseOnlyCases());
  ASSERT_EQ(runs.size(), 4u);
  for (const CaseRuns& run : runs) EXPECT_EQ(run.dosbox.exitCode, 0);
  const std::vector<std::vector<int>> pages{Lines(0, 23),  Lines(24, 47), Lines(48, 71),
                                            Lines(72, 95), Lines(96, 99), Lines(76, 99),
                                            Lines(76, 99)};
  EXPECT_EQ(runs[0].dosbox.standardOutput, PausePrompt + PagesText(pages));
  EXPECT_EQ(PagesAtKeyRequests(runs[1].dosbox), pages);
  EXPECT_EQ(runs[1].dosbox.screens[0].page.rowText(24).substr(0, PausePrompt.size()), PausePrompt);
  // Started higher up, the prompt lies in the text area, and the page clears it.
  EXPECT_EQ(PagesAtKeyRequests(runs[2].dosbox), pages);
  EXPECT_EQ(runs[2].dosbox.screens[0].page.rowText(24), std::string(80, ' '));
  ASSERT_EQ(runs[3].dosbox.screens.size(), 2u);
  ExpectBlankScreen(runs[3].dosbox.screens[1], 0x1F);
}

}  // namespace
}  // namespace quillet::dosbox_viewer_test
