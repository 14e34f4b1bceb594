// The processor: instructions counted exactly, a REP string instruction as one,
// the bytes it moves on the bus, and IP wrapping inside its segment.
#include <gtest/gtest.h>

#include "common/file_layout.hpp"
#include "support/fixtures.hpp"
#include "support/tiny_program.hpp"

namespace quillet::pcsim::test_support {
namespace {

constexpr uint16_t Buffer = layout::LoadAddress + layout::DataBlockOffset;

TEST(BusTraffic, KnownSequenceCostsItsBytes) {
  RunReport result = RunFixture("bus_traffic");
  ASSERT_EQ(result.stop, Stop::WaitingForKey) << result.faultDetail;
  EXPECT_EQ(result.totals.instructions, 13u);
  EXPECT_EQ(result.totals.bus, (BusTraffic{.fetched = 28, .read = 3, .written = 24}));
  EXPECT_EQ(result.totals.bus.total(), 55u);
}

TEST(BusTraffic, KnownSequenceDoesItsWork) {
  RunReport result = RunFixture("bus_traffic");
  for (int column = 0; column < 10; ++column) EXPECT_EQ(result.cell(0, column), (Cell{'A', 0x1E}));
  EXPECT_EQ(result.cell(0, 10), (Cell{' ', 0x07}));
  EXPECT_EQ(ProgramByte(result, Buffer + 1), 0x00);
  EXPECT_EQ(ProgramByte(result, Buffer + 2), 0x1E);
  EXPECT_EQ(result.registers.bx, 0x1E00);
  EXPECT_EQ(result.registers.cx, 0);
  EXPECT_EQ(result.registers.di, 20);
  EXPECT_EQ(result.registers.sp, StartStackPointer);
}

TEST(BusTraffic, RepeatedStringInstructionCountsOnce) {
  // mov cx,512; mov di,0FE00h; rep stosb: the whole stack room
  TinyProgram program;
  program.mov(R16::Cx, 512).mov(R16::Di, 0xFE00).bytes({0xF3, 0xAA}).waitForKey();
  RunReport result = RunProgram(program);
  ASSERT_EQ(result.stop, Stop::WaitingForKey) << result.faultDetail;
  EXPECT_EQ(result.totals.instructions, 5u);
  EXPECT_EQ(result.totals.bus.written, 512u);
  EXPECT_EQ(result.totals.bus.fetched, 3u + 3u + 2u + 2u + 2u);
}

TEST(BusTraffic, StringDestinationWrapsInsideTheSegment) {
  // One byte more: DI runs from FFFFh to 0000h, the program segment prefix.
  TinyProgram program;
  program.mov(R16::Cx, 513).mov(R16::Di, 0xFE00).bytes({0xF3, 0xAA}).waitForKey();
  RunReport result = RunProgram(program);
  EXPECT_EQ(result.fault, Fault::ForbiddenWrite);
  EXPECT_EQ(result.faultDetail,
            "write of 00h to 10000h, outside screen memory, data block and stack");
  EXPECT_EQ(result.totals.bus.written, 512u);
}

TEST(BusTraffic, InstructionPointerWrapsInsideTheSegment) {
  RunReport result = RunFixture("ip_wrap");
  ASSERT_EQ(result.stop, Stop::Exited) << result.faultDetail;
  EXPECT_EQ(result.exitCode, 42);
  EXPECT_EQ(result.registers.cs, ProgramSegment);
}

}  // namespace
}  // namespace quillet::pcsim::test_support
