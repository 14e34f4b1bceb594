// Where DOSBox itself shows a generated file otherwise than a PC with DOS would.
// Each test pins the departure down, so that the other tests can keep clear of
// it and a DOSBox that changes is noticed.  The emulated PC follows the PC.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/dosbox_viewer/case_runs.hpp"
#include "tests/dosbox_viewer/shell_tails.hpp"
#include "tests/dosbox_viewer/viewer_cases.hpp"
#include "tests/dosbox_viewer/viewer_texts.hpp"

namespace quillet::dosbox_viewer_test {
namespace {

// Every cell in which the screens of the two sides differ.
std::vector<CellDifference> AllDifferences(const CaseRuns& run) {
  std::vector<CellDifference> all;
  EXPECT_EQ(run.dosbox.screens.size(), run.emulated.screens.size());
  for (size_t i = 0; i < run.dosbox.screens.size() && i < run.emulated.screens.size(); ++i) {
    const std::vector<CellDifference> differences =
        CellDifferences(run.dosbox.screens[i].page, run.emulated.screens[i].page);
    all.insert(all.end(), differences.begin(), differences.end());
  }
  return all;
}

// The departure case of that name, run in a DOSBox start of its own.
CaseRuns RunOnTheConsole(const std::string& departure) {
  for (const ViewerCase& c : ConsoleDepartureCases()) {
    if (c.name == departure) return RunOnBoth(dosbox::VideoCard::Vga, {c}).at(0);
  }
  throw std::invalid_argument("no departure case " + departure);
}

// When the console scrolls, a PC's BIOS blanks the new bottom row in the
// attribute of the cell under the cursor; DOSBox always takes 07h.  On a colour
// screen with /s, a line that runs past row 24 therefore leaves rows in 07h
// where a PC keeps ColorByte.
TEST(DosboxDeparts, ConsoleScrollBlanksTheNewRowIn07h) {
  const CaseRuns run = RunOnTheConsole("the scroll's new row in 07h");
  const std::vector<CellDifference> differences = AllDifferences(run);
  EXPECT_FALSE(differences.empty()) << "DOSBox now scrolls as a PC does";
  for (const CellDifference& d : differences) {
    EXPECT_EQ(d.dosbox.character, d.emulated.character) << "row " << d.row << ", " << d.column;
    EXPECT_EQ(d.dosbox.attribute, 0x07) << "row " << d.row << ", " << d.column;
    EXPECT_EQ(d.emulated.attribute, 0x1F) << "row " << d.row << ", " << d.column;
  }
  // The first page's 170 characters end on row 24, scrolled in: the 10 of them
  // there in 07h; a PC shows them in 1Fh.
  const pcsim::Page& page = run.dosbox.screens.at(0).page;
  EXPECT_EQ(page.rowText(24).substr(0, 11), std::string(10, 'y') + " ");
  EXPECT_EQ(page.cell(24, 0).attribute, 0x07);
  EXPECT_EQ(run.emulated.screens.at(0).page.cell(24, 0).attribute, 0x1F);
}

// DOS hands a line feed to the BIOS, which moves the cursor one row down in its
// column; DOSBox's console device puts a carriage return in front of a line
// feed that has none, so the rest of the line starts in column 0.
TEST(DosboxDeparts, ConsoleReturnsToColumn0OnALoneLineFeed) {
  const CaseRuns run = RunOnTheConsole("a line feed returns to column 0");
  EXPECT_EQ(run.dosbox.screens.at(0).page.rowText(2).substr(0, 9), "here     ");
  EXPECT_EQ(run.emulated.screens.at(0).page.rowText(2).substr(0, 9), "    here ");
  for (const CellDifference& d : AllDifferences(run)) EXPECT_EQ(d.row, 2);
}

// DOSBox's console device always understands ANSI escape sequences, as if
// ANSI.SYS were loaded; a PC without it shows Esc as its glyph, and so does the
// emulated PC.  The sequence's attribute stays with DOSBox's console for every
// later program of the same DOSBox start.
TEST(DosboxDeparts, ConsoleActsOnAnsiEscapeSequences) {
  const CaseRuns run = RunOnTheConsole("ANSI escape sequences");
  EXPECT_EQ(run.emulated.screens.at(0).page.rowText(1).substr(0, 14), "esc\x1B[7mreverse");
  EXPECT_EQ(run.dosbox.screens.at(0).page.rowText(1).substr(0, 11), "escreverse ");
  EXPECT_EQ(run.dosbox.screens.at(0).page.cell(1, 3).attribute, 0x70);
  EXPECT_EQ(run.dosbox.screens.at(0).page.cell(0, 0), (pcsim::Cell{'p', 0x1F}));
}

// DOSBox's shell, unlike DOS's, hands two tails on changed (shell_tails.hpp).
TEST(DosboxDeparts, ShellChangesTwoTailsThatDosPassesOnAsTyped) {
  ExpectTheShellChangedTheTails(dosbox::RunDosbox(ShellTailsRequest()));
}

}  // namespace
}  // namespace quillet::dosbox_viewer_test
