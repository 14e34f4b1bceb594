// The colour adapter's ports: 3DAh shows vertical retrace by a fixed rule, and
// every write to 3D8h is recorded.
#include <gtest/gtest.h>

#include "common/file_layout.hpp"
#include "support/fixtures.hpp"
#include "support/tiny_program.hpp"

namespace quillet::pcsim::test_support {
namespace {

constexpr uint16_t Stored = layout::LoadAddress + layout::DataBlockOffset;

// Eight reads of 3DAh, each stored in the data block.
TinyProgram EightStatusReads() {
  TinyProgram program;
  program.mov(R16::Dx, 0x3DA);
  for (uint16_t i = 0; i < 8; ++i) {
    const uint16_t at = Stored + i;
    program.bytes({0xEC, 0xA2, static_cast<uint8_t>(at & 0xFF), static_cast<uint8_t>(at >> 8)});
  }
  program.waitForKey();
  return program;
}

struct StatusCase {
  Adapter adapter;
  std::array<uint8_t, 8> values;
  uint64_t retraceReads;
};

void PrintTo(const StatusCase& c, std::ostream* out) {
  *out << c.adapter;
}

class StatusRegister : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusRegister, ShowsRetraceByItsRule) {
  const StatusCase& c = GetParam();
  MachineSettings settings;
  settings.adapter = c.adapter;
  RunReport result = RunProgram(EightStatusReads(), settings);
  ASSERT_EQ(result.stop, Stop::WaitingForKey) << result.faultDetail;
  for (uint16_t i = 0; i < 8; ++i)
    EXPECT_EQ(ProgramByte(result, Stored + i), c.values[i]) << c.adapter << ", read " << i + 1;
  EXPECT_EQ(result.totals.statusReads, 8u);
  EXPECT_EQ(result.totals.retraceReads, c.retraceReads);
}

// Every fourth read on a colour adapter; on a monochrome one nothing answers at
// 3DAh and the open bus reads FFh, retrace bit included.
INSTANTIATE_TEST_SUITE_P(
    Ports, StatusRegister,
    ::testing::Values(
        StatusCase{Adapter::VgaColour, {0, 0, 0, 9, 0, 0, 0, 9}, 2},
        StatusCase{Adapter::Cga, {0, 0, 0, 9, 0, 0, 0, 9}, 2},
        StatusCase{Adapter::EgaMono, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 8},
        StatusCase{Adapter::Mda, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 8}));

TEST(Ports, RetraceWaitTakesFourReadsEachTime) {
  RunReport result = RunFixture("retrace_wait");
  ASSERT_EQ(result.stop, Stop::WaitingForKey) << result.faultDetail;
  EXPECT_EQ(result.totals.statusReads, 12u);
  EXPECT_EQ(result.totals.retraceReads, 3u);
  ASSERT_EQ(result.snapshots.size(), 1u);
  EXPECT_EQ(result.snapshots[0].sincePrevious.retraceReads, 3u);
  EXPECT_EQ(result.portWrites, (std::vector<PortWrite>{{0x3D8, 0x09}}));
}

class ModeControl : public ::testing::TestWithParam<Adapter> {};

// mov dx,3D8h; mov al,09h; out dx,al; mov al,29h; out dx,al
TEST_P(ModeControl, WritesAreRecordedInOrderOnEveryMachine) {
  MachineSettings settings;
  settings.adapter = GetParam();
  TinyProgram program;
  program.mov(R16::Dx, 0x3D8).mov(R8::Al, 0x09).bytes({0xEE}).mov(R8::Al, 0x29).bytes({0xEE});
  RunReport result = RunProgram(program.waitForKey(), settings);
  EXPECT_EQ(result.portWrites, (std::vector<PortWrite>{{0x3D8, 0x09}, {0x3D8, 0x29}}));
}

INSTANTIATE_TEST_SUITE_P(Ports, ModeControl,
                         ::testing::Values(Adapter::VgaColour, Adapter::EgaMono, Adapter::Cga,
                                           Adapter::Mda));

}  // namespace
}  // namespace quillet::pcsim::test_support
