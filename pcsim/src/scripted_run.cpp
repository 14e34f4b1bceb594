// A scripted run: the settings' keys typed on a live machine, one at each key
// request, until the script is dry or the program ends.
#include "pcsim/scripted_run.hpp"

#include <stdexcept>

namespace quillet::pcsim {

Machine::Machine(MachineSettings settings) : settings_(std::move(settings)) {}

RunReport Machine::run(std::span<const uint8_t> program) const {
  LiveMachine live(settings_);
  std::string error;
  if (!live.start(program, error)) throw std::invalid_argument(error);
  for (const Key& key : settings_.keys)
    if (!live.press(key)) break;
  return live.report();
}

}  // namespace quillet::pcsim
