// A bare processor on the machine's own bus: 1 MiB of RAM, every port open.
#include "pcsim/instruction_stepper.hpp"

#include "bus/bus.hpp"
#include "bus/write_windows.hpp"
#include "cpu/cpu.hpp"
#include "run_state.hpp"

namespace quillet::pcsim {
namespace {

// RAM over the whole address space that remembers where the processor wrote.
class WatchedMemory : public MemoryDevice {
 public:
  WatchedMemory() : bytes_(Bus::AddressSpace, 0) {}
  uint8_t read(uint32_t address) const override { return bytes_[address]; }
  // Logs each byte in the order written, so an address written twice appears twice.
  void write(uint32_t address, uint8_t value) override {
    bytes_[address] = value;
    written_.push_back(address);
  }
  // For the stepper's user, not the processor: set leaves the log alone, and the mask wraps
  // addresses at 1 MiB, so 100000h is byte 0.
  void set(uint32_t address, uint8_t value) { bytes_[address & (Bus::AddressSpace - 1)] = value; }
  uint8_t get(uint32_t address) const { return bytes_[address & (Bus::AddressSpace - 1)]; }
  const std::vector<uint32_t>& written() const { return written_; }
  void forget() { written_.clear(); }

 private:
  std::vector<uint8_t> bytes_;
  std::vector<uint32_t> written_;
};

// Nothing answers: a read sees the open bus, a write goes nowhere.
class OpenPorts : public PortDevice {
 public:
  uint8_t in(uint16_t) override { return 0xFF; }
  void out(uint16_t, uint8_t) override {}
};

WriteWindows Everywhere() {
  WriteWindows windows;
  windows.allow(0, Bus::AddressSpace - 1);
  return windows;
}

}  // namespace

// The processor is handed the bus, the write windows and the run state, so these are declared, and
// thereby built, before it.
struct InstructionStepper::Parts {
  Parts() : writable(Everywhere()), cpu(bus, writable, state) {
    bus.mapMemory(0, Bus::AddressSpace, memory);
    bus.mapOtherPorts(ports);
    // The bytes 00 00 are a real 8086 instruction, ADD [BX+SI], AL, and untouched memory here is
    // all zeros.
    cpu.stopAtZeroBytes(false);
  }

  WatchedMemory memory;
  OpenPorts ports;
  Bus bus;
  WriteWindows writable;
  RunState state;
  Cpu cpu;
};

InstructionStepper::InstructionStepper() : parts_(std::make_unique<Parts>()) {}
InstructionStepper::~InstructionStepper() = default;

// Begins a new case: the run state is reset and the log of writes emptied, but the bytes in memory
// stay as they were.
void InstructionStepper::setRegisters(const CpuRegisters& registers) {
  parts_->state.reset();
  parts_->memory.forget();
  parts_->cpu.load(registers);
}

CpuRegisters InstructionStepper::registers() const {
  return parts_->cpu.registers();
}

uint8_t InstructionStepper::read(uint32_t address) const {
  return parts_->memory.get(address);
}

void InstructionStepper::write(uint32_t address, uint8_t value) {
  parts_->memory.set(address, value);
}

// Clears nothing beforehand, so over several steps written() gathers all writes since the last
// setRegisters. False means that the run state now holds a fault, which fault() and faultDetail()
// describe.
bool InstructionStepper::step() {
  parts_->cpu.step();
  return parts_->state.fault() == Fault::None;
}

Fault InstructionStepper::fault() const {
  return parts_->state.fault();
}

const std::string& InstructionStepper::faultDetail() const {
  return parts_->state.detail();
}

const std::vector<uint32_t>& InstructionStepper::written() const {
  return parts_->memory.written();
}

}  // namespace quillet::pcsim
