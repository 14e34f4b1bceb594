// The .asm fixtures of these tests, assembled by the build.
#pragma once

#include <string>
#include <vector>

#include <stdexcept>

#include "files/file_reading.hpp"
#include "pcsim/scripted_run.hpp"

namespace quillet::pcsim::test_support {

inline std::vector<uint8_t> Fixture(const std::string& name) {
  const files::FileRead read =
      files::ReadProgramFile(std::string(PCSIM_FIXTURE_DIR) + "/" + name + ".com");
  if (!read.bytes) throw std::runtime_error(read.error);
  return std::vector<uint8_t>(read.bytes->begin(), read.bytes->end());
}

inline RunReport RunFixture(const std::string& name, MachineSettings settings = {}) {
  return Machine(std::move(settings)).run(Fixture(name));
}

// A byte of the program segment at the end of the run.
inline uint8_t ProgramByte(const RunReport& result, uint16_t offset) {
  return result.programMemory.at(offset);
}

}  // namespace quillet::pcsim::test_support
