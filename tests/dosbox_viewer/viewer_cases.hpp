// The tables of Viewer cases, shared by every DOS the Viewer is run in (the
// DOSBox suite here, the DOSBox-X suite of tests/dosbox_x): each emulator runs
// the same cases and holds them against the emulated PC.
#pragma once

#include <string>
#include <vector>

#include "tests/dosbox_viewer/case_runs.hpp"

namespace quillet::dosbox_viewer_test {

// A tour of every paging key on a text of 100 lines: thirteen keys, then Esc; in
// screen memory, with /s on the console and with /s into a file.
extern const std::vector<pcsim::Key> PagingTourKeys;
std::vector<ViewerCase> PagingTourCases();

// Keys that are none of the paging keys nor Esc, the upper-case letters, Esc
// first and short texts.
extern const std::vector<pcsim::Key> OtherKeys;
extern const std::vector<pcsim::Key> ShortTextKeys;
std::vector<ViewerCase> KeyCases();

// Pause-only mode into a file, on the console from rows 24 and 5, Esc first.
std::vector<ViewerCase> PauseOnlyCases();

// What a run that shows the first page and takes Esc shows of its mode.
enum class Mode { ScreenMemory, StandardOutput, PauseOnly, Help };

struct TailCase {
  std::string tail;
  Mode mode;
  // DOSBox's shell hands the tail on changed: only through the launcher.
  bool shellChangesIt = false;
};
extern const std::vector<TailCase> Tails;

// Every tail through the launcher and, where the shell keeps it, at the prompt;
// the mode each case is to show, in the same order.
std::vector<ViewerCase> TailCases(std::vector<Mode>* modes = nullptr);

// The help text on the console and standard output closed.
std::vector<ViewerCase> HelpAndClosedOutputCases();

// Lines of 78 to 80 characters and more, in screen memory, on the console and
// into a file.
std::vector<ViewerCase> RowWidthCases();

// A record of 255 characters paged across.
extern const std::vector<pcsim::Key> Record255Keys;
std::vector<ViewerCase> Record255Cases();

// Control bytes and glyphs; the console's text leaves out the line feed alone
// and Esc, which DOSBox's console treats otherwise than a PC's.
std::string ControlBytesOnTheConsole();
std::string ControlBytesText();
std::vector<ViewerCase> ControlByteCases();

// The cases every machine runs in the adapter tests.
std::vector<ViewerCase> AdapterCases();

// The cases in which DOSBox shows the console otherwise than a PC, each with
// its departure named; each wants a DOS start of its own, as an ANSI sequence's
// attribute stays with the console.
std::vector<ViewerCase> ConsoleDepartureCases();

// The extended Viewer's paging tour, pause-only mode, and find, go to line
// and help in screen memory.
std::vector<ViewerCase> ExtendedViewerCases();

// A table of cases with its name, as the suites run them.
struct CaseTable {
  std::string name;
  std::vector<ViewerCase> cases;
};

// Every table above but the departures, which want a start each.
std::vector<CaseTable> ViewerTables();

}  // namespace quillet::dosbox_viewer_test
