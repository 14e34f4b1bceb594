/*
 * Builds one DOSBox run that types the Viewer twice at the prompt, with Esc fed from a file, and
 * later judges from exit code and standard output which mode each tail gave. The check reads the
 * steps by position, so it fits only a result of this request.
 */
#include "tests/dosbox_viewer/shell_tails.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/dosbox/program_runs.hpp"
#include "harness/support/viewer_run.hpp"
#include "tests/dosbox_viewer/viewer_texts.hpp"

namespace quillet::dosbox_viewer_test {
namespace {

// Must match the number of steps passed to WithSteps below.
constexpr size_t Steps = 2;

}  // namespace

dosbox::DosboxRequest ShellTailsRequest() {
  const std::vector<uint8_t> program = viewer_test::Generate(viewer_test::NumberedLines(30));
  dosbox::DosboxRequest request;
  request.files["T.COM"].bytes = std::string(program.begin(), program.end());
  request.files["ESC.BIN"].bytes = "\x1B";
  dosbox::ProgramStep straightAfter;
  straightAfter.command = "C:\\T.COM";
  straightAfter.tail = "/s";
  straightAfter.standardInput = "C:\\ESC.BIN";
  dosbox::ProgramStep loneBlank = straightAfter;
  loneBlank.tail = " ";
  return dosbox::WithSteps(std::move(request), {straightAfter, loneBlank});
}

void ExpectTheShellChangedTheTails(const dosbox::DosboxResult& run) {
  const dosbox::ProgramRuns runs = dosbox::StepResults(run, Steps);
  ASSERT_TRUE(runs.run.finishedInTime) << runs.run.log;
  EXPECT_EQ(runs.steps[0].exitCode, 0);
  EXPECT_TRUE(runs.steps[0].standardOutput.starts_with(StatusLine + "Line 0\r\n"));
  EXPECT_EQ(runs.steps[1].exitCode, 0);
  // The legend with no text behind it marks screen-memory mode.
  EXPECT_EQ(runs.steps[1].standardOutput, StatusLine);
}

}  // namespace quillet::dosbox_viewer_test
