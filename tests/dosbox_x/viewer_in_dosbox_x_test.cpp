// Every Viewer case of the DOSBox suite, the same tables, in DOSBox-X: on an
// S3 VGA, an EGA, a CGA, an MDA and a Hercules card, and on the colour and
// monochrome machines also with an 8086, with and without its prefetch queue.
// Each case is held against the emulated PC as in the DOSBox suite.  One test
// is one browser: each table is one DOSBox-X start, each console departure case
// of the DOSBox suite one of its own, as an ANSI sequence's attribute stays with
// the console.
//
// DOSBox-X's console scrolls and takes a line feed alone as a PC does, so those
// two departure cases of DOSBox are held against the emulated PC in full here.
// Where DOSBox-X itself departs, the case's screens are not compared cell by
// cell, and the departure is pinned down instead (KnownDepartures).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "harness/dosbox_x/dosbox_x_run.hpp"
#include "tests/dosbox_viewer/blink_state.hpp"
#include "tests/dosbox_viewer/case_runs.hpp"
#include "tests/dosbox_viewer/shell_tails.hpp"
#include "tests/dosbox_viewer/viewer_cases.hpp"

namespace quillet::dosbox_viewer_test {
namespace {

using dosbox_x::Processor;

struct Emulation {
  std::string name;
  dosbox::VideoCard videoCard;
  Processor processor;
};

void PrintTo(const Emulation& emulation, std::ostream* out) {
  *out << emulation.name;
}

bool IsMonochrome(dosbox::VideoCard videoCard) {
  return videoCard == dosbox::VideoCard::Mda || videoCard == dosbox::VideoCard::Hercules;
}

// The screen at the first key request, which the known departures show.
const pcsim::Page& FirstPage(const Outcome& outcome) {
  return outcome.screens.at(0).page;
}

struct KnownDeparture {
  std::string caseName;
  bool monochromeOnly;
  // Checks that the two sides differ in just this way.
  std::function<void(const CaseRuns&)> pin;
};

const std::vector<KnownDeparture> KnownDepartures{
    // DOSBox-X's console acts on ANSI sequences, as DOSBox's does.
    {"ANSI escape sequences", false,
     [](const CaseRuns& run) {
       EXPECT_EQ(FirstPage(run.emulated).rowText(1).substr(0, 14), "esc\x1B[7mreverse");
       EXPECT_EQ(FirstPage(run.dosbox).rowText(1).substr(0, 11), "escreverse ");
       EXPECT_EQ(FirstPage(run.dosbox).cell(1, 3).attribute, 0x70);
       for (const CellDifference& d :
            CellDifferences(FirstPage(run.dosbox), FirstPage(run.emulated)))
         EXPECT_EQ(d.row, 1);
     }},
    // On its MDA and Hercules machines, DOSBox-X's console moves the cursor a
    // column on a bell (07h) where a PC's BIOS only sounds it.
    {"control bytes, /s on the console", true,
     [](const CaseRuns& run) {
       EXPECT_EQ(FirstPage(run.emulated).rowText(2).substr(0, 6), "bell! ");
       EXPECT_EQ(FirstPage(run.dosbox).rowText(2).substr(0, 6), "bell !");
       for (const CellDifference& d :
            CellDifferences(FirstPage(run.dosbox), FirstPage(run.emulated)))
         EXPECT_TRUE(d.row == 2 && (d.column == 4 || d.column == 5)) << d.row << "," << d.column;
     }},
};

const KnownDeparture* DepartureOf(const ViewerCase& c, dosbox::VideoCard videoCard) {
  for (const KnownDeparture& departure : KnownDepartures) {
    if (departure.caseName == c.name && (!departure.monochromeOnly || IsMonochrome(videoCard))) {
      return &departure;
    }
  }
  return nullptr;
}

class ViewerInDosboxX : public ::testing::TestWithParam<Emulation> {};

TEST_P(ViewerInDosboxX, AgreesWithTheEmulatedPc) {
  const Emulation& emulation = GetParam();
  std::vector<CaseTable> tables = ViewerTables();
  for (const ViewerCase& c : ConsoleDepartureCases()) tables.push_back({c.name, {c}});
  for (CaseTable& table : tables) {
    for (ViewerCase& c : table.cases) {
      const KnownDeparture* departure = DepartureOf(c, emulation.videoCard);
      c.dosboxDeparture = departure == nullptr ? "" : departure->caseName;
    }
  }

  std::vector<CaseBatch> batches;
  std::vector<dosbox_x::Bundle> bundles;
  for (const CaseTable& table : tables) {
    batches.emplace_back(emulation.videoCard, table.cases);
    bundles.push_back({batches.back().request(), emulation.processor});
  }
  const std::vector<dosbox::DosboxResult> runs = dosbox_x::RunDosboxX(bundles);
  ASSERT_EQ(runs.size(), tables.size());
  int departures = 0;
  for (size_t i = 0; i < tables.size(); ++i) {
    SCOPED_TRACE("table " + tables[i].name);
    const std::vector<CaseRuns> results = batches[i].compare(runs[i], false);
    for (size_t j = 0; j < results.size(); ++j) {
      if (const KnownDeparture* departure = DepartureOf(tables[i].cases[j], emulation.videoCard)) {
        SCOPED_TRACE("the known departure of " + departure->caseName);
        departure->pin(results[j]);
        ++departures;
      }
    }
  }
  EXPECT_EQ(departures, IsMonochrome(emulation.videoCard) ? 2 : 1);
}

// The VGA's blink state before and after the Viewer (blink_state.hpp), on each
// of DOSBox-X's processors for it, in one browser.
TEST(ViewerInDosboxX, VgaBlinkingIsOffAfterTheViewer) {
  const std::vector<Processor> processors{Processor::Auto, Processor::Intel8086,
                                          Processor::Intel8086Prefetch};
  std::vector<dosbox_x::Bundle> bundles;
  for (Processor processor : processors) bundles.push_back({BlinkStateRequest(), processor});
  const std::vector<dosbox::DosboxResult> runs = dosbox_x::RunDosboxX(bundles);
  ASSERT_EQ(runs.size(), processors.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE("cputype=" + dosbox_x::ProcessorName(processors[i]));
    ExpectBlinkingOffAfterTheViewer(runs[i]);
  }
}

// DOSBox-X's shell hands on changed the two tails DOSBox's does
// (shell_tails.hpp); the Tails table gives them through LAUNCH.COM only.
TEST(ViewerInDosboxX, ShellChangesTwoTailsThatDosPassesOnAsTyped) {
  const std::vector<dosbox::DosboxResult> runs =
      dosbox_x::RunDosboxX({{ShellTailsRequest(), Processor::Auto}});
  ASSERT_EQ(runs.size(), 1u);
  ExpectTheShellChangedTheTails(runs[0]);
}

const Emulation Emulations[] = {
    {"Vga", dosbox::VideoCard::Vga, Processor::Auto},
    {"Vga8086", dosbox::VideoCard::Vga, Processor::Intel8086},
    {"Vga8086Prefetch", dosbox::VideoCard::Vga, Processor::Intel8086Prefetch},
    {"Ega", dosbox::VideoCard::Ega, Processor::Auto},
    {"Cga", dosbox::VideoCard::Cga, Processor::Auto},
    {"Cga8086", dosbox::VideoCard::Cga, Processor::Intel8086},
    {"Cga8086Prefetch", dosbox::VideoCard::Cga, Processor::Intel8086Prefetch},
    {"Mda", dosbox::VideoCard::Mda, Processor::Auto},
    {"Mda8086", dosbox::VideoCard::Mda, Processor::Intel8086},
    {"Mda8086Prefetch", dosbox::VideoCard::Mda, Processor::Intel8086Prefetch},
    {"Hercules", dosbox::VideoCard::Hercules, Processor::Auto},
};

INSTANTIATE_TEST_SUITE_P(Machines, ViewerInDosboxX, ::testing::ValuesIn(Emulations),
                         [](const ::testing::TestParamInfo<Emulation>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace quillet::dosbox_viewer_test
