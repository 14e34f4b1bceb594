// What each machine tells a program about its display: the equipment list of
// INT 11h, the BIOS video mode byte, and where and how large screen memory is.
#include <gtest/gtest.h>

#include "support/tiny_program.hpp"

namespace quillet::pcsim::test_support {
namespace {

struct MachineCase {
  Adapter adapter;
  uint16_t equipment;
  uint8_t videoMode;
  size_t screenBytes;
  CursorShape startShape;
};

void PrintTo(const MachineCase& c, std::ostream* out) {
  *out << c.adapter;
}

class MachineProfile : public ::testing::TestWithParam<MachineCase> {};

// int 11h; mov dx,ax; then BL = the byte at 0040:0049.
TEST_P(MachineProfile, ReportsItsDisplay) {
  const MachineCase& c = GetParam();
  TinyProgram program;
  program.interrupt(0x11).bytes({0x89, 0xC2});
  program.mov(R16::Ax, 0x0040).bytes({0x8E, 0xC0, 0x26, 0x8A, 0x1E, 0x49, 0x00});
  program.waitForKey();
  MachineSettings settings;
  settings.adapter = c.adapter;
  RunReport result = RunProgram(program, settings);

  ASSERT_EQ(result.stop, Stop::WaitingForKey) << result.faultDetail;
  EXPECT_EQ(result.registers.dx, c.equipment) << c.adapter;
  EXPECT_EQ(result.registers.bl(), c.videoMode) << c.adapter;
  EXPECT_EQ(result.screenMemory.size(), c.screenBytes) << c.adapter;
  EXPECT_EQ(result.cursorShape, c.startShape) << c.adapter;
}

// One floppy drive and no 8087 everywhere; the video bits read 0 where an EGA
// BIOS answers, 2 for the CGA's 80 by 25 colour and 3 for the MDA's monochrome.
INSTANTIATE_TEST_SUITE_P(
    Equipment, MachineProfile,
    ::testing::Values(MachineCase{Adapter::VgaColour, 0x0001, 3, 0x4000, {0x06, 0x07}},
                      MachineCase{Adapter::Ega, 0x0001, 3, 0x4000, {0x06, 0x07}},
                      MachineCase{Adapter::EgaMono, 0x0001, 7, 0x1000, {0x0B, 0x0C}},
                      MachineCase{Adapter::Cga, 0x0021, 3, 0x4000, {0x06, 0x07}},
                      MachineCase{Adapter::Mda, 0x0031, 7, 0x1000, {0x0B, 0x0C}}));

TEST(Equipment, ScreenStartsBlankInGreyOnBlack) {
  RunReport result = RunProgram(TinyProgram().waitForKey());
  for (size_t i = 0; i < result.screenMemory.size(); i += 2) {
    ASSERT_EQ(result.screenMemory[i], 0x20) << i;
    ASSERT_EQ(result.screenMemory[i + 1], 0x07) << i;
  }
}

}  // namespace
}  // namespace quillet::pcsim::test_support
