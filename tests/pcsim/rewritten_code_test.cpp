// Code written after it ran meets the 8086 check again: an instruction checked
// once is not taken on trust after a write to any of its bytes, whether the
// write changes its opcode, its ModR/M byte or the byte after a prefix, comes
// from MOV, STOSB or a word over two instructions, lands across a page, or is
// the BIOS writing screen memory.
#include <gtest/gtest.h>

#include "support/fixtures.hpp"

namespace quillet::pcsim::test_support {
namespace {

constexpr uint16_t TargetNop = 0x200;
constexpr uint16_t TargetSreg = 0x201;
constexpr uint16_t TargetPrefixed = 0x203;
constexpr uint16_t Crossing = 0xFFF;

struct Rewrite {
  const char* what;
  const char* tail;
  uint16_t faultIp;  // 0: no fault, the program ends
  const char* detail;
};

void PrintTo(const Rewrite& c, std::ostream* out) {
  *out << c.what;
}

class RewrittenCode : public ::testing::TestWithParam<Rewrite> {};

TEST_P(RewrittenCode, IsCheckedAgainBeforeItRuns) {
  const Rewrite& c = GetParam();
  MachineSettings settings;
  settings.writableAreas = ConventionalMemoryAreas();
  settings.commandTail = c.tail;
  const RunReport result = RunFixture("rewritten_code", settings);
  if (c.faultIp == 0) {
    EXPECT_EQ(result.stop, Stop::Exited) << result.faultDetail;
    return;
  }
  ASSERT_EQ(result.stop, Stop::Fault);
  EXPECT_EQ(result.fault, Fault::Not8086Instruction);
  EXPECT_EQ(result.faultDetail, c.detail);
  EXPECT_EQ(result.faultCs, ProgramSegment);
  EXPECT_EQ(result.faultIp, c.faultIp);
}

INSTANTIATE_TEST_SUITE_P(
    VettedCode, RewrittenCode,
    ::testing::Values(Rewrite{"the opcode", " 0", TargetNop, "PUSHA (80186)"},
                      Rewrite{"the ModR/M byte", " 1", TargetSreg,
                              "opcode 8Ch /4: no such segment register on the 8086"},
                      Rewrite{"the opcode after a prefix, by REP STOSB", " 2", TargetPrefixed,
                              "two-byte opcode 0Fh 07h (80286 and later)"},
                      Rewrite{"the same by a word over two instructions", " 3", TargetPrefixed,
                              "two-byte opcode 0Fh 07h (80286 and later)"},
                      Rewrite{"an instruction across a page boundary", " 4", Crossing,
                              "opcode 8Ch /4: no such segment register on the 8086"},
                      Rewrite{"a byte written with its own value", " 5", 0, ""}));

TEST(RewrittenCode, InScreenMemoryByTheBiosIsCheckedAgain) {
  const RunReport result = RunFixture("rewritten_screen_code");
  ASSERT_EQ(result.stop, Stop::Fault);
  EXPECT_EQ(result.fault, Fault::Not8086Instruction);
  EXPECT_EQ(result.faultDetail, "SALC (undocumented)");
  EXPECT_EQ(result.faultCs, 0xB800);
  EXPECT_EQ(result.faultIp, 24 * 80 * 2);
}

}  // namespace
}  // namespace quillet::pcsim::test_support
