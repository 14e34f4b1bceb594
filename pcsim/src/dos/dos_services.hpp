// DOS, INT 21h: character input without echo (07h) from the key script, direct
// console output (06h), the handle calls on standard output and on the files of
// the in-memory drive (3Ch to 42h, 44h AL 00h), the current drive and directory
// (19h, 47h), the interrupt vectors (25h, 35h), the version (30h), the printer on
// handle 4 with its critical errors through the program's INT 24h, memory allocation
// (48h, 49h, 4Ah) and the end of the program with an exit code (4Ch).  Every other function ends
// the run.
//
// A program that changed the terminate address in its program segment prefix
// (offset 0Ah) is ended as DOS ends it: the terminate vector is set from it and
// the processor goes on there, on the stack of the program that started it;
// the run ends when that code goes back to DOS's own terminate address.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "bus/bus.hpp"
#include "cpu/cpu.hpp"
#include "dos/console.hpp"
#include "dos/drive.hpp"
#include "dos/key_script.hpp"
#include "dos/memory_blocks.hpp"
#include "pcsim/machine_types.hpp"
#include "run_state.hpp"

namespace quillet::pcsim {

// The moments a run reports the screen at.
class DosEvents {
 public:
  virtual ~DosEvents() = default;
  virtual void keyRequested() = 0;  // a read that begins a new key, served or not
  virtual void exiting() = 0;
  // The n-th INT 21h call has been served.
  virtual void dosCallDone(unsigned /*calls*/) {}
};

class DosServices : public InterruptService {
 public:
  static constexpr uint16_t StandardOutputHandle = 1;
  static constexpr uint16_t StandardPrinterHandle = 4;
  // DOS's own code and data, below every program: the stub that calls the
  // program's critical-error handler and comes back through CriticalErrorReturn,
  // and the printer's device header that the handler is shown.
  static constexpr uint16_t DosSegment = 0x0070;
  static constexpr uint16_t CriticalErrorStub = 0x0000;
  static constexpr uint16_t PrinterHeader = 0x0020;
  static constexpr uint8_t CriticalErrorReturnVector = 0xE4;  // DOS's, never a program's

  DosServices(Bus& bus, KeyScript& keys, Console& console, StandardOutput standardOutput,
              const DriveSettings& drive, const PrinterSettings& printer, RunState& state,
              DosEvents& events, MemoryBlocks& memory);

  void handle(CpuRegisters& registers) override;
  const std::string& capturedOutput() const { return captured_; }
  const Drive& drive() const { return drive_; }
  const std::string& printed() const { return printed_; }
  unsigned criticalErrors() const { return criticalErrors_; }

  // INT E4h at the end of the stub: the handler's answer in AL.
  void criticalErrorAnswered(CpuRegisters& registers);

 private:
  void serve(CpuRegisters& registers);
  void readKey(CpuRegisters& registers);
  void writeHandle(CpuRegisters& registers);
  void writeStandardOutput(const std::vector<uint8_t>& bytes);
  void writePrinter(CpuRegisters& registers, const std::vector<uint8_t>& bytes);
  // As DOS meets a critical error in the call: the program's INT 24h handler
  // through the stub, or, with none, the run ends where DOS would ask "Abort,
  // Retry, Ignore, Fail?" over the screen.
  void criticalError(CpuRegisters& registers, uint8_t ah, uint16_t error);
  // The stub and the printer's device header in DOS's own memory.
  void writeDosArea(uint16_t handlerOffset, uint16_t handlerSegment);
  // The zero-terminated name at DS:DX.
  std::string nameAt(const CpuRegisters& registers) const;
  std::vector<uint8_t> bytesAt(uint16_t segment, uint16_t offset, uint16_t count) const;
  bool injectedFailure(CpuRegisters& registers);
  void unsupported(const CpuRegisters& registers);
  void terminate(CpuRegisters& registers);

  Bus& bus_;
  KeyScript& keys_;
  Console& console_;
  StandardOutput standardOutput_;
  Drive drive_;
  uint32_t notReadyWrites_;
  std::string printed_;
  unsigned criticalErrors_ = 0;
  std::optional<CpuRegisters> interrupted_;  // the call the handler was called in
  std::vector<DosFailure> failures_;
  std::array<unsigned, 256> callsOf_{};
  unsigned calls_ = 0;
  RunState& state_;
  DosEvents& events_;
  MemoryBlocks& memory_;
  std::string captured_;
  bool terminating_ = false;  // gone on at the program's terminate address
  uint8_t exitCode_ = 0;
};

}  // namespace quillet::pcsim
