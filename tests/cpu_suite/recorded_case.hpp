// The recorded 8086 cases: one instruction each, with the registers and memory
// before and after it on a real processor.  Read from the suite's gzip-packed
// JSON files and its metadata.json (the flags the 8086 leaves undefined).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pcsim/machine_types.hpp"

namespace quillet::cpu_suite {

using MemoryBytes = std::vector<std::pair<uint32_t, uint8_t>>;

struct RecordedCase {
  std::string name;  // the instruction as the suite writes it: "sar ax, cl"
  std::vector<uint8_t> bytes;
  pcsim::CpuRegisters before;
  pcsim::CpuRegisters after;  // every register, also those the case leaves out
  MemoryBytes memoryBefore;
  MemoryBytes memoryAfter;
};

// One file of the suite: "D3.7.json.gz" holds the cases of opcode D3h, reg field 7.
struct CaseFile {
  std::filesystem::path path;
  uint8_t opcode = 0;
  int reg = -1;  // -1 when the opcode's reg field picks no operation
};

// The files of the suite in the folder, in order of opcode and reg field.
std::vector<CaseFile> CaseFilesIn(const std::filesystem::path& folder);
std::vector<RecordedCase> ReadCases(const CaseFile& file);

// The flags to compare for each form: metadata.json's "flags-mask".
class FlagMasks {
 public:
  explicit FlagMasks(const std::filesystem::path& metadataFile);
  uint16_t of(const CaseFile& file) const;

 private:
  std::map<std::pair<int, int>, uint16_t> masks_;  // (opcode, reg or -1)
};

}  // namespace quillet::cpu_suite
