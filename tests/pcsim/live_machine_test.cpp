// The live machine's own rules: limits that count per stretch, snapshots that can
// be left out, the writable areas as a setting, and a start that refuses without
// throwing.
#include "pcsim/live_machine.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/tiny_program.hpp"

namespace quillet::pcsim::test_support {
namespace {

// Waits for a key, then counts in AX for ever: inc ax; jmp back.
TinyProgram KeyThenEndlessCount() {
  return TinyProgram().waitForKey().bytes({0x40, 0xEB, 0xFD});
}

LiveMachine Started(const TinyProgram& program, MachineSettings settings) {
  LiveMachine live(std::move(settings));
  std::string error;
  EXPECT_TRUE(live.start(program.image(), error)) << error;
  return live;
}

TEST(LiveMachine, BudgetCountsFromTheKeyOn) {
  MachineSettings settings;
  settings.instructionBudget = 1000;
  LiveMachine live(settings);
  std::string error;
  ASSERT_TRUE(live.start(KeyThenEndlessCount().image(), error)) << error;
  ASSERT_TRUE(live.waitingForKey());
  const uint64_t beforeKey = live.counters().instructions;
  ASSERT_TRUE(live.press(Key::character('a')));
  EXPECT_EQ(live.fault(), Fault::InstructionBudget);
  EXPECT_EQ(live.counters().instructions, beforeKey + 1000);
  EXPECT_EQ(live.report().registers.ax, 0x0700 + 'a' + 500);
}

// An idle session does not use up the time-out of the stretch after it.
TEST(LiveMachine, TimeoutCountsFromTheKeyOn) {
  MachineSettings settings;
  settings.timeoutSeconds = 1;
  LiveMachine live(settings);
  std::string error;
  ASSERT_TRUE(live.start(TinyProgram().waitForKey().waitForKey().exit(3).image(), error));
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  ASSERT_TRUE(live.press(keys::Esc));
  EXPECT_EQ(live.stop(), Stop::WaitingForKey) << live.faultDetail();
  ASSERT_TRUE(live.press(keys::Esc));
  EXPECT_EQ(live.stop(), Stop::Exited);
  EXPECT_EQ(live.exitCode(), 3);
}

TEST(LiveMachine, KeysOnlyWhileTheProgramWaits) {
  LiveMachine idle(MachineSettings{});
  EXPECT_FALSE(idle.press(keys::Esc));  // not started
  LiveMachine live(MachineSettings{});
  std::string error;
  ASSERT_TRUE(live.start(TinyProgram().waitForKey().exit(1).image(), error));
  ASSERT_TRUE(live.press(keys::Esc));
  ASSERT_EQ(live.stop(), Stop::Exited);
  EXPECT_FALSE(live.press(keys::Esc));
  EXPECT_EQ(live.keysTaken(), 1u);
}

TEST(LiveMachine, SnapshotsCanBeLeftOut) {
  const TinyProgram program = TinyProgram().waitForKey().waitForKey().exit();
  MachineSettings settings;
  settings.keys = {Key::character('a'), keys::Esc};
  const RunReport with = Machine(settings).run(program.image());
  settings.recordSnapshots = false;
  const RunReport without = Machine(settings).run(program.image());
  EXPECT_EQ(with.snapshots.size(), 3u);
  EXPECT_TRUE(without.snapshots.empty());
  EXPECT_EQ(without.totals.instructions, with.totals.instructions);
  EXPECT_EQ(without.totals.bus, with.totals.bus);
  EXPECT_EQ(without.stop, Stop::Exited);
}

// mov ax,1000h; mov es,ax; mov byte [es:0],41h: a write into the PSP, outside
// a generated file's areas but inside conventional memory.
TEST(LiveMachine, WritableAreasAreASetting) {
  TinyProgram program;
  program.mov(R16::Ax, ProgramSegment).bytes({0x8E, 0xC0, 0x26, 0xC6, 0x06, 0x00, 0x00, 0x41});
  program.waitForKey();
  MachineSettings settings;
  EXPECT_EQ(settings.writableAreas, GeneratedFileAreas());
  EXPECT_EQ(Started(program, settings).fault(), Fault::ForbiddenWrite);
  settings.writableAreas = ConventionalMemoryAreas();
  LiveMachine anywhere = Started(program, settings);
  EXPECT_EQ(anywhere.stop(), Stop::WaitingForKey) << anywhere.faultDetail();
  EXPECT_EQ(anywhere.report().programMemory.at(0), 0x41);
}

TEST(LiveMachine, StartRefusesWithoutThrowing) {
  LiveMachine live(MachineSettings{});
  std::string error;
  const std::vector<uint8_t> tooLarge(0x10000, 0x90);
  EXPECT_FALSE(live.start(tooLarge, error));
  EXPECT_NE(error.find("does not fit"), std::string::npos) << error;
  EXPECT_FALSE(live.started());
  EXPECT_EQ(live.stop(), Stop::Fault);
  EXPECT_TRUE(live.report().screenMemory.empty());
  EXPECT_THROW(Machine(MachineSettings{}).run(tooLarge), std::invalid_argument);
}

}  // namespace
}  // namespace quillet::pcsim::test_support
