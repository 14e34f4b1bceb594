// LAUNCH.COM in a run of the DOSBox runner: a program started with an exact
// command tail, and the screens it showed, one at every key request and one at
// its end.
//
// DOSBox's shell hands some command tails on changed (a tail of one blank
// arrives empty; an option typed straight after the program's name gets a blank
// in front).  LAUNCH.COM starts the program with DOS function 4B00h instead,
// which copies the tail into its PSP byte for byte, and passes on its exit code,
// so a step through the launcher keeps the runner's exit code ladder and
// redirections.  See launch.asm for the snapshot file.
#pragma once
#include <stdint.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "harness/dosbox/program_runs.hpp"

namespace quillet::dosbox {

// The launcher's own exit codes, beside the started program's.
inline constexpr int LauncherBadCommandLine = 250;
inline constexpr int LauncherStartFailed = 251;
inline constexpr int LauncherSnapshotFileFailed = 252;

// The snapshots it has room for; it counts the ones beyond.
inline constexpr size_t LauncherSlots = 64;

// Its name in C:\RUNNER and its bytes, built with the project.
inline const std::string LauncherName = "LAUNCH.COM";
std::string LauncherProgram();

struct Launch {
  std::string program;  // a DOS path: "C:\\T01.COM"
  std::string tail;     // the command tail's characters, exactly; at most 126
  // A name for the snapshot file in C:\RUNNER: "V001.SNP".
  std::string snapshotFile;
  bool closeStandardOutput = false;  // the program starts with handle 1 closed
  std::optional<int> cursorRow;      // the cursor is put at this row, column 0, first
};

// A step that runs C:\RUNNER\LAUNCH.COM for the launch; put LauncherProgram() in
// the request's runnerFiles under LauncherName.  Standard input and output are
// the step's and reach the program.  The screen is not dumped afterwards: the
// snapshots hold it.
dosbox::ProgramStep LaunchStep(const Launch& launch);

// One snapshot: page 0 and what the BIOS data area said about the screen.
struct LaunchSnapshot {
  enum class Moment { Start, KeyRequest, Exit };
  Moment moment = Moment::Start;
  std::array<uint8_t, 4000> cells{};  // 80 x 25, character then attribute
  int videoMode = 0;
  int cursorColumn = 0;
  int cursorRow = 0;
  int cursorStartLine = 0;
  int cursorEndLine = 0;
  int colourSelect = 0;  // 0040:0066; its low five bits are the border colour
};

struct SnapshotFile {
  size_t taken = 0;  // snapshots taken, also those the launcher had no room for
  std::vector<LaunchSnapshot> kept;
};

// Nothing when the bytes are not a snapshot file.
std::optional<SnapshotFile> ParseSnapshotFile(const std::string& bytes);

}  // namespace quillet::dosbox
