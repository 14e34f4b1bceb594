// QUILGEN.COM's console in DOSBox: messages straight into screen memory at the
// cursor, in the attribute found there, with scrolling and wrapping; a text mode
// set where there is none; standard output reserved for the run-time error report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/support/expected_console.hpp"
#include "tests/dos/quilgen_runs.hpp"

namespace quillet::test_support {
namespace {

using dosbox::ProgramStep;
using dosbox::ScreenDump;

const std::string Title = "Quillet  ASCII to COM file utility  Ver. 1.10B.";
const std::string Screen = "C:\\RUNNER\\SCREEN.COM";

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

TEST(QuilgenComConsole, ScreenMemoryAtTheCursor_InItsAttribute) {
  const std::string longWord(70, 'w');
  ProgramStep blinking = QuilgenStep({});
  blinking.clearAttribute = 0xCE;
  ProgramStep graphics = QuilgenStep({});
  graphics.videoMode = 0x13;
  graphics.clearAttribute.reset();
  ProgramStep scrolling = QuilgenStep({});
  scrolling.clearAttribute.reset();
  scrolling.before = {Screen + " /C 1E", Screen + " /P 0A 00", "ECHO MARKER", Screen + " /P 18 00"};
  ProgramStep wrapping = QuilgenStep({"IN.TXT", "31", longWord});
  ProgramStep narrow = QuilgenStep({"IN.TXT"});  // last: the mode stays for what follows
  narrow.videoMode = 0x01;
  narrow.clearAttribute.reset();

  const dosbox::ProgramRuns dos = dosbox::RunPrograms(
      QuilgenRequest({{"IN.TXT", "x\r\n"}}), {blinking, graphics, scrolling, wrapping, narrow});
  ASSERT_TRUE(dos.run.finishedInTime) << dos.run.log;
  for (const dosbox::StepResult& step : dos.steps) {
    ASSERT_TRUE(step.screen);
    EXPECT_EQ(step.standardOutput, "");  // messages never go through standard output
  }

  // The attribute at the cursor, with bit 7 cleared; cells not written keep theirs.
  const ScreenDump& first = *dos.steps[0].screen;
  EXPECT_EQ(first.text(), WithoutTrailingBlanks(Banner + UsageText));
  EXPECT_EQ(first.attribute(0, 0), 0x4E);
  EXPECT_EQ(first.attribute(8, 72), 0x4E);
  EXPECT_EQ(first.attribute(0, 60), 0xCE);
  EXPECT_EQ(first.cursorRow(), 9);
  EXPECT_EQ(first.cursorColumn(), 0);

  // A graphics mode gives way to mode 3, which clears the screen in attribute 07h.
  const ScreenDump& second = *dos.steps[1].screen;
  EXPECT_EQ(second.videoMode(), 3);
  EXPECT_EQ(second.text(), WithoutTrailingBlanks(Banner + UsageText));
  EXPECT_EQ(second.attribute(0, 0), 0x07);

  // From the last row, every line end scrolls the screen up one row; the new rows
  // are blank in the message attribute.
  const ScreenDump& third = *dos.steps[2].screen;
  EXPECT_EQ(third.rowText(1), "MARKER");
  const std::vector<std::string> expected = LinesOf(WithoutTrailingBlanks(Banner + UsageText));
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(third.rowText(15 + i), expected[i]);
  EXPECT_EQ(third.rowText(24), "");
  EXPECT_EQ(third.attribute(24, 79), 0x1E);
  EXPECT_EQ(third.cursorRow(), 24);
  EXPECT_EQ(third.cursorColumn(), 0);

  // A line longer than the screen is wide goes on in the next row.
  const ScreenDump& fourth = *dos.steps[3].screen;
  const std::string message = "Parameter unknown: " + longWord;
  EXPECT_EQ(fourth.rowText(2), message.substr(0, 80));
  EXPECT_EQ(fourth.rowText(3), message.substr(80));
  EXPECT_EQ(fourth.cursorRow(), 4);
  EXPECT_EQ(dos.steps[3].exitCode, 1);

  // Mode 1 stays, 40 columns wide: both banner lines run on into the next row.
  // Two 40-column rows make one 80-cell row of the dump.
  const ScreenDump& fifth = *dos.steps[4].screen;
  EXPECT_EQ(fifth.videoMode(), 1);
  EXPECT_EQ(fifth.rowText(0), Title);
  EXPECT_EQ(fifth.rowText(1), "Copyright (c) 2026 the Quillet developers.");
  EXPECT_EQ(fifth.rowText(2), std::string(40, ' ') + "Working.   Finished.");
  EXPECT_EQ(fifth.cursorRow(), 5);
  EXPECT_EQ(fifth.cursorColumn(), 20);
}

TEST(QuilgenComConsole, MonochromeAndColourAdapters) {
  for (const auto& [videoCard, mode] :
       std::vector<std::pair<dosbox::VideoCard, uint8_t>>{{dosbox::VideoCard::Hercules, 7},
                                                          {dosbox::VideoCard::Cga, 4},
                                                          {dosbox::VideoCard::Ega, 0x10}}) {
    dosbox::DosboxRequest request = QuilgenRequest({{"IN.TXT", "x\r\n"}});
    request.videoCard = videoCard;
    ProgramStep step = QuilgenStep({"IN.TXT"});
    if (mode != 7) {
      step.videoMode = mode;  // a graphics mode: mode 3 takes its place
      step.clearAttribute.reset();
    }
    const dosbox::ProgramRun run = dosbox::RunProgram(request, step);
    ASSERT_TRUE(run.run.finishedInTime) << run.run.log;
    ASSERT_TRUE(run.step.screen);
    EXPECT_EQ(run.step.screen->videoMode(), mode == 7 ? 7 : 3);
    EXPECT_EQ(run.step.screen->text(), Banner + "\nWorking.   Finished.\n");
    EXPECT_EQ(run.step.exitCode, 0);
    EXPECT_EQ(run.run.files.count("IN.COM"), 1u);
  }
}

// DOSBox answers a create of a read-only file or of a directory with error 2,
// where DOS answers 5 (the host build says 005 for both).
TEST(QuilgenComConsole, StandardOutput_HoldsNothingButTheRunTimeErrorReport) {
  dosbox::DosboxRequest request =
      QuilgenRequest({{"OK.TXT", "x\r\n"},
                      {"RO.TXT", "x\r\n"},
                      {"DIR.TXT", "x\r\n"},
                      {"DIR.COM/INSIDE.TXT", "a directory named like the output"}});
  request.files["RO.COM"] = dosbox::DosFile{"keep", true};
  ProgramStep shown = QuilgenStep({"RO.TXT"});
  shown.redirectStandardOutput = false;
  const dosbox::ProgramRuns dos = dosbox::RunPrograms(
      request, {QuilgenStep({"OK.TXT"}), QuilgenStep({"RO.TXT"}), QuilgenStep({"DIR.TXT"}), shown});
  ASSERT_TRUE(dos.run.finishedInTime) << dos.run.log;

  EXPECT_EQ(dos.steps[0].exitCode, 0);
  EXPECT_EQ(dos.steps[0].standardOutput, "");
  for (size_t i : {1, 2}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(dos.steps[i].exitCode, 2);
    EXPECT_EQ(dos.steps[i].standardOutput, "Runtime error 002 at 0002:0003.\r\n");
    ASSERT_TRUE(dos.steps[i].screen);
    EXPECT_EQ(dos.steps[i].screen->text(), Banner);
  }
  EXPECT_EQ(dos.run.files.at("RO.COM"), "keep");
  // Not redirected, the report shows where DOS's standard output goes: the screen.
  ASSERT_TRUE(dos.steps[3].screen);
  EXPECT_EQ(dos.steps[3].screen->text(), Banner + "Runtime error 002 at 0002:0003.\n");
}

}  // namespace
}  // namespace quillet::test_support
