// A live session gives, key by key, exactly what a scripted run of the same keys
// reports: the screen, the cursor, the counters and snapshots, the registers.
#include <gtest/gtest.h>

#include "harness/support/viewer_run.hpp"
#include "pcsim/live_machine.hpp"
#include "pcsim/scripted_run.hpp"

namespace quillet::viewer_test {
namespace {

using pcsim::Adapter;
using pcsim::Key;
namespace keys = pcsim::keys;

// The name ends up in the test's own name, so it must be unique and hold only letters, digits and
// underscores. Cases that leave out the output write to the console.
struct SessionCase {
  const char* name;
  Adapter adapter;
  const char* tail;
  pcsim::StandardOutput output = pcsim::StandardOutput::Console;
};

// A failing case shows its own words, not a dump of its bytes.
void PrintTo(const SessionCase& c, std::ostream* out) {
  *out << c.name;
}

void ExpectSameCounters(const pcsim::Counters& a, const pcsim::Counters& b, const std::string& at) {
  EXPECT_EQ(a.instructions, b.instructions) << at;
  EXPECT_EQ(a.bus, b.bus) << at;
  EXPECT_EQ(a.statusReads, b.statusReads) << at;
  EXPECT_EQ(a.retraceReads, b.retraceReads) << at;
}

// The label says after how many keys the two reports parted. Nearly every check is an EXPECT, so
// one run lists all the fields that differ.
void ExpectSameReport(const pcsim::RunReport& live, const pcsim::RunReport& scripted,
                      const std::string& at) {
  EXPECT_EQ(live.stop, scripted.stop) << at;
  EXPECT_EQ(live.exitCode, scripted.exitCode) << at;
  EXPECT_EQ(live.keysTaken, scripted.keysTaken) << at;
  EXPECT_EQ(live.screenMemory, scripted.screenMemory) << at;
  EXPECT_EQ(live.cursor, scripted.cursor) << at;
  EXPECT_EQ(live.cursorShape, scripted.cursorShape) << at;
  EXPECT_EQ(live.portWrites, scripted.portWrites) << at;
  EXPECT_EQ(live.attributeBlinking, scripted.attributeBlinking) << at;
  EXPECT_EQ(live.standardOutput, scripted.standardOutput) << at;
  ExpectSameCounters(live.totals, scripted.totals, at);
  const pcsim::CpuRegisters& l = live.registers;
  const pcsim::CpuRegisters& s = scripted.registers;
  // Tied into one tuple, the registers fail as a single check that prints both sets.
  EXPECT_EQ(std::tie(l.ax, l.bx, l.cx, l.dx, l.si, l.di, l.bp, l.sp, l.ip, l.flags),
            std::tie(s.ax, s.bx, s.cx, s.dx, s.si, s.di, s.bp, s.sp, s.ip, s.flags))
      << at;
  EXPECT_EQ(live.programMemory, scripted.programMemory) << at;
  // The loop below indexes both lists by the live count, so unequal lengths must end the
  // comparison here. This leaves only the helper: the calling test goes on.
  ASSERT_EQ(live.snapshots.size(), scripted.snapshots.size()) << at;
  for (size_t i = 0; i < live.snapshots.size(); ++i) {
    EXPECT_EQ(live.snapshots[i].page.bytes, scripted.snapshots[i].page.bytes) << at;
    ExpectSameCounters(live.snapshots[i].sincePrevious, scripted.snapshots[i].sincePrevious,
                       at + ", snapshot " + std::to_string(i));
  }
}

class LiveSession : public ::testing::TestWithParam<SessionCase> {};

TEST_P(LiveSession, EveryKeyGivesWhatTheScriptedRunGives) {
  const SessionCase& c = GetParam();
  // Static, so the cases run in one process share a single generated program.
  static const std::vector<uint8_t> program = Generate(NumberedLines(300));
  const std::vector<Key> typed{keys::PgDn, keys::PgDn,          keys::End,  keys::Up, keys::Home,
                               keys::Down, Key::character('x'), keys::PgUp, keys::Esc};
  // No keys are scripted for the live machine, which gets them one at a time through press; the
  // loop fills in the keys for the scripted runs alone.
  pcsim::MachineSettings settings = With({}, c.tail, c.adapter);
  settings.standardOutput = c.output;
  pcsim::LiveMachine live(settings);
  std::string error;
  ASSERT_TRUE(live.start(program, error)) << error;
  // The count starts at 0 to compare the first page before any key, and the break sits between
  // comparing and pressing: nine keys give ten comparisons, and typed[9] is never read.
  for (size_t pressed = 0;; ++pressed) {
    // Each round replays the session from its start with one key more: after two presses the
    // script is PgDn, PgDn.
    settings.keys.assign(typed.begin(), typed.begin() + pressed);
    const pcsim::RunReport scripted = pcsim::Machine(settings).run(program);
    const std::string at = std::string(c.name) + " after " + std::to_string(pressed) + " keys";
    ExpectSameReport(live.report(), scripted, at);
    EXPECT_EQ(live.page().bytes, scripted.page().bytes) << at;
    EXPECT_EQ(live.cursor(), scripted.cursor) << at;
    if (pressed == typed.size()) break;
    // A press that fails ends the test, as the next scripted run would be one key ahead of the
    // live machine.
    ASSERT_TRUE(live.press(typed[pressed])) << at << ": " << live.faultDetail();
  }
  // The comparisons only show that both sides agree; this one requires that the last key, Esc,
  // really ended the program.
  EXPECT_EQ(live.stop(), pcsim::Stop::Exited);
}

INSTANTIATE_TEST_SUITE_P(
    FourMachinesAndTheOptions, LiveSession,
    ::testing::Values(SessionCase{"vga", Adapter::VgaColour, ""},
                      SessionCase{"ega_mono", Adapter::EgaMono, ""},
                      SessionCase{"cga", Adapter::Cga, ""}, SessionCase{"mda", Adapter::Mda, ""},
                      SessionCase{"cga_retrace", Adapter::Cga, " /c"},
                      SessionCase{"vga_standard_output", Adapter::VgaColour, " /s"},
                      SessionCase{"mda_pause_only", Adapter::Mda, " /p"},
                      SessionCase{"vga_redirected", Adapter::VgaColour, " /s",
                                  pcsim::StandardOutput::Captured}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillet::viewer_test
