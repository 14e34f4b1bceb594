// How the emulated PC's fuzz target reads its input: one byte with the tail's
// length (taken modulo 127), the tail, one byte with the number of keys (modulo
// 32), two bytes a key (code, then 1 for an extended key), one byte choosing the
// adapter and standard output, and the program.  The emulator's benchmark runs
// the committed corpus through the same reading.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <span>

#include "pcsim/machine_types.hpp"

namespace quillet::fuzz {

inline constexpr uint64_t EmulatedPcBudget = 200'000;
inline constexpr size_t EmulatedPcLargestProgram = 4096;

struct EmulatedPcCase {
  pcsim::MachineSettings settings;
  std::span<const uint8_t> program;  // inside the input
};

// Nothing for an input without a program or with one larger than a .COM file
// of the target may be.
inline std::optional<EmulatedPcCase> ReadEmulatedPcInput(std::span<const uint8_t> input) {
  using namespace pcsim;
  size_t at = 0;
  const auto byte = [&] { return at < input.size() ? input[at++] : uint8_t{0}; };
  EmulatedPcCase run;
  MachineSettings& settings = run.settings;
  const int tailLength = byte() % 127;
  for (int i = 0; i < tailLength; ++i) settings.commandTail += static_cast<char>(byte());
  const int keyCount = byte() % 32;
  for (int i = 0; i < keyCount; ++i) {
    const uint8_t code = byte();
    settings.keys.push_back((byte() & 1) ? Key::scan(code) : Key::character(code));
  }
  // The adapters named, not taken by their place in pcsim's list, which a new
  // adapter may change.
  constexpr Adapter Adapters[] = {Adapter::VgaColour, Adapter::EgaMono, Adapter::Cga, Adapter::Mda,
                                  Adapter::Ega};
  constexpr unsigned AdapterCount = sizeof Adapters / sizeof Adapters[0];
  const uint8_t machine = byte();
  settings.adapter = Adapters[machine % AdapterCount];
  settings.standardOutput = static_cast<StandardOutput>(machine / AdapterCount % 3);
  settings.instructionBudget = EmulatedPcBudget;
  settings.timeoutSeconds = 20;
  run.program = input.subspan(at);
  if (run.program.empty() || run.program.size() > EmulatedPcLargestProgram) return std::nullopt;
  return run;
}

}  // namespace quillet::fuzz
