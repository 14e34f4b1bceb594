// The 8086 on libx86emu, the reference the machine's own interpreter (cpu.hpp)
// is held to instruction by instruction in the tests.  The library does the
// instructions; this wrapper gives it the machine's bus, counts the bus bytes, refuses writes
// outside the allowed windows and instructions the 8086 does not know, and hands software
// interrupts to the services connected to their vectors.  A vector with no service, a CPU exception
// or a refused access ends the run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "bus/bus.hpp"
#include "bus/write_windows.hpp"
#include "cpu/corrections_8086.hpp"
#include "cpu/interrupt_service.hpp"
#include "cpu/vetted_code.hpp"
#include "pcsim/machine_types.hpp"
#include "run_state.hpp"

struct x86emu_s;

namespace quillet::pcsim {

class LibraryCpu {
 public:
  LibraryCpu(Bus& bus, const WriteWindows& writable, RunState& state);
  ~LibraryCpu();
  LibraryCpu(const LibraryCpu&) = delete;
  LibraryCpu& operator=(const LibraryCpu&) = delete;

  void connect(uint8_t vector, InterruptService& service);

  // CS = DS = ES = SS = segment, as DOS starts a .COM program; the other
  // registers 0 and interrupts enabled.
  void start(uint16_t segment, uint16_t ip, uint16_t sp);
  // As DOS starts an EXE program: CS:IP and SS:SP from its header, DS = ES =
  // the PSP's segment.
  void start(uint16_t cs, uint16_t ip, uint16_t ss, uint16_t sp, uint16_t psp);
  // Every register as given, the flags as an 8086 holds them.
  void load(const CpuRegisters& registers);
  // Two zero bytes at CS:IP stop a program that ran away (the default); a bare
  // processor running any instruction turns that off: 00h 00h is an ADD.
  void stopAtZeroBytes(bool stop) { stopAtZeros_ = stop; }

  // Runs until the RunState has stopped or a limit is reached, which then ends the
  // run.  Both limits count from this call on.
  void run(uint64_t instructionBudget, unsigned timeoutSeconds);
  // Runs one instruction (a REP string instruction to its end) unless the check
  // refuses it; no limit, loop or time-out applies.
  void step();
  // What a DOS read the program waits in hands over when it resumes.
  void setAl(uint8_t value);
  // A device asks for the interrupt while a service runs: once the service's INT
  // has returned, the processor calls the handler the vector table names.
  void raiseHardwareInterrupt(uint8_t vector);

  uint64_t instructions() const;
  const BusTraffic& traffic() const { return traffic_; }
  // The flags as an 8086 holds them: bits 12 to 15 set, 1 set, 3 and 5 clear.
  CpuRegisters registers() const;
  // The instruction being run, or the next one when the run stopped in front of it.
  uint16_t instructionCs() const;
  uint16_t instructionIp() const;

 private:
  static unsigned onMemoryOrPort(x86emu_s* emu, uint32_t address, uint32_t* value, unsigned type);
  static int onInterrupt(x86emu_s* emu, uint8_t vector, unsigned type);
  static int onInstruction(x86emu_s* emu);

  // All that onMemoryOrPort does not do itself.
  [[gnu::noinline]] void accessMemoryOrPort(uint32_t address, uint32_t* value, unsigned type);
  uint32_t readMemory(uint32_t address, unsigned bytes) const;
  uint32_t fetchCode(uint32_t address, unsigned bytes) const;
  void writeMemory(uint32_t address, uint32_t value, unsigned bytes);
  uint32_t readPort(uint16_t port, unsigned bytes);
  void writePort(uint16_t port, uint32_t value, unsigned bytes);
  bool isSoftwareInterrupt(uint8_t vector, unsigned type) const;
  void dispatch(uint8_t vector);
  void enterHardwareInterrupt(uint8_t vector);
  // The general registers, IP and flags; the segment registers stay.
  void setRegisters(const CpuRegisters& registers);
  // The correction of the instruction about to run, and of the one that ran.
  void prepareCorrection(Correction kind, const DecodedInstruction& instruction);
  void finishCorrection();
  void reportStopOfLibrary(unsigned reason);
  // The 8086 check in front of the instruction at CS:IP: a fault ends the run.
  void vetInstruction();
  // The 16 bytes at CS:IP, wrapping inside the code segment like the 8086.
  std::array<uint8_t, 16> codeAtIp() const;

  x86emu_s* emu_;
  Bus& bus_;
  const WriteWindows& writable_;
  RunState& state_;
  VettedCode vetted_;
  BusTraffic traffic_;
  uint64_t budget_ = 0;
  std::array<InterruptService*, 256> services_{};
  std::optional<uint8_t> hardwareInterrupt_;
  bool stopAtZeros_ = true;
  PendingCorrection pending_;
};

}  // namespace quillet::pcsim
