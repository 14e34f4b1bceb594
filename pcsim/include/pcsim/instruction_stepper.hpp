// The emulated PC's processor alone, one instruction at a time from any state:
// the same processor and 8086 check as in a Machine, over 1 MiB of memory that
// is all writable and ports that all read FFh and take any write.  It holds the
// processor against recorded 8086 cases: set the registers and memory, step,
// read them back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pcsim/machine_types.hpp"

namespace quillet::pcsim {

class InstructionStepper {
 public:
  InstructionStepper();
  ~InstructionStepper();
  InstructionStepper(const InstructionStepper&) = delete;
  InstructionStepper& operator=(const InstructionStepper&) = delete;

  // Every register, flags included; a new start after any fault.
  void setRegisters(const CpuRegisters& registers);
  // The flags as an 8086 has them: bits 12 to 15 set, 3 and 5 clear.
  CpuRegisters registers() const;
  // Physical addresses, wrapping at 1 MiB; neither counts as the program's access.
  uint8_t read(uint32_t address) const;
  void write(uint32_t address, uint8_t value);

  // Runs the instruction at CS:IP; false when it stopped with a fault instead.
  bool step();
  Fault fault() const;
  const std::string& faultDetail() const;
  // The addresses the processor wrote since setRegisters, in order.
  const std::vector<uint32_t>& written() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace quillet::pcsim
