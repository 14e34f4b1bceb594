/*
 * Loads a recorded case's memory and registers into a stepper, executes one step and turns the
 * result into an outcome with a readable detail. Registers are compared first and memory only when
 * they agree, so the detail holds a single difference. The comparison helpers answer with an empty
 * text for agreement, and RunCase chooses between Passed and Differs by that. A run ends by
 * zeroing the memory it touched, and the next run on the same stepper depends on it, because bytes
 * a case does not list are taken to have been 0.
 */
#include "case_outcome.hpp"

#include <set>

#include "pcsim/hex.hpp"

namespace quillet::cpu_suite {
namespace {

using pcsim::CpuRegisters;
using pcsim::HexDigits;

std::string RegisterDifference(const CpuRegisters& expected, const CpuRegisters& got,
                               uint16_t flagMask) {
  const std::pair<const char*, uint16_t CpuRegisters::*> fields[] = {
      {"ax", &CpuRegisters::ax}, {"bx", &CpuRegisters::bx}, {"cx", &CpuRegisters::cx},
      {"dx", &CpuRegisters::dx}, {"si", &CpuRegisters::si}, {"di", &CpuRegisters::di},
      {"bp", &CpuRegisters::bp}, {"sp", &CpuRegisters::sp}, {"cs", &CpuRegisters::cs},
      {"ds", &CpuRegisters::ds}, {"es", &CpuRegisters::es}, {"ss", &CpuRegisters::ss},
      {"ip", &CpuRegisters::ip}};
  for (const auto& [name, field] : fields)
    if (expected.*field != got.*field)
      return std::string(name) + " " + HexDigits(expected.*field, 4) + " against " +
             HexDigits(got.*field, 4);
  // Flags outside the mask are ignored: with mask F7FF, F802 and F002 both become F002 and agree.
  // The message shows the unmasked values, with the mask beside them.
  if ((expected.flags & flagMask) != (got.flags & flagMask))
    return "flags " + HexDigits(expected.flags, 4) + " against " + HexDigits(got.flags, 4) +
           " (compared " + HexDigits(flagMask, 4) + ")";
  return {};
}

std::string MemoryDifference(const pcsim::InstructionStepper& stepper, const RecordedCase& recorded,
                             const std::set<uint32_t>& before) {
  std::set<uint32_t> listed;
  for (const auto& [address, value] : recorded.memoryAfter) {
    listed.insert(address);
    if (stepper.read(address) != value)
      return "memory " + HexDigits(address, 5) + " " + HexDigits(value, 2) + " against " +
             HexDigits(stepper.read(address), 2);
  }
  // A write the 8086 did not do: anywhere the case does not list afterwards,
  // the byte must still be what it was.
  for (uint32_t address : stepper.written()) {
    if (listed.count(address)) continue;
    // An address missing from memoryBefore held 0, as the cleanup of earlier runs leaves it. If an
    // address is listed twice, the last value wins, as it does when RunCase writes the list in
    // order.
    uint8_t was = 0;
    if (before.count(address))
      for (const auto& [at, value] : recorded.memoryBefore)
        if (at == address) was = value;
    if (stepper.read(address) != was)
      return "memory " + HexDigits(address, 5) + " written with " +
             HexDigits(stepper.read(address), 2) + ", the 8086 left it";
  }
  return {};
}

}  // namespace

CaseOutcome RunCase(pcsim::InstructionStepper& stepper, const RecordedCase& recorded,
                    uint16_t flagMask) {
  std::set<uint32_t> before;
  for (const auto& [address, value] : recorded.memoryBefore) {
    stepper.write(address, value);
    before.insert(address);
  }
  stepper.setRegisters(recorded.before);

  CaseOutcome outcome;
  // After a refusal nothing is compared; the fault and its detail are the whole outcome.
  if (!stepper.step()) {
    outcome.kind = CaseOutcome::Kind::Refused;
    outcome.fault = stepper.fault();
    outcome.detail = stepper.faultDetail();
  } else {
    outcome.detail = RegisterDifference(recorded.after, stepper.registers(), flagMask);
    if (outcome.detail.empty()) outcome.detail = MemoryDifference(stepper, recorded, before);
    if (!outcome.detail.empty()) outcome.kind = CaseOutcome::Kind::Differs;
  }

  // Zeroing has to wait until here, since MemoryDifference still reads the stepper's memory.
  for (uint32_t address : before) stepper.write(address, 0);
  for (const auto& [address, value] : recorded.memoryAfter) stepper.write(address, 0);
  for (uint32_t address : stepper.written()) stepper.write(address, 0);
  return outcome;
}

}  // namespace quillet::cpu_suite
