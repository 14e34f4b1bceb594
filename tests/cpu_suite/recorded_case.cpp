/*
 * Turns a folder of packed JSON files into cases that can be run, and the metadata into flag
 * masks. CaseFilesIn derives opcode and reg field from each file name, ReadCases unpacks and
 * parses one such file, and FlagMasks looks up a mask by the same opcode and reg pair. Files that
 * cannot be opened or unpacked, and required JSON keys that are absent, end in exceptions, so a
 * caller does not get a partial result.
 */
#include "recorded_case.hpp"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace quillet::cpu_suite {
namespace {

using nlohmann::json;

// Unpacks the file in pieces of up to 64 KiB. gzread returns 0 at the end and a negative number on
// an error, so the loop ends for both and the sign tells them apart afterwards.
std::string Gunzip(const std::filesystem::path& path) {
  gzFile file = gzopen(path.string().c_str(), "rb");
  if (!file) throw std::runtime_error("cannot open " + path.string());
  std::string text;
  char buffer[1 << 16];
  int got;
  while ((got = gzread(file, buffer, sizeof buffer)) > 0) text.append(buffer, got);
  // Noted before closing, so that the file is closed on the failing path too.
  const bool failed = got < 0;
  gzclose(file);
  if (failed) throw std::runtime_error("cannot unpack " + path.string());
  return text;
}

// The registers a case names; the others keep the values of `base`.
pcsim::CpuRegisters Registers(const json& regs, pcsim::CpuRegisters base) {
  // Pairs each JSON key with the member it fills, so a single loop serves all the registers and
  // the flags.
  const std::pair<const char*, uint16_t pcsim::CpuRegisters::*> fields[] = {
      {"ax", &pcsim::CpuRegisters::ax}, {"bx", &pcsim::CpuRegisters::bx},
      {"cx", &pcsim::CpuRegisters::cx}, {"dx", &pcsim::CpuRegisters::dx},
      {"si", &pcsim::CpuRegisters::si}, {"di", &pcsim::CpuRegisters::di},
      {"bp", &pcsim::CpuRegisters::bp}, {"sp", &pcsim::CpuRegisters::sp},
      {"cs", &pcsim::CpuRegisters::cs}, {"ds", &pcsim::CpuRegisters::ds},
      {"es", &pcsim::CpuRegisters::es}, {"ss", &pcsim::CpuRegisters::ss},
      {"ip", &pcsim::CpuRegisters::ip}, {"flags", &pcsim::CpuRegisters::flags}};
  for (const auto& [name, field] : fields)
    if (regs.contains(name)) base.*field = regs.at(name).get<uint16_t>();
  return base;
}

// Each entry is an array of address and value, in that order; the order of the entries is kept.
MemoryBytes Memory(const json& ram) {
  MemoryBytes bytes;
  for (const json& entry : ram)
    bytes.emplace_back(entry.at(0).get<uint32_t>(), entry.at(1).get<uint8_t>());
  return bytes;
}

int HexByte(const std::string& text) {
  return static_cast<int>(std::stoul(text, nullptr, 16));
}

}  // namespace

std::vector<CaseFile> CaseFilesIn(const std::filesystem::path& folder) {
  std::vector<CaseFile> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    const std::string suffix = ".json.gz";
    // Passes over metadata.json and other files, and also a name that is nothing but the suffix,
    // which would leave no opcode to read.
    if (name.size() <= suffix.size() || !name.ends_with(suffix)) continue;
    const std::string form = name.substr(0, name.size() - suffix.size());  // "D3" or "D3.7"
    // "D3.7.json.gz" gives the form "D3.7": opcode 0xD3 from the first two characters, then reg 7
    // from the digit after the dot. Plain "D3" keeps reg at -1.
    CaseFile file{entry.path(), static_cast<uint8_t>(HexByte(form.substr(0, 2))), -1};
    if (form.size() == 4 && form[2] == '.') file.reg = form[3] - '0';
    files.push_back(file);
  }
  // A directory is listed in no particular order; sorting keeps the order of the cases the same
  // from run to run. A reg of -1 comes before 0.
  std::sort(files.begin(), files.end(), [](const CaseFile& a, const CaseFile& b) {
    return std::pair(a.opcode, a.reg) < std::pair(b.opcode, b.reg);
  });
  if (files.empty()) throw std::runtime_error("no cases (*.json.gz) in " + folder.string());
  return files;
}

std::vector<RecordedCase> ReadCases(const CaseFile& file) {
  const json cases = json::parse(Gunzip(file.path));
  std::vector<RecordedCase> result;
  result.reserve(cases.size());
  for (const json& c : cases) {
    RecordedCase one;
    one.name = c.at("name").get<std::string>();
    one.bytes = c.at("bytes").get<std::vector<uint8_t>>();
    one.before = Registers(c.at("initial").at("regs"), {});
    // The final registers are laid over the initial ones, so one.before must be filled first. If a
    // case starts with ax 5 and its final state names only ip, after.ax is 5.
    one.after = Registers(c.at("final").at("regs"), one.before);
    one.memoryBefore = Memory(c.at("initial").at("ram"));
    one.memoryAfter = Memory(c.at("final").at("ram"));
    result.push_back(std::move(one));
  }
  return result;
}

FlagMasks::FlagMasks(const std::filesystem::path& metadataFile) {
  std::ifstream in(metadataFile);
  if (!in) throw std::runtime_error("cannot open " + metadataFile.string());
  const json metadata = json::parse(in);
  for (const auto& [opcode, form] : metadata.at("opcodes").items()) {
    // A mask given for the opcode itself is stored under reg -1, and those of its reg forms under
    // their own numbers, matching the keys CaseFile produces.
    if (form.contains("flags-mask"))
      masks_[{HexByte(opcode), -1}] = form.at("flags-mask").get<uint16_t>();
    if (form.contains("reg"))
      for (const auto& [reg, sub] : form.at("reg").items())
        if (sub.contains("flags-mask"))
          masks_[{HexByte(opcode), std::stoi(reg)}] = sub.at("flags-mask").get<uint16_t>();
  }
}

// The pair must match exactly: a file with reg 7 does not fall back to the mask stored under -1.
// Without an entry the mask is 0xFFFF, which compares every flag.
uint16_t FlagMasks::of(const CaseFile& file) const {
  const auto found = masks_.find({file.opcode, file.reg});
  return found == masks_.end() ? 0xFFFF : found->second;
}

}  // namespace quillet::cpu_suite
