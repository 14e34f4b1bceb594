// Loading as DOS loads a .COM program: the command tail in the program segment
// prefix, the image at 100h, one segment in every segment register, the stack at
// the top with a 0 word on it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/fixtures.hpp"
#include "support/tiny_program.hpp"

namespace quillet::pcsim::test_support {
namespace {

// Runs tiny programs and reads the memory and registers they end with, to check how a program
// segment is laid out and what is too large for it. RunWithTail sets a command tail and runs a
// program that does nothing but wait for a key, so the prefix can be read afterwards. Where
// something does not fit, the run throws std::invalid_argument instead of giving a report.
RunReport RunWithTail(std::string tail) {
  MachineSettings settings;
  settings.commandTail = std::move(tail);
  return RunProgram(TinyProgram().waitForKey(), settings);
}

TEST(ProgramLoader, CommandTailHasCountCharactersAndCarriageReturn) {
  RunReport result = RunWithTail(" /s");
  EXPECT_EQ(ProgramByte(result, 0x80), 3);
  EXPECT_EQ(ProgramByte(result, 0x81), ' ');
  EXPECT_EQ(ProgramByte(result, 0x82), '/');
  EXPECT_EQ(ProgramByte(result, 0x83), 's');
  EXPECT_EQ(ProgramByte(result, 0x84), 0x0D);
}

TEST(ProgramLoader, EmptyTailIsACountOfZeroAndACarriageReturn) {
  RunReport result = RunWithTail("");
  EXPECT_EQ(ProgramByte(result, 0x80), 0);
  EXPECT_EQ(ProgramByte(result, 0x81), 0x0D);
}

TEST(ProgramLoader, LongestTailFillsThePrefix) {
  // The space and 125 letters make 126 characters, at 81h to FEh. The carriage return takes FFh,
  // the last byte before the image.
  RunReport result = RunWithTail(" " + std::string(125, 'x'));
  EXPECT_EQ(ProgramByte(result, 0x80), 126);
  EXPECT_EQ(ProgramByte(result, 0xFE), 'x');
  EXPECT_EQ(ProgramByte(result, 0xFF), 0x0D);
}

TEST(ProgramLoader, ProgramStartsAt100hWithOneSegmentAndTheStackOnTop) {
  TinyProgram program;
  program.bytes({0x8C, 0xCE, 0x8C, 0xD7}).waitForKey();  // mov si,cs; mov di,ss
  RunReport result = RunProgram(program);
  EXPECT_EQ(result.registers.si, ProgramSegment);
  EXPECT_EQ(result.registers.di, ProgramSegment);
  EXPECT_EQ(result.registers.ds, ProgramSegment);
  EXPECT_EQ(result.registers.es, ProgramSegment);
  EXPECT_EQ(result.registers.sp, StartStackPointer);
  EXPECT_EQ(ProgramByte(result, 0x100), 0x8C);
  EXPECT_EQ(ProgramByte(result, 0xFFFE), 0x00);
  EXPECT_EQ(ProgramByte(result, 0xFFFF), 0x00);
}

// The ret pops the 0 word at the top of the stack and lands on the INT 20h at the start of the
// prefix, which this machine reports as a fault.
TEST(ProgramLoader, ReturnFromTheStartReachesInt20hAtOffsetZero) {
  RunReport result = RunProgram(TinyProgram().bytes({0xC3}));  // ret
  EXPECT_EQ(result.fault, Fault::UnsupportedInterrupt);
  EXPECT_EQ(result.faultDetail, "INT 20h");
  EXPECT_EQ(result.faultIp, 0x0000);
}

TEST(ProgramLoader, RefusesWhatDoesNotFit) {
  Machine machine{MachineSettings{}};
  // From 100h, FEFEh bytes end at FFFDh, just below the stack's 0 word at FFFEh; one more byte
  // would overlap it.
  const std::vector<uint8_t> largest(0xFEFE, 0x90);
  EXPECT_NO_THROW(machine.run(largest));
  const std::vector<uint8_t> tooLarge(0xFEFF, 0x90);
  EXPECT_THROW(machine.run(tooLarge), std::invalid_argument);

  MachineSettings longTail;
  // With 127 characters the carriage return would fall at 100h, on the image.
  longTail.commandTail = std::string(127, 'x');
  EXPECT_THROW(Machine(longTail).run(TinyProgram().exit().image()), std::invalid_argument);
}

}  // namespace
}  // namespace quillet::pcsim::test_support
