// QUILGEN.COM's start-up with too little memory, made so in DOSBox by LEAVE.COM,
// which keeps all but the last n KiB of memory resident.
#include <gtest/gtest.h>

#include <string>

#include "harness/support/expected_console.hpp"
#include "tests/dos/quilgen_runs.hpp"

namespace quillet::test_support {
namespace {

// Leaves about kib KiB of memory free for what follows.
dosbox::ProgramStep Leave(int kib) {
  dosbox::ProgramStep step;
  step.command = "C:\\RUNNER\\LEAVE.COM";
  step.tail = " " + std::to_string(kib);
  step.dumpScreen = false;
  return step;
}

TEST(QuilgenComMemory, TooLittleForImageBuffersAndStack_Report008BeforeAnything) {
  dosbox::DosboxRequest request = QuilgenRequest({{"IN.TXT", "x\r\n"}, {"NEXT.TXT", "x\r\n"}});
  request.helpers = {"LEAVE.COM"};
  // The program needs about 7 KiB from its PSP on (image, buffers and stack): 9 KiB
  // do; 6 KiB hold the file, which DOS loads, but not the rest.
  const dosbox::ProgramRuns dos = dosbox::RunPrograms(
      request, {Leave(9), QuilgenStep({"IN.TXT"}), Leave(6), QuilgenStep({"NEXT.TXT"})});
  ASSERT_TRUE(dos.run.finishedInTime) << dos.run.log;
  EXPECT_EQ(dos.steps[0].exitCode, 0);
  EXPECT_EQ(dos.steps[1].exitCode, 0);
  EXPECT_EQ(dos.run.files.count("IN.COM"), 1u);

  EXPECT_EQ(dos.steps[2].exitCode, 0);
  EXPECT_EQ(dos.steps[3].exitCode, 8);
  EXPECT_EQ(dos.steps[3].standardOutput, "Runtime error 008 at 0004:0001.\r\n");
  ASSERT_TRUE(dos.steps[3].screen);
  EXPECT_EQ(dos.steps[3].screen->text(), "");  // not even the banner
  EXPECT_EQ(dos.run.files.count("NEXT.COM"), 0u);
}

}  // namespace
}  // namespace quillet::test_support
