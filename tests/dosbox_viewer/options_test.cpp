// The one option in DOSBox: every command tail in Tails and its edge cases, typed
// at the prompt where DOSBox's shell hands the tail on unchanged and through
// LAUNCH.COM always; the help text; a standard output DOS refuses.
#include <gtest/gtest.h>

#include "harness/support/viewer_run.hpp"
#include "tests/dosbox_viewer/case_runs.hpp"
#include "tests/dosbox_viewer/viewer_cases.hpp"
#include "tests/dosbox_viewer/viewer_texts.hpp"

namespace quillet::dosbox_viewer_test {
namespace {

// The retrace waits of /c take time, not screen space: in DOSBox /c looks like
// no option, and the emulated PC's own tests count its waits.
const char* NameOf(Mode mode) {
  switch (mode) {
    case Mode::ScreenMemory:
      return "screen memory";
    case Mode::StandardOutput:
      return "standard output";
    case Mode::PauseOnly:
      return "pause only";
    case Mode::Help:
      break;
  }
  return "help";
}

// From a run with standard output in a file.
Mode ModeOf(const Outcome& outcome) {
  if (outcome.exitCode == 1) {
    EXPECT_EQ(outcome.standardOutput, ViewerHelp());
    return Mode::Help;
  }
  EXPECT_EQ(outcome.exitCode, 0);
  const std::string& out = outcome.standardOutput;
  if (out.starts_with(PausePrompt + "Line 0\r\n")) return Mode::PauseOnly;
  if (out.starts_with(StatusLine + "Line 0\r\n")) return Mode::StandardOutput;
  EXPECT_EQ(out, StatusLine);
  // Through the launcher, the first page at the first key request.
  if (!outcome.screens.empty() &&
      outcome.screens[0].moment == pcsim::Snapshot::Moment::KeyRequest) {
    EXPECT_EQ(outcome.screens[0].page.rowText(0).substr(0, 7), std::string("Line 0\0", 7));
  }
  return Mode::ScreenMemory;
}

TEST(Options, EveryTailThroughTheLauncherAndTypedAtThePrompt) {
  std::vector<Mode> modes;
  const std::vector<ViewerCase> cases = TailCases(&modes);
  const std::vector<CaseRuns> runs = RunOnBoth(dosbox::VideoCard::Vga, cases);
  ASSERT_EQ(runs.size(), cases.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_STREQ(NameOf(ModeOf(runs[i].dosbox)), NameOf(modes[i]));
  }
}

// The help text on the console, where it stays after the end: written at the
// cursor, the screen otherwise untouched, the cursor shape back.
TEST(Options, HelpTextOnTheConsoleAndARefusedStandardOutput) {
  const std::vector<CaseRuns> runs = RunOnBoth(dosbox::VideoCard::Vga, HelpAndClosedOutputCases());
  ASSERT_EQ(runs.size(), 7u);
  for (const CaseRuns& run : runs) {
    EXPECT_EQ(run.dosbox.exitCode, 1);
    EXPECT_EQ(run.dosbox.standardOutput, "");
  }
  // At the prompt the screen after the end; through the launcher the end alone,
  // as no key was asked for.
  const std::string help = ViewerHelp();
  for (const CaseRuns* run : {&runs[0], &runs[1]}) {
    ASSERT_EQ(run->dosbox.screens.size(), 1u);
    const pcsim::Page& page = run->dosbox.screens[0].page;
    std::string shown;
    for (int row = 0; row < 5; ++row) {
      std::string line = page.rowText(row);
      shown += line.substr(0, line.find_last_not_of(' ') + 1) + "\r\n";
    }
    EXPECT_EQ(shown, help);
    EXPECT_EQ(page.rowText(5), std::string(80, ' '));
    EXPECT_EQ(page.cell(0, 0).attribute, 0x07);
    EXPECT_EQ(run->dosbox.screens[0].cursor, (pcsim::CursorPosition{5, 0}));
  }
  EXPECT_EQ(runs[1].dosbox.screens[0].shape, (pcsim::CursorShape{6, 7}));
  const pcsim::Page& scrolled = runs[2].dosbox.screens.at(0).page;
  EXPECT_EQ(scrolled.rowText(19).substr(0, 8), "Com File");
  EXPECT_EQ(scrolled.rowText(23).substr(0, 9), "  /p:use ");
  EXPECT_EQ(runs[2].dosbox.screens[0].cursor, (pcsim::CursorPosition{24, 0}));
  // A refused legend stops after the screen was prepared: filled, not cleared.
  for (const CaseRuns* run : {&runs[4], &runs[5], &runs[6]}) {
    ASSERT_EQ(run->dosbox.screens.size(), 1u);
    EXPECT_EQ(run->dosbox.screens[0].page.cell(0, 0), (pcsim::Cell{' ', 0x1F}));
    EXPECT_EQ(run->dosbox.screens[0].page.cell(24, 79), (pcsim::Cell{' ', 0x1F}));
    EXPECT_EQ(run->dosbox.border, 1);
  }
}

}  // namespace
}  // namespace quillet::dosbox_viewer_test
