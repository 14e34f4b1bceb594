// A scripted run: the settings' keys typed on a live machine, one at each key
// request, until the script is dry or the program ends.
#include "pcsim/scripted_run.hpp"

#include <fstream>
#include <iterator>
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

std::vector<uint8_t> ReadProgramFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot open " + path);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
  if (file.bad()) throw std::runtime_error("cannot read " + path);
  return bytes;
}

}  // namespace quillet::pcsim
