// The emulated PC runs any program: 1 to 4,096 bytes as a .COM file, any command
// tail and keys. Every run ends in a stop, or in a fault with its reason, within
// the instruction budget from its start and from each key; nothing the program
// does reaches the host.
// The input's layout: fuzz/emulated_pc_input.hpp.
#include <stddef.h>
#include <stdint.h>

#include <cstdlib>

#include "fuzz/emulated_pc_input.hpp"
#include "pcsim/scripted_run.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillet::pcsim;
  const auto input = quillet::fuzz::ReadEmulatedPcInput({data, size});
  if (!input) return 0;
  const MachineSettings& settings = input->settings;

  const RunReport result = Machine(settings).run(input->program);
  switch (result.stop) {
    case Stop::Exited:
    case Stop::WaitingForKey:
      if (result.fault != Fault::None) std::abort();
      break;
    case Stop::Fault:
      // A fault names its kind and says what exactly was refused.
      if (result.fault == Fault::None || result.faultDetail.empty()) std::abort();
      break;
    default:
      std::abort();
  }
  if (result.keysTaken > settings.keys.size()) std::abort();
  // The budget counts from the start and again from each key taken, as pcsim
  // counts it: a program that waits for keys may use it once for each.
  if (result.totals.instructions > quillet::fuzz::EmulatedPcBudget * (result.keysTaken + 1))
    std::abort();
  return 0;
}
