// INT 21h function 07h types the key script; function 4Ch ends with an exit
// code.  Each request that begins a new key, and the exit, leave a snapshot.
#include <gtest/gtest.h>

#include "common/file_layout.hpp"
#include "support/fixtures.hpp"
#include "support/tiny_program.hpp"

namespace quillet::pcsim::testing {
namespace {

using namespace std::string_literals;

constexpr uint16_t Received = layout::LoadAddress + layout::DataBlockOffset;

Settings typing(std::vector<Key> keys) {
  Settings settings;
  settings.keys = std::move(keys);
  return settings;
}

TEST(KeyScript, ExtendedKeyArrivesAsZeroThenScanCode) {
  RunResult result = run_fixture("key_echo", typing({Key::character('a'), keys::PgDn, keys::Esc}));
  ASSERT_EQ(result.stop, Stop::Exited) << result.fault_detail;
  EXPECT_EQ(result.exit_code, 4);  // a, 0, 51h, Esc
  EXPECT_EQ(program_byte(result, Received), 'a');
  EXPECT_EQ(program_byte(result, Received + 1), 0x00);
  EXPECT_EQ(program_byte(result, Received + 2), 0x51);
  EXPECT_EQ(program_byte(result, Received + 3), 0x1B);
  EXPECT_EQ(result.keys_taken, 3u);
}

TEST(KeyScript, RunningDryEndsTheRunWaitingForAKey) {
  RunResult result = run_fixture("key_echo", typing({Key::character('a'), Key::character('b')}));
  EXPECT_EQ(result.stop, Stop::WaitingForKey);
  EXPECT_EQ(result.fault, Fault::None);
  EXPECT_EQ(result.keys_taken, 2u);
  EXPECT_EQ(result.row_text(0).substr(0, 3), "ab ");
}

TEST(KeyScript, SnapshotAtEveryNewKeyAndAtTheExit) {
  RunResult result = run_fixture("key_echo", typing({Key::character('x'), keys::Up, keys::Esc}));
  ASSERT_EQ(result.snapshots.size(), 4u);  // the Up key's second byte makes none

  const std::vector<Snapshot>& shots = result.snapshots;
  EXPECT_EQ(shots[0].moment, Snapshot::Moment::KeyRequest);
  EXPECT_EQ(shots[0].keys_taken, 0u);
  EXPECT_EQ(shots[0].page.row_text(0).substr(0, 1), " ");
  EXPECT_EQ(shots[1].keys_taken, 1u);
  EXPECT_EQ(shots[1].page.row_text(0).substr(0, 2), "x ");
  EXPECT_EQ(shots[2].keys_taken, 2u);
  EXPECT_EQ(shots[2].page.row_text(0).substr(0, 4), "x\0H "s);
  EXPECT_EQ(shots[3].moment, Snapshot::Moment::Exit);
  EXPECT_EQ(shots[3].page.row_text(0).substr(0, 4), "x\0H\x1b"s);
}

TEST(KeyScript, SnapshotCountersAddUpToTheTotals) {
  RunResult result = run_fixture("key_echo", typing({Key::character('a'), keys::End, keys::Esc}));
  Counters sum;
  for (const Snapshot& shot : result.snapshots) {
    sum.instructions += shot.since_previous.instructions;
    sum.bus.fetched += shot.since_previous.bus.fetched;
    sum.bus.read += shot.since_previous.bus.read;
    sum.bus.written += shot.since_previous.bus.written;
  }
  EXPECT_EQ(sum.instructions, result.totals.instructions);
  EXPECT_EQ(sum.bus, result.totals.bus);
}

TEST(KeyScript, SameWorkPerKeyCostsTheSameBetweenSnapshots) {
  RunResult result = run_fixture("key_echo", typing({Key::character('a'), Key::character('b')}));
  ASSERT_EQ(result.snapshots.size(), 3u);
  const Counters& first_key = result.snapshots[1].since_previous;
  const Counters& second_key = result.snapshots[2].since_previous;
  EXPECT_EQ(first_key.instructions, 9u);  // one pass of the loop, its INT 21h included
  EXPECT_EQ(second_key.instructions, first_key.instructions);
  EXPECT_EQ(second_key.bus, first_key.bus);
}

TEST(KeyScript, KeyReadChangesOnlyAl) {
  TinyProgram program;
  program.mov(R16::AX, 0x07FF)
      .mov(R16::BX, 0x1234)
      .interrupt(0x21)
      .keep_ax_and_flags()
      .wait_for_key();
  RunResult result = run(program, typing({Key::character('z')}));
  EXPECT_EQ(result.registers.si, 0x077A);
  EXPECT_EQ(result.registers.bx, 0x1234);
}

class ExitCode : public ::testing::TestWithParam<int> {};

TEST_P(ExitCode, ComesFromAlOfFunction4Ch) {
  const uint8_t code = static_cast<uint8_t>(GetParam());
  RunResult result = run(TinyProgram().exit(code));
  EXPECT_EQ(result.stop, Stop::Exited);
  EXPECT_EQ(result.exit_code, code);
  ASSERT_EQ(result.snapshots.size(), 1u);
  EXPECT_EQ(result.snapshots[0].moment, Snapshot::Moment::Exit);
  EXPECT_EQ(result.totals.instructions, 2u);
}

INSTANTIATE_TEST_SUITE_P(KeyScript, ExitCode, ::testing::Values(0, 1, 255));

}  // namespace
}  // namespace quillet::pcsim::testing
