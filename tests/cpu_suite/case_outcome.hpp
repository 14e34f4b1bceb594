// One recorded case run on the emulated PC's processor: it passed (the 8086's
// registers and memory, undefined flags aside), it was refused with a fault, or
// it ended in a state the 8086 never reached.
#pragma once

#include <cstdint>
#include <string>

#include "pcsim/instruction_stepper.hpp"
#include "recorded_case.hpp"

namespace quillet::cpu_suite {

struct CaseOutcome {
  enum class Kind { Passed, Refused, Differs };
  Kind kind = Kind::Passed;
  pcsim::Fault fault = pcsim::Fault::None;  // when refused
  std::string detail;                       // the fault's detail, or the first difference
};

// Leaves the stepper's memory as it found it (zero where the case touched it).
CaseOutcome RunCase(pcsim::InstructionStepper& stepper, const RecordedCase& recorded,
                    uint16_t flagMask);

}  // namespace quillet::cpu_suite
