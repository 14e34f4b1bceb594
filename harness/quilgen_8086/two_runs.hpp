// One Generator run two ways on the same drive: the core on the host
// (DrivePlatform) and QUILGEN.COM on the emulated PC.  Each gives the files
// the drive holds at the end, the screen its messages leave (the host's console
// text drawn as the console draws it), the standard output and the exit code.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pcsim/machine_types.hpp"

namespace quillet::quilgen_8086 {

struct GeneratorRun {
  std::string commandTail;  // as typed after the program's name: " notes.txt /e"
  pcsim::DriveSettings drive;
  // Ctrl-Break after that many of the Generator's own DOS calls (counted from 1).
  std::optional<unsigned> breakAfterCall;
};

struct RunOutcome {
  std::vector<pcsim::DriveFile> files;
  std::vector<std::string> screenRows;  // 25 rows of 80 characters
  std::string standardOutput;
  int exitCode = -1;  // -1: the run did not end
  friend bool operator==(const RunOutcome&, const RunOutcome&) = default;
};

std::ostream& operator<<(std::ostream& out, const RunOutcome& outcome);

RunOutcome RunOnHost(const GeneratorRun& run);

struct EmulatedRun {
  RunOutcome outcome;
  pcsim::RunReport report;
};
EmulatedRun RunOnEmulatedPc(const GeneratorRun& run);

// The DOS calls QUILGEN.COM makes before the Generator's first: it takes over
// four interrupt vectors, each with DosGetVector and DosSetVector.
inline constexpr unsigned VectorCallsAtStart = 8;

// The bytes of QUILGEN.COM, read once.
const std::vector<uint8_t>& QuilgenCom();

}  // namespace quillet::quilgen_8086
