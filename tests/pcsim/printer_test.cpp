// The printer on DOS's handle 4, and DOS's critical errors: a printer that is
// not ready goes to the program's INT 24h handler, whose answer DOS carries
// out; without a handler the run ends where DOS would ask over the screen.
#include <gtest/gtest.h>

#include "support/tiny_program.hpp"

namespace quillet::pcsim::test_support {
namespace {

constexpr uint16_t PrinterHandle = 4;

// INT 24h pointed at a handler that answers `answer`, then "AB" to the printer.
TinyProgram PrintsWithHandler(uint8_t answer) {
  TinyProgram program;
  const uint16_t handler = static_cast<uint16_t>(program.here() + 2);
  program.bytes({0xEB, 0x03, 0xB0, answer, 0xCF});  // jmp over; mov al, answer; iret
  program.mov(R16::Dx, handler).mov(R16::Ax, 0x2524).interrupt(0x21);
  return program.write(PrinterHandle, "AB").keepAxAndFlags().waitForKey();
}

struct AnswerCase {
  const char* name;
  uint8_t answer;
  uint32_t notReadyWrites;
  bool carry;
  uint16_t ax;
  std::string printed;
  unsigned criticalErrors;
};

void PrintTo(const AnswerCase& c, std::ostream* out) {
  *out << c.name;
}

class CriticalErrors : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(CriticalErrors, DoWhatTheHandlerAnswers) {
  const AnswerCase& c = GetParam();
  MachineSettings settings;
  settings.printer.notReadyWrites = c.notReadyWrites;
  const RunReport result = RunProgram(PrintsWithHandler(c.answer), settings);
  ASSERT_EQ(result.stop, Stop::WaitingForKey) << result.faultDetail;
  EXPECT_EQ((result.registers.di & 1) != 0, c.carry);
  EXPECT_EQ(result.registers.si, c.ax);
  EXPECT_EQ(result.printed, c.printed);
  EXPECT_EQ(result.criticalErrors, c.criticalErrors);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CriticalErrors,
    ::testing::Values(AnswerCase{"ReadyPrints", 3, 0, false, 2, "AB", 0},
                      AnswerCase{"IgnoreGoesOnAsIfPrinted", 0, 1, false, 2, "", 1},
                      AnswerCase{"RetryUntilReady", 1, 2, false, 2, "AB", 2},
                      AnswerCase{"FailIsError83", 3, UINT32_MAX, true, 83, "", 1}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

TEST(CriticalErrors, AbortEndsTheProgram) {
  MachineSettings settings;
  settings.printer.notReadyWrites = UINT32_MAX;
  const RunReport result = RunProgram(PrintsWithHandler(2), settings);
  EXPECT_EQ(result.stop, Stop::Exited);
  EXPECT_EQ(result.criticalErrors, 1u);
}

TEST(CriticalErrors, WithoutAHandlerDosWouldAskOverTheScreen) {
  MachineSettings settings;
  settings.printer.notReadyWrites = 1;
  const RunReport result =
      RunProgram(TinyProgram().write(PrinterHandle, "AB").waitForKey(), settings);
  EXPECT_EQ(result.stop, Stop::Fault);
  EXPECT_EQ(result.fault, Fault::UnsupportedFunction);
  EXPECT_NE(result.faultDetail.find("Abort, Retry, Ignore, Fail?"), std::string::npos);
}

}  // namespace
}  // namespace quillet::pcsim::test_support
