// What quillet view and quillet shot share: the program-run options of the
// emulated PC (pcsim/run_options), the program read with them, and the way a
// fault is told.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pcsim/machine_types.hpp"
#include "pcsim/run_options/program_run_options.hpp"

namespace quillet::preview {

struct PreparedRun {
  std::vector<uint8_t> program;
  pcsim::MachineSettings settings;
};

// The program's bytes and the settings; nothing, with a line on standard error
// that begins with `who`, when the program cannot be read or an option does not.
std::optional<PreparedRun> PrepareRun(const pcsim::ProgramRunOptions& options,
                                      const std::string& who);

// "forbidden write: write of 41h to 10000h, ... at 1000:0109"
std::string FaultText(const pcsim::RunReport& report);
// "1000:0109", the instruction that faulted.
std::string FaultPlace(const pcsim::RunReport& report);

}  // namespace quillet::preview
