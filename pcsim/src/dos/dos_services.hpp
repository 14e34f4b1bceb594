// DOS, INT 21h: character input without echo (07h) from the key script, direct
// console output (06h), the handle calls on standard output and on the files of
// the in-memory drive (3Ch to 42h, 44h AL 00h), the current drive and directory
// (19h, 47h), the interrupt vectors (25h, 35h), the version (30h), memory allocation
// (48h, 49h, 4Ah) and the end of the program with an exit code (4Ch).  Every other function ends
// the run.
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

  DosServices(Bus& bus, KeyScript& keys, Console& console, StandardOutput standardOutput,
              const DriveSettings& drive, RunState& state, DosEvents& events, MemoryBlocks& memory);

  void handle(CpuRegisters& registers) override;
  const std::string& capturedOutput() const { return captured_; }
  const Drive& drive() const { return drive_; }

 private:
  void serve(CpuRegisters& registers);
  void readKey(CpuRegisters& registers);
  void writeHandle(CpuRegisters& registers);
  void writeStandardOutput(const std::vector<uint8_t>& bytes);
  // The zero-terminated name at DS:DX.
  std::string nameAt(const CpuRegisters& registers) const;
  std::vector<uint8_t> bytesAt(uint16_t segment, uint16_t offset, uint16_t count) const;
  bool injectedFailure(CpuRegisters& registers);
  void unsupported(const CpuRegisters& registers);

  Bus& bus_;
  KeyScript& keys_;
  Console& console_;
  StandardOutput standardOutput_;
  Drive drive_;
  std::vector<DosFailure> failures_;
  std::array<unsigned, 256> callsOf_{};
  unsigned calls_ = 0;
  RunState& state_;
  DosEvents& events_;
  MemoryBlocks& memory_;
  std::string captured_;
};

}  // namespace quillet::pcsim
