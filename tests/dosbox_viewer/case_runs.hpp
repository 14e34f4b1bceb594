// Cases of the Viewer, each run with the same generated file, command tail and
// keys in DOSBox and on the emulated PC, and held against each other: the
// screens at every key request and at the end (characters, attributes, cursor),
// the bytes on standard output, the exit code and the border colour.
//
// In DOSBox the cases of one call share one DOSBox start.  The keys reach the
// Viewer as a redirected standard input, which function 07h reads byte for byte;
// at the end of such a file DOSBox does not wait but hands out a stale byte, so
// every case's keys end with Esc.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "harness/dosbox/dosbox_run.hpp"
#include "pcsim/machine_types.hpp"

namespace quillet::dosbox_viewer_test {

// Where the Viewer's standard output leads.
enum class Output {
  File,    // redirected to a file: its bytes are compared
  Screen,  // the console
  Closed,  // not open: every write fails (through the launcher only)
};

// How DOSBox starts the Viewer.
enum class Start {
  Launcher,  // LAUNCH.COM: the exact tail, and a screen at every key request
  Prompt,    // typed in the batch file as at the prompt: the tail as the shell
             // hands it on, and only the screen left at the end
};

struct ViewerCase {
  std::string name;
  std::string text;                // the text file, DOS line ends
  std::vector<std::string> words;  // quilgen's further words: "/e", "$9F"
  std::string tail;                // the command tail, the blank in front included
  std::vector<pcsim::Key> keys;    // ending in Esc
  Output output = Output::File;
  Start start = Start::Launcher;
  // The screen is blank in 07h with the cursor at column 0 of this row when
  // the Viewer starts (through the launcher; at the prompt it is row 0).
  int cursorRow = 0;
  // How DOSBox is known to show this case's screens otherwise than a real PC
  // would; then the screens' cells are not held against each other, and the
  // test checks that the difference is that one and no other.
  std::string dosboxDeparture{};
  // The extended Viewer's file (quillet make --viewer extended) instead of
  // quilgen's; words are then not used.
  bool extended = false;
};

// A screen as the Viewer left it when it asked for a key or ended.
struct Screen {
  pcsim::Snapshot::Moment moment = pcsim::Snapshot::Moment::Exit;
  pcsim::Page page;
  pcsim::CursorPosition cursor;
  std::optional<pcsim::CursorShape> shape;  // not known at the prompt
};

struct Outcome {
  std::optional<int> exitCode;
  std::string standardOutput;
  // Through the launcher, one a key request and the end's last; at the prompt,
  // the screen after the end alone.
  std::vector<Screen> screens;
  // The border colour at the end; on the emulated PC only when the Viewer set it.
  std::optional<int> border;
};

struct CaseRuns {
  Outcome dosbox;
  Outcome emulated;
};

// The cases of one DOS start: the generated files, the key files and the
// launcher's steps as a request for a DOS runner, and the comparison of what
// the run left with the emulated PC of the same kind.
class CaseBatch {
 public:
  CaseBatch(dosbox::VideoCard videoCard, std::vector<ViewerCase> cases);

  const dosbox::DosboxRequest& request() const { return request_; }
  const std::vector<ViewerCase>& cases() const { return cases_; }

  // Runs each case on the emulated PC and adds a test failure for every
  // disagreement with the run of request(), naming the case.  DOSBox's log names
  // each redirection it made; with logNamesRedirections each key file's is
  // looked for.
  std::vector<CaseRuns> compare(const dosbox::DosboxResult& run, bool logNamesRedirections) const;

 private:
  dosbox::VideoCard videoCard_;
  std::vector<ViewerCase> cases_;
  dosbox::DosboxRequest request_;
  std::vector<std::string> programNames_;  // a case's generated file
  std::map<std::string, std::vector<uint8_t>> programBytes_;
};

// Runs the cases in one DOSBox start on the video card and each on the emulated
// PC of the same kind, and adds a test failure for every disagreement, naming
// the case.  A hitch of either side (a fault, a run out of time, a redirection
// DOSBox did not make) fails the test too.
std::vector<CaseRuns> RunOnBoth(dosbox::VideoCard videoCard, const std::vector<ViewerCase>& cases);

// The lines each screen at a key request shows on rows 0 to 23, as
// viewer_test::LinesOnRows reads them from a text of viewer_test::NumberedLines.
std::vector<std::vector<int>> PagesAtKeyRequests(const Outcome& outcome);

// The emulated PC that stands for a DOSBox video card.
pcsim::Adapter AdapterFor(dosbox::VideoCard videoCard);

// The key presses as the bytes that function 07h hands out for them.
std::string KeyBytes(const std::vector<pcsim::Key>& keys);

struct CellDifference {
  int row = 0;
  int column = 0;
  pcsim::Cell dosbox;
  pcsim::Cell emulated;
};

// Every cell in which the two pages differ, row by row.
std::vector<CellDifference> CellDifferences(const pcsim::Page& dosbox, const pcsim::Page& emulated);

// A screen's rows and columns, for failure messages: differing rows of both
// sides, characters as printable ASCII and attributes in hexadecimal.
std::string Differences(const pcsim::Page& dosbox, const pcsim::Page& emulated);

}  // namespace quillet::dosbox_viewer_test
