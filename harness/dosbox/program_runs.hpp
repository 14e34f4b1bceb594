// Programs run one after the other in one DOSBox start, each with its exit code,
// its standard output and the screen it left.
//
// Every step is a batch file of its own, C:\RUNNER\Snnn.BAT, called from RUN.BAT:
// it changes to the step's directory, prepares the screen with SCREEN.COM, runs
// the program with its redirections, writes the exit code to Snnn.EXT through an
// IF ERRORLEVEL ladder (DOSBox's own exit status is always 0) and dumps the screen
// to Snnn.SCR.  Standard output goes to Snnn.OUT.  The screen dump is taken after
// the ladder, which writes nothing on the screen, since SCREEN.COM would reset
// the exit code.
//
// Further helper programs go in DosboxRequest::helpers and are called from a step's
// `before` lines or as its command: C:\RUNNER\NAME.COM.
#pragma once
#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include "harness/dosbox/dosbox_run.hpp"
#include "harness/dosbox/screen_dump.hpp"

namespace quillet::dosbox {

struct ProgramStep {
  // The program as typed at the prompt, "C:\QUILGEN.COM", and the rest of the
  // line: " IN.TXT /e".  The shell cuts redirections out of a tail, so "<", ">"
  // and "|" may not appear in it; "%" is passed on as it is.
  std::string command;
  std::string tail;
  // The current drive and directory while the step runs: "C:\", "C:\WORK", "D:\".
  std::string directory = "C:\\";
  // Batch lines run in that directory before the screen is prepared.
  std::vector<std::string> before;
  // A DOS name for standard input; empty: the keyboard, which never answers.
  std::string standardInput;
  // To Snnn.OUT; false: standard output stays on the screen.
  bool redirectStandardOutput = true;
  // Prepares the screen: a BIOS video mode to set, then blanks in an attribute.
  std::optional<uint8_t> videoMode;
  std::optional<uint8_t> clearAttribute = 0x07;
  bool dumpScreen = true;
};

struct StepResult {
  std::optional<int> exitCode;  // nothing when the step did not end
  std::string standardOutput;
  std::optional<ScreenDump> screen;
};

struct ProgramRuns {
  DosboxResult run;
  std::vector<StepResult> steps;
};

// Runs the steps after the request's own batch lines; SCREEN.COM is added to its
// helpers.
ProgramRuns RunPrograms(DosboxRequest request, const std::vector<ProgramStep>& steps);

// The two halves of RunPrograms, for other emulators: the request with the
// steps' batch files added, and what the steps left in a run of it.
DosboxRequest WithSteps(DosboxRequest request, const std::vector<ProgramStep>& steps);
ProgramRuns StepResults(DosboxResult run, size_t steps);

// One step alone.
struct ProgramRun {
  DosboxResult run;
  StepResult step;
};
ProgramRun RunProgram(DosboxRequest request, const ProgramStep& step);

}  // namespace quillet::dosbox
