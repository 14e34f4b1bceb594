// The .asm fixtures of these tests, assembled by the build.
#pragma once

#include <string>
#include <vector>

#include "pcsim/scripted_run.hpp"

namespace quillet::pcsim::testing {

inline std::vector<uint8_t> Fixture(const std::string& name) {
  return ReadProgramFile(std::string(PCSIM_FIXTURE_DIR) + "/" + name + ".com");
}

inline RunReport RunFixture(const std::string& name, MachineSettings settings = {}) {
  return Machine(std::move(settings)).run(Fixture(name));
}

// A byte of the program segment at the end of the run.
inline uint8_t ProgramByte(const RunReport& result, uint16_t offset) {
  return result.programMemory.at(offset);
}

}  // namespace quillet::pcsim::testing
