// A scripted run of the emulated PC: a .COM program loaded, the keys of a script
// typed on a live machine one at each key request, and the report of what the
// program left behind and what it cost.  The tests, benchmarks and pcsim's
// command line run programs this way.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pcsim/live_machine.hpp"
#include "pcsim/machine_types.hpp"

namespace quillet::pcsim {

// One PC, configured once; every run starts from power-on with the program loaded
// and types the settings' keys on a LiveMachine, one at each key request.
class Machine {
 public:
  explicit Machine(MachineSettings settings);
  // Throws std::invalid_argument when the program or the command tail does not
  // fit where DOS would put it.
  RunReport run(std::span<const uint8_t> program) const;

  const MachineSettings& settings() const { return settings_; }

 private:
  MachineSettings settings_;
};

}  // namespace quillet::pcsim
