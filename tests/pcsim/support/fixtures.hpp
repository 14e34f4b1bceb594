// The .asm fixtures of these tests, assembled by the build.
#pragma once

#include <string>
#include <vector>

#include "pcsim/machine.hpp"

namespace quillet::pcsim::testing {

inline std::vector<uint8_t> fixture(const std::string& name) {
  return read_program_file(std::string(PCSIM_FIXTURE_DIR) + "/" + name + ".com");
}

inline RunResult run_fixture(const std::string& name, Settings settings = {}) {
  return Machine(std::move(settings)).run(fixture(name));
}

// A byte of the program segment at the end of the run.
inline uint8_t program_byte(const RunResult& result, uint16_t offset) {
  return result.program_memory.at(offset);
}

}  // namespace quillet::pcsim::testing
