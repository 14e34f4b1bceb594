// Loading as DOS loads a .COM program: the command tail in the program segment
// prefix, the image at 100h, one segment in every segment register, the stack at
// the top with a 0 word on it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/fixtures.hpp"
#include "support/tiny_program.hpp"

namespace quillet::pcsim::testing {
namespace {

RunResult run_with_tail(std::string tail) {
  Settings settings;
  settings.command_tail = std::move(tail);
  return run(TinyProgram().wait_for_key(), settings);
}

TEST(ProgramLoader, CommandTailHasCountCharactersAndCarriageReturn) {
  RunResult result = run_with_tail(" /s");
  EXPECT_EQ(program_byte(result, 0x80), 3);
  EXPECT_EQ(program_byte(result, 0x81), ' ');
  EXPECT_EQ(program_byte(result, 0x82), '/');
  EXPECT_EQ(program_byte(result, 0x83), 's');
  EXPECT_EQ(program_byte(result, 0x84), 0x0D);
}

TEST(ProgramLoader, EmptyTailIsACountOfZeroAndACarriageReturn) {
  RunResult result = run_with_tail("");
  EXPECT_EQ(program_byte(result, 0x80), 0);
  EXPECT_EQ(program_byte(result, 0x81), 0x0D);
}

TEST(ProgramLoader, LongestTailFillsThePrefix) {
  RunResult result = run_with_tail(" " + std::string(125, 'x'));
  EXPECT_EQ(program_byte(result, 0x80), 126);
  EXPECT_EQ(program_byte(result, 0xFE), 'x');
  EXPECT_EQ(program_byte(result, 0xFF), 0x0D);
}

TEST(ProgramLoader, ProgramStartsAt100hWithOneSegmentAndTheStackOnTop) {
  TinyProgram program;
  program.bytes({0x8C, 0xCE, 0x8C, 0xD7}).wait_for_key();  // mov si,cs; mov di,ss
  RunResult result = run(program);
  EXPECT_EQ(result.registers.si, ProgramSegment);
  EXPECT_EQ(result.registers.di, ProgramSegment);
  EXPECT_EQ(result.registers.ds, ProgramSegment);
  EXPECT_EQ(result.registers.es, ProgramSegment);
  EXPECT_EQ(result.registers.sp, StartStackPointer);
  EXPECT_EQ(program_byte(result, 0x100), 0x8C);
  EXPECT_EQ(program_byte(result, 0xFFFE), 0x00);
  EXPECT_EQ(program_byte(result, 0xFFFF), 0x00);
}

TEST(ProgramLoader, ReturnFromTheStartReachesInt20hAtOffsetZero) {
  RunResult result = run(TinyProgram().bytes({0xC3}));  // ret
  EXPECT_EQ(result.fault, Fault::UnsupportedInterrupt);
  EXPECT_EQ(result.fault_detail, "INT 20h");
  EXPECT_EQ(result.fault_ip, 0x0000);
}

TEST(ProgramLoader, RefusesWhatDoesNotFit) {
  Machine machine{Settings{}};
  const std::vector<uint8_t> largest(0xFEFE, 0x90);
  EXPECT_NO_THROW(machine.run(largest));
  const std::vector<uint8_t> too_large(0xFEFF, 0x90);
  EXPECT_THROW(machine.run(too_large), std::invalid_argument);

  Settings long_tail;
  long_tail.command_tail = std::string(127, 'x');
  EXPECT_THROW(Machine(long_tail).run(TinyProgram().exit().image()), std::invalid_argument);
}

}  // namespace
}  // namespace quillet::pcsim::testing
