// A software interrupt's service: BIOS and DOS functions done in C++.
#pragma once

#include "pcsim/machine_types.hpp"

namespace quillet::pcsim {

class InterruptService {
 public:
  virtual ~InterruptService() = default;
  // The registers at the INT instruction; what the service leaves in them goes
  // back to the program.  The service ends the run through its RunState.
  virtual void handle(CpuRegisters& registers) = 0;
};

}  // namespace quillet::pcsim
