// INT 21h function 07h types the key script; function 4Ch ends with an exit
// code.  Each request that begins a new key, and the exit, leave a snapshot.
#include <gtest/gtest.h>

#include "common/file_layout.hpp"
#include "support/fixtures.hpp"
#include "support/tiny_program.hpp"

namespace quillet::pcsim::test_support {
namespace {

using namespace std::string_literals;

// Feeds scripted keys to small programs, then checks the bytes received, the way the run stops,
// and its snapshots and counters. Typing puts the keys into the settings, RunFixture or RunProgram
// runs the program, and each case reads the RunReport that comes back. The key_echo fixture stores
// its bytes from Received on and also shows them from the top left of the screen, so a case can
// check either place.
constexpr uint16_t Received = layout::LoadAddress + layout::DataBlockOffset;

MachineSettings Typing(std::vector<Key> keys) {
  MachineSettings settings;
  settings.keys = std::move(keys);
  return settings;
}

TEST(KeyScript, ExtendedKeyArrivesAsZeroThenScanCode) {
  RunReport result = RunFixture("key_echo", Typing({Key::character('a'), keys::PgDn, keys::Esc}));
  ASSERT_EQ(result.stop, Stop::Exited) << result.faultDetail;
  EXPECT_EQ(result.exitCode, 4);  // a, 0, 51h, Esc
  EXPECT_EQ(ProgramByte(result, Received), 'a');
  EXPECT_EQ(ProgramByte(result, Received + 1), 0x00);
  EXPECT_EQ(ProgramByte(result, Received + 2), 0x51);
  EXPECT_EQ(ProgramByte(result, Received + 3), 0x1B);
  // PgDn counts once although it is read twice, so three keys make the four bytes of the exit
  // code.
  EXPECT_EQ(result.keysTaken, 3u);
}

// The third request finds the script empty. That stops the run without a fault, and the blank
// after "ab" shows that nothing more was echoed.
TEST(KeyScript, RunningDryEndsTheRunWaitingForAKey) {
  RunReport result = RunFixture("key_echo", Typing({Key::character('a'), Key::character('b')}));
  EXPECT_EQ(result.stop, Stop::WaitingForKey);
  EXPECT_EQ(result.fault, Fault::None);
  EXPECT_EQ(result.keysTaken, 2u);
  EXPECT_EQ(result.rowText(0).substr(0, 3), "ab ");
}

TEST(KeyScript, SnapshotAtEveryNewKeyAndAtTheExit) {
  RunReport result = RunFixture("key_echo", Typing({Key::character('x'), keys::Up, keys::Esc}));
  ASSERT_EQ(result.snapshots.size(), 4u);  // the Up key's second byte makes none

  const std::vector<Snapshot>& shots = result.snapshots;
  EXPECT_EQ(shots[0].moment, Snapshot::Moment::KeyRequest);
  // A snapshot comes before its key is taken, so the first shows no keys and a blank screen.
  EXPECT_EQ(shots[0].keysTaken, 0u);
  EXPECT_EQ(shots[0].page.rowText(0).substr(0, 1), " ");
  EXPECT_EQ(shots[1].keysTaken, 1u);
  EXPECT_EQ(shots[1].page.rowText(0).substr(0, 2), "x ");
  EXPECT_EQ(shots[2].keysTaken, 2u);
  // Up arrives as 0 and 48h, which is 'H'. The s suffix keeps the zero inside the string; a plain
  // literal would end there.
  EXPECT_EQ(shots[2].page.rowText(0).substr(0, 4), "x\0H "s);
  EXPECT_EQ(shots[3].moment, Snapshot::Moment::Exit);
  EXPECT_EQ(shots[3].page.rowText(0).substr(0, 4), "x\0H\x1b"s);
}

// Esc makes the program exit, and the exit snapshot closes the last stretch. Without it, work
// after the last key request would be missing from the sum.
TEST(KeyScript, SnapshotCountersAddUpToTheTotals) {
  RunReport result = RunFixture("key_echo", Typing({Key::character('a'), keys::End, keys::Esc}));
  Counters sum;
  for (const Snapshot& shot : result.snapshots) {
    sum.instructions += shot.sincePrevious.instructions;
    sum.bus.fetched += shot.sincePrevious.bus.fetched;
    sum.bus.read += shot.sincePrevious.bus.read;
    sum.bus.written += shot.sincePrevious.bus.written;
  }
  EXPECT_EQ(sum.instructions, result.totals.instructions);
  EXPECT_EQ(sum.bus, result.totals.bus);
}

TEST(KeyScript, SameWorkPerKeyCostsTheSameBetweenSnapshots) {
  RunReport result = RunFixture("key_echo", Typing({Key::character('a'), Key::character('b')}));
  ASSERT_EQ(result.snapshots.size(), 3u);
  // Snapshot 0 also covers the start of the program, so only the two stretches after it can be
  // compared.
  const Counters& firstKey = result.snapshots[1].sincePrevious;
  const Counters& secondKey = result.snapshots[2].sincePrevious;
  EXPECT_EQ(firstKey.instructions, 9u);  // one pass of the loop, its INT 21h included
  EXPECT_EQ(secondKey.instructions, firstKey.instructions);
  EXPECT_EQ(secondKey.bus, firstKey.bus);
}

TEST(KeyScript, KeyReadChangesOnlyAl) {
  TinyProgram program;
  program.mov(R16::Ax, 0x07FF).mov(R16::Bx, 0x1234).interrupt(0x21).keepAxAndFlags().waitForKey();
  RunReport result = RunProgram(program, Typing({Key::character('z')}));
  // AX was 07FFh and 'z' is 7Ah, so only the low byte changed. The value is read from SI because
  // waitForKey uses AX again.
  EXPECT_EQ(result.registers.si, 0x077A);
  EXPECT_EQ(result.registers.bx, 0x1234);
}

class ExitCode : public ::testing::TestWithParam<int> {};

TEST_P(ExitCode, ComesFromAlOfFunction4Ch) {
  const uint8_t code = static_cast<uint8_t>(GetParam());
  RunReport result = RunProgram(TinyProgram().exit(code));
  EXPECT_EQ(result.stop, Stop::Exited);
  EXPECT_EQ(result.exitCode, code);
  ASSERT_EQ(result.snapshots.size(), 1u);
  EXPECT_EQ(result.snapshots[0].moment, Snapshot::Moment::Exit);
  // The INT 21h that ends the run is counted too.
  EXPECT_EQ(result.totals.instructions, 2u);
}

INSTANTIATE_TEST_SUITE_P(KeyScript, ExitCode, ::testing::Values(0, 1, 255));

}  // namespace
}  // namespace quillet::pcsim::test_support
