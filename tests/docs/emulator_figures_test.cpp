// The README's exact figures of the emulated PC's benchmark: the instructions of
// its End/Home workload, which the emulated PC counts exactly (the timings
// beside them are a measured report).
#include <gtest/gtest.h>

#include "bench/emulator/emulator_workloads.hpp"
#include "tests/docs/doc_figures.hpp"

namespace quillet::docs_test {
namespace {

TEST(EmulatorFigures, AreWhatTheWorkloadCounts) {
  using namespace emulator_bench;
  const std::vector<uint8_t> program = LongText(31000);
  // Every End and Home pair costs the same, so 1,000 keys are 500 pairs.
  const uint64_t pair = PageEndAndHome(program, 2).instructions;
  ASSERT_EQ(PageEndAndHome(program, 4).instructions, 2 * pair);
  ExpectFigure({"EndAndHome", "README.md", "an End and a Home together # instructions", pair});
  ExpectFigure({"Keys", "README.md", "1,000 keys, # instructions", 500 * pair});
}

}  // namespace
}  // namespace quillet::docs_test
