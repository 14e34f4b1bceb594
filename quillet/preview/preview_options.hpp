// What quillet view and quillet shot share: the program to run, its command tail
// and the machine, read from the command line, and the way a fault is told.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pcsim/machine_types.hpp"

namespace CLI {
class App;
}

namespace quillet::preview {

struct ProgramRunOptions {
  std::string programPath;
  std::vector<std::string> tailWords;  // "/s", as typed after the program's name
  std::string machine = "vga";
};

// PROGRAM.COM [WORD]... and --machine vga|ega-mono|cga|mda.
void AddProgramRunOptions(CLI::App& app, ProgramRunOptions& options);

struct PreparedRun {
  std::vector<uint8_t> program;
  pcsim::MachineSettings settings;
};

// The program's bytes and the settings; nothing, with a line on standard error
// that begins with `who`, when the program cannot be read.
std::optional<PreparedRun> PrepareRun(const ProgramRunOptions& options, const std::string& who);

// "forbidden write: write of 41h to 10000h, ... at 1000:0109"
std::string FaultText(const pcsim::RunReport& report);
// "1000:0109", the instruction that faulted.
std::string FaultPlace(const pcsim::RunReport& report);

}  // namespace quillet::preview
