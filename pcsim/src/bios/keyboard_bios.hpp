// The BIOS keyboard, INT 16h, as far as a program empties its buffer: 01h (is a
// key waiting?) and 00h (take it).  Only Ctrl-Break puts a key there, the 0000h
// word the BIOS stores for it; the keys of a script reach the program through
// DOS function 07h instead.
#pragma once

#include <cstdint>
#include <deque>

#include "cpu/cpu.hpp"
#include "run_state.hpp"

namespace quillet::pcsim {

class KeyboardBios : public InterruptService {
 public:
  static constexpr uint16_t CtrlBreakKey = 0x0000;
  static constexpr uint16_t ZeroFlag = 0x0040;

  explicit KeyboardBios(RunState& state) : state_(state) {}

  void store(uint16_t key) { buffer_.push_back(key); }
  size_t waiting() const { return buffer_.size(); }

  void handle(CpuRegisters& registers) override;

 private:
  RunState& state_;
  std::deque<uint16_t> buffer_;
};

}  // namespace quillet::pcsim
