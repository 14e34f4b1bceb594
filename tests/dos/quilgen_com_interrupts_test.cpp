// QUILGEN.COM's interrupt handlers in DOSBox, with INJECT.COM making Ctrl-Break,
// a critical error, a Ctrl-C that DOS detects and a divide error happen in the
// middle of one of its DOS calls, and LOWMEM.COM showing the interrupt vectors and
// the keyboard buffer before and after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/support/expected_console.hpp"
#include "tests/dos/quilgen_runs.hpp"

namespace quillet::test_support {
namespace {

using dosbox::ProgramStep;

const std::string Runner = "C:\\RUNNER\\";

ProgramStep Injected(const std::string& event, const std::string& input) {
  ProgramStep step = QuilgenStep({input});
  step.before = {Runner + "INJECT.COM " + event};
  return step;
}

ProgramStep LowMemory(const std::string& name) {
  ProgramStep step;
  step.command = Runner + "LOWMEM.COM";
  step.tail = " " + Runner + name;
  step.clearAttribute.reset();
  step.dumpScreen = false;
  return step;
}

uint32_t Vector(const std::string& lowMemory, int number) {
  uint32_t vector = 0;
  for (int i = 3; i >= 0; --i)
    vector = vector << 8 | static_cast<uint8_t>(lowMemory.at(number * 4 + i));
  return vector;
}

uint16_t Word(const std::string& lowMemory, size_t offset) {
  return static_cast<uint16_t>(static_cast<uint8_t>(lowMemory.at(offset)) |
                               static_cast<uint8_t>(lowMemory.at(offset + 1)) << 8);
}

TEST(QuilgenComInterrupts, EachEndsTheRun_VectorsPutBack) {
  std::string thirty;
  for (int i = 10; i < 40; ++i) thirty += "line " + std::to_string(i) + "\r\n";
  dosbox::DosboxRequest request = QuilgenRequest({{"T30.TXT", thirty}, {"T1.TXT", "x\r\n"}});
  request.helpers = {"INJECT.COM", "LOWMEM.COM"};
  request.batchLines = {Runner + "LOWMEM.COM " + Runner + "BEFORE.BIN"};

  const dosbox::ProgramRuns dos = dosbox::RunPrograms(
      request, {
                   Injected("B 40 100", "T30.TXT"),  // in the middle of the template
                   LowMemory("AFTER.BIN"),
                   Injected("C 3C 1 02", "T1.TXT"),  // drive not ready, at the create
                   Injected("C 3F 1 0B", "T1.TXT"),  // read fault, at the first read
                   Injected("K 40 5", "T1.TXT"),
                   Injected("Z 40 5", "T1.TXT"),
                   LowMemory("LAST.BIN"),
               });
  ASSERT_TRUE(dos.run.finishedInTime) << dos.run.log;
  for (size_t i : {0, 2, 3, 4, 5}) ASSERT_TRUE(dos.steps[i].screen) << i;

  // Ctrl-Break acts at the next console write, the dot of line 25: the keyboard
  // buffer is emptied, "^C" and a line end are written, exit code 255.  The file
  // keeps what was written: the template and 24 records.
  EXPECT_EQ(dos.steps[0].exitCode, 255);
  EXPECT_EQ(dos.steps[0].standardOutput, "");
  EXPECT_EQ(dos.steps[0].screen->text(), Banner + "\nWorking..^C\n");
  EXPECT_EQ(dos.steps[0].screen->cursorRow(), 4);
  EXPECT_EQ(dos.steps[0].screen->cursorColumn(), 0);
  EXPECT_EQ(dos.run.files.at("T30.COM").size(), 1350u + 24 * 8);
  const std::string& after = dos.run.runnerFiles.at("AFTER.BIN");
  EXPECT_EQ(Word(after, 0x41A), Word(after, 0x41C)) << "the keyboard buffer is not empty";

  // A critical error shows no prompt: the call fails with 150 plus its code.
  EXPECT_EQ(dos.steps[2].exitCode, 152);
  EXPECT_EQ(dos.steps[2].standardOutput, "Runtime error 152 at 0002:0003.\r\n");
  EXPECT_EQ(dos.steps[2].screen->text(), Banner);
  EXPECT_EQ(dos.steps[3].exitCode, 161);
  EXPECT_EQ(dos.steps[3].standardOutput, "Runtime error 161 at 0003:0003.\r\n");

  // A Ctrl-C that DOS detects ends the run at once, without a message.
  EXPECT_EQ(dos.steps[4].exitCode, 255);
  EXPECT_EQ(dos.steps[4].standardOutput, "");
  EXPECT_EQ(dos.steps[4].screen->text(), Banner + "\nWorking.\n");

  // A divide error ends the run with a report of its own.
  EXPECT_EQ(dos.steps[5].exitCode, 200);
  EXPECT_EQ(dos.steps[5].standardOutput, "Runtime error 200 at 0004:0002.\r\n");
  EXPECT_EQ(dos.run.files.at("T1.COM").size(), 4u);

  const std::string& before = dos.run.runnerFiles.at("BEFORE.BIN");
  for (const std::string* later : {&after, &dos.run.runnerFiles.at("LAST.BIN")}) {
    for (int vector : {0x00, 0x1B, 0x23, 0x24}) {
      EXPECT_EQ(Vector(*later, vector), Vector(before, vector)) << "INT " << vector;
    }
  }
}

}  // namespace
}  // namespace quillet::test_support
