// DOS, INT 21h: character input without echo (07h) from the key script, write to
// a handle (40h) and end of program with an exit code (4Ch).  Every other
// function ends the run.
#pragma once

#include <cstdint>
#include <string>

#include "bus/bus.hpp"
#include "cpu/cpu.hpp"
#include "dos/console.hpp"
#include "dos/key_script.hpp"
#include "pcsim/machine_types.hpp"
#include "run_state.hpp"

namespace quillet::pcsim {

// The moments a run reports the screen at.
class DosEvents {
 public:
  virtual ~DosEvents() = default;
  virtual void keyRequested() = 0;  // a read that begins a new key, served or not
  virtual void exiting() = 0;
};

class DosServices : public InterruptService {
 public:
  static constexpr uint16_t StandardOutputHandle = 1;
  static constexpr uint16_t InvalidHandle = 6;  // the DOS error code

  DosServices(const Bus& bus, KeyScript& keys, Console& console, StandardOutput standardOutput,
              RunState& state, DosEvents& events);

  void handle(CpuRegisters& registers) override;
  const std::string& capturedOutput() const { return captured_; }

 private:
  void readKey(CpuRegisters& registers);
  void writeHandle(CpuRegisters& registers);

  const Bus& bus_;
  KeyScript& keys_;
  Console& console_;
  StandardOutput standardOutput_;
  RunState& state_;
  DosEvents& events_;
  std::string captured_;
};

}  // namespace quillet::pcsim
