// The 8086, on libx86emu.  The library does the instructions; this wrapper gives
// it the machine's bus, counts the bus bytes, refuses writes outside the allowed
// windows and instructions the 8086 does not know, and hands software interrupts
// to the services connected to their vectors.  A vector with no service, a CPU
// exception or a refused access ends the run.
#pragma once

#include <array>
#include <cstdint>

#include "bus/bus.hpp"
#include "bus/write_windows.hpp"
#include "pcsim/machine.hpp"
#include "run_state.hpp"

struct x86emu_s;

namespace quillet::pcsim {

class InterruptService {
 public:
  virtual ~InterruptService() = default;
  // The registers at the INT instruction; what the service leaves in them goes
  // back to the program.  The service ends the run through its RunState.
  virtual void handle(Registers& registers) = 0;
};

class Cpu {
 public:
  Cpu(Bus& bus, const WriteWindows& writable, RunState& state);
  ~Cpu();
  Cpu(const Cpu&) = delete;
  Cpu& operator=(const Cpu&) = delete;

  void connect(uint8_t vector, InterruptService& service);

  // CS = DS = ES = SS = segment, as DOS starts a .COM program; the other
  // registers 0 and interrupts enabled.
  void start(uint16_t segment, uint16_t ip, uint16_t sp);

  // Runs until the RunState has ended or a limit is reached, which then ends it.
  void run(uint64_t instruction_budget, unsigned timeout_seconds);

  uint64_t instructions() const;
  const BusTraffic& traffic() const { return traffic_; }
  Registers registers() const;
  // The instruction being run, or the next one when the run stopped in front of it.
  uint16_t instruction_cs() const;
  uint16_t instruction_ip() const;

 private:
  static unsigned on_memory_or_port(x86emu_s* emu, uint32_t address, uint32_t* value,
                                    unsigned type);
  static int on_interrupt(x86emu_s* emu, uint8_t vector, unsigned type);
  static int on_instruction(x86emu_s* emu);

  uint32_t read_memory(uint32_t address, unsigned bytes) const;
  void write_memory(uint32_t address, uint32_t value, unsigned bytes);
  uint32_t read_port(uint16_t port, unsigned bytes);
  void write_port(uint16_t port, uint32_t value, unsigned bytes);
  bool is_software_interrupt(uint8_t vector, unsigned type) const;
  void dispatch(uint8_t vector);
  void report_stop_of_library(unsigned reason);
  // The 16 bytes at CS:IP, wrapping inside the code segment like the 8086.
  std::array<uint8_t, 16> code_at_ip() const;

  x86emu_s* emu_;
  Bus& bus_;
  const WriteWindows& writable_;
  RunState& state_;
  BusTraffic traffic_;
  std::array<InterruptService*, 256> services_{};
};

}  // namespace quillet::pcsim
