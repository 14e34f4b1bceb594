// A scripted run: the settings' keys typed on a live machine, one at each key
// request, until the script is dry or the program ends.
#include "pcsim/machine.hpp"

#include <stdexcept>

#include "bus/bus.hpp"
#include "common/file_layout.hpp"
#include "pcsim/live_machine.hpp"

namespace quillet::pcsim {

std::vector<MemoryArea> GeneratedFileAreas() {
  const uint32_t segment = Physical(ProgramSegment, 0);
  return {
      {segment + layout::LoadAddress + layout::DataBlockOffset,
       segment + layout::LoadAddress + layout::TemplateSize - 1},
      {segment + layout::SegmentSize - layout::ViewerStackRoom, segment + layout::SegmentSize - 1}};
}

std::vector<MemoryArea> ConventionalMemoryAreas() {
  return {{0, 640 * 1024 - 1}};
}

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
