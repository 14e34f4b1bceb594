// The extended Viewer's cases of the DOSBox suite in DOSBox-X, on a processor
// that is really an 8086, with a colour, a CGA and a monochrome card, each held
// against the emulated PC.  One browser, one DOSBox-X start a machine.
#include <gtest/gtest.h>

#include "harness/dosbox_x/dosbox_x_run.hpp"
#include "tests/dosbox_viewer/case_runs.hpp"
#include "tests/dosbox_viewer/viewer_cases.hpp"

namespace quillet::dosbox_viewer_test {
namespace {

TEST(ExtendedViewerInDosboxX, AgreesWithTheEmulatedPcOnAnIntel8086) {
  const dosbox::VideoCard cards[] = {dosbox::VideoCard::Vga, dosbox::VideoCard::Cga,
                                     dosbox::VideoCard::Mda};
  std::vector<CaseBatch> batches;
  std::vector<dosbox_x::Bundle> bundles;
  for (dosbox::VideoCard card : cards) {
    batches.emplace_back(card, ExtendedViewerCases());
    bundles.push_back({batches.back().request(), dosbox_x::Processor::Intel8086});
  }
  const std::vector<dosbox::DosboxResult> runs = dosbox_x::RunDosboxX(bundles);
  ASSERT_EQ(runs.size(), batches.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE("machine " + std::to_string(i));
    const std::vector<CaseRuns> compared = batches[i].compare(runs[i], false);
    ASSERT_FALSE(compared.empty());
    EXPECT_GT(compared.back().dosbox.screens.size(), 5u);  // the find case's screens
  }
}

}  // namespace
}  // namespace quillet::dosbox_viewer_test
