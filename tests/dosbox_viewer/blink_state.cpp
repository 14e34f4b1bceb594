#include "tests/dosbox_viewer/blink_state.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "harness/dosbox/program_runs.hpp"
#include "harness/support/viewer_run.hpp"
#include "tests/dosbox_viewer/case_runs.hpp"

namespace quillet::dosbox_viewer_test {
namespace {

namespace keys = pcsim::keys;

constexpr size_t Steps = 3;
constexpr uint8_t BlinkBit = 0x08;  // of the mode control register

const std::vector<pcsim::Key> Keys{keys::PgDn, keys::Esc};

std::vector<uint8_t> Program() {
  return viewer_test::Generate(viewer_test::NumberedLines(30), {"$9F"});
}

dosbox::ProgramStep ReadMode(const std::string& file) {
  dosbox::ProgramStep step;
  step.command = dosbox::RunnerFolder + "\\SCREEN.COM";
  step.tail = " /A " + dosbox::RunnerFolder + "\\" + file;
  step.clearAttribute.reset();
  step.dumpScreen = false;
  return step;
}

}  // namespace

dosbox::DosboxRequest BlinkStateRequest() {
  dosbox::DosboxRequest request;
  request.videoCard = dosbox::VideoCard::Vga;
  const std::vector<uint8_t> bytes = Program();
  request.files["T.COM"].bytes = std::string(bytes.begin(), bytes.end());
  request.runnerFiles["K.BIN"] = KeyBytes(Keys);
  dosbox::ProgramStep viewer;
  viewer.command = "C:\\T.COM";
  viewer.standardInput = dosbox::RunnerFolder + "\\K.BIN";
  viewer.redirectStandardOutput = false;
  return dosbox::WithSteps(std::move(request),
                           {ReadMode("BEFORE.BIN"), viewer, ReadMode("AFTER.BIN")});
}

void ExpectBlinkingOffAfterTheViewer(const dosbox::DosboxResult& run) {
  const dosbox::ProgramRuns runs = dosbox::StepResults(run, Steps);
  ASSERT_TRUE(runs.run.finishedInTime) << runs.run.log;
  for (const dosbox::StepResult& step : runs.steps) EXPECT_EQ(step.exitCode, 0);
  for (const auto& [file, blinking] : {std::pair{"BEFORE.BIN", true}, {"AFTER.BIN", false}}) {
    SCOPED_TRACE(file);
    const auto found = runs.run.runnerFiles.find(file);
    ASSERT_NE(found, runs.run.runnerFiles.end());
    ASSERT_EQ(found->second.size(), 1u);
    EXPECT_EQ((static_cast<uint8_t>(found->second[0]) & BlinkBit) != 0, blinking);
  }
  // The emulated PC's VGA ends in the same state.
  const pcsim::RunReport emulated = viewer_test::RunViewer(Program(), viewer_test::With(Keys));
  EXPECT_EQ(emulated.attributeBlinking, false);
}

}  // namespace quillet::dosbox_viewer_test
