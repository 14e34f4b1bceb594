// The DOSBox-X runner itself, on tiny programs whose bytes are written out here:
// exit codes through the ladder, every byte value of a file on two drives, and a
// hung run given up at its time limit without taking the next run with it, and
// runs that change the code page with keyb.  One browser a test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/dosbox/program_runs.hpp"
#include "harness/dosbox_x/dosbox_x_run.hpp"

namespace quillet::dosbox_x {
namespace {

using dosbox::DosboxRequest;
using dosbox::ProgramStep;

std::string Bytes(std::initializer_list<uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// mov ah,4Ch / mov al,code / int 21h
std::string ExitWith(uint8_t code) {
  return Bytes({0xB4, 0x4C, 0xB0, code, 0xCD, 0x21});
}

// jmp $
const std::string Hang = Bytes({0xEB, 0xFE});

std::string EveryByte() {
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
  return bytes + bytes;
}

ProgramStep Step(const std::string& command, const std::string& tail = "") {
  ProgramStep step;
  step.command = command;
  step.tail = tail;
  step.dumpScreen = false;
  return step;
}

TEST(DosboxXRunner, ExitCodesFilesOnTwoDrivesAndAHungRunGivenUp) {
  const std::vector<int> codes{0, 1, 9, 100, 128, 255};
  DosboxRequest request;
  std::vector<ProgramStep> steps;
  for (int code : codes) {
    const std::string name = "X" + std::to_string(code) + ".COM";
    request.files[name].bytes = ExitWith(static_cast<uint8_t>(code));
    steps.push_back(Step("C:\\" + name));
  }
  request.files["D:DATA/ALL.BIN"].bytes = EveryByte();
  steps.push_back(Step("COPY", " /B D:\\DATA\\ALL.BIN C:\\COPY.BIN"));
  const Bundle finishing{dosbox::WithSteps(request, steps), Processor::Intel8086};

  DosboxRequest hung;
  hung.files["HANG.COM"].bytes = Hang;
  hung.timeLimit = std::chrono::seconds(3);
  const Bundle hanging{dosbox::WithSteps(hung, {Step("C:\\HANG.COM")}), Processor::Auto};

  const std::vector<dosbox::DosboxResult> runs = RunDosboxX({finishing, hanging, finishing});
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_FALSE(runs[1].finishedInTime) << runs[1].log;
  for (size_t run : {0u, 2u}) {
    SCOPED_TRACE("run " + std::to_string(run));
    ASSERT_TRUE(runs[run].finishedInTime) << runs[run].log;
    const dosbox::ProgramRuns results = dosbox::StepResults(runs[run], steps.size());
    for (size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(results.steps[i].exitCode, codes[i]);
    ASSERT_TRUE(runs[run].files.contains("COPY.BIN"));
    EXPECT_TRUE(runs[run].files.at("COPY.BIN") == EveryByte());
    EXPECT_TRUE(runs[run].files.at("D:DATA/ALL.BIN") == EveryByte());
  }
}

// Once keyb has changed the code page DOSBox-X runs no more of its autoexec:
// a run that does must still end and hand its files back, also when it goes
// back to 437 before its end.
TEST(DosboxXRunner, EndsARunThatChangesTheCodePage) {
  DosboxRequest request;
  request.batchLines = {"KEYB RU 866 >NUL", "ECHO DONE>C:\\DONE.TXT"};
  DosboxRequest back = request;
  back.batchLines.insert(back.batchLines.begin() + 1, "KEYB US 437 >NUL");
  const std::vector<dosbox::DosboxResult> runs =
      RunDosboxX({{request, Processor::Intel8086}, {back, Processor::Auto}});
  ASSERT_EQ(runs.size(), 2u);
  for (const dosbox::DosboxResult& run : runs) {
    ASSERT_TRUE(run.finishedInTime) << run.log;
    ASSERT_TRUE(run.files.contains("DONE.TXT")) << run.log;
    EXPECT_EQ(run.files.at("DONE.TXT"), "DONE\r\n");
  }
}

TEST(DosboxXRunner, RefusesReadOnlyFiles) {
  DosboxRequest request;
  request.files["IN.TXT"] = {"text", true};
  EXPECT_THROW(RunDosboxX({{request, Processor::Auto}}), std::invalid_argument);
}

}  // namespace
}  // namespace quillet::dosbox_x
