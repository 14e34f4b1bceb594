// The processor's loop: the limits, the 8086 check in front of each instruction,
// the interrupts an instruction raised, and the services behind them.
#include "cpu/cpu.hpp"

#include <array>
#include <string>

#include "cpu/arithmetic.hpp"
#include "cpu/instruction_check.hpp"
#include "pcsim/hex.hpp"

namespace quillet::pcsim {
namespace {

using arithmetic::Flags8086;

std::string ExceptionName(uint8_t vector) {
  switch (vector) {
    case 0x00:
      return "divide error";
    case 0x0D:
      // In real mode only a word at offset FFFFh gets here; the 8086 would wrap it.
      return "general protection (a word access across the end of a segment)";
    default:
      return "exception";
  }
}

}  // namespace

Cpu::Cpu(Bus& bus, const WriteWindows& writable, RunState& state)
    : bus_(bus), writable_(writable), state_(state), vetted_(bus) {}

void Cpu::connect(uint8_t vector, InterruptService& service) {
  services_[vector] = &service;
}

void Cpu::start(uint16_t segment, uint16_t ip, uint16_t sp) {
  start(segment, ip, segment, sp, segment);
}

void Cpu::start(uint16_t cs, uint16_t ip, uint16_t ss, uint16_t sp, uint16_t psp) {
  regs_ = {};
  regs_[Sp] = sp;
  segs_[Cs] = cs;
  segs_[Ss] = ss;
  segs_[Ds] = psp;
  segs_[Es] = psp;
  ip_ = ip;
  flags_ = Flags8086(arithmetic::InterruptFlag);
  instructions_ = 0;
}

void Cpu::load(const CpuRegisters& r) {
  regs_ = {r.ax, r.cx, r.dx, r.bx, r.sp, r.bp, r.si, r.di};
  segs_ = {r.es, r.cs, r.ss, r.ds};
  ip_ = r.ip;
  flags_ = Flags8086(r.flags);
}

CpuRegisters Cpu::registers() const {
  CpuRegisters r;
  r.ax = regs_[Ax];
  r.bx = regs_[Bx];
  r.cx = regs_[Cx];
  r.dx = regs_[Dx];
  r.si = regs_[Si];
  r.di = regs_[Di];
  r.bp = regs_[Bp];
  r.sp = regs_[Sp];
  r.cs = segs_[Cs];
  r.ds = segs_[Ds];
  r.es = segs_[Es];
  r.ss = segs_[Ss];
  r.ip = ip_;
  r.flags = flags_;
  return r;
}

void Cpu::run(uint64_t instructionBudget, unsigned timeoutSeconds) {
  if (state_.stopped()) return;
  budget_ = instructionBudget;
  if (instructionBudget == 0) {
    state_.fail(Fault::InstructionBudget, "a budget of 0 instructions");
    return;
  }
  // The budget counts from this call on, the instruction counter from the start.
  Limits limits;
  limits.lastInstruction = instructionBudget > UINT64_MAX - instructions_
                               ? UINT64_MAX
                               : instructions_ + instructionBudget;
  limits.timeoutSeconds = timeoutSeconds;
  limits.loopCheck = true;
  const Ending ending = runInstructions(limits);
  if (!state_.stopped()) reportEnding(ending, timeoutSeconds);
}

void Cpu::step() {
  if (state_.stopped()) return;
  Limits limits;
  limits.lastInstruction = instructions_ + 1;
  const Ending ending = runInstructions(limits);
  if (!state_.stopped() && ending != Ending::Budget) reportEnding(ending, 0);
}

void Cpu::reportEnding(Ending ending, unsigned timeoutSeconds) {
  switch (ending) {
    case Ending::Budget:
      state_.fail(Fault::InstructionBudget,
                  "the budget of " + std::to_string(budget_) + " instructions ran out");
      return;
    case Ending::Timeout:
      state_.fail(Fault::Timeout, std::to_string(timeoutSeconds) + " seconds passed");
      return;
    case Ending::Loop:
      state_.fail(Fault::EndlessLoop, "a jump to itself");
      return;
    case Ending::None:
      break;
  }
  if (bus_.read(Physical(instructionCs_, instructionIp_)) == 0xF4)
    state_.fail(Fault::Halted, "HLT with no interrupt to end it");
  else
    state_.fail(Fault::Halted, "the processor stopped");
}

bool Cpu::vetUnknownInstruction() {
  const uint16_t ip = ip_;
  const uint32_t address = Physical(segs_[Cs], ip);
  const bool unwrapped = ip <= 0x10000 - VettedCode::LongestInstruction;
  std::array<uint8_t, VettedCode::LongestInstruction> code;
  for (size_t i = 0; i < code.size(); ++i)
    code[i] = bus_.read(Physical(segs_[Cs], static_cast<uint16_t>(ip + i)));
  if (stopAtZeros_ && code[0] == 0 && code[1] == 0) {
    state_.fail(Fault::RanIntoZeros, "two zero bytes at CS:IP");
    return false;
  }
  VettedInstruction found;
  found.instruction = DecodeInstruction(code);
  if (auto reason = ReasonNot8086(found.instruction)) {
    state_.fail(Fault::Not8086Instruction, *reason);
    return false;
  }
  if (DividesByZeroBase(found.instruction)) {
    state_.fail(Fault::CpuException, ExceptionName(DivideError) + " (interrupt 00h): AAM 0");
    return false;
  }
  if (unwrapped) vetted_.remember(address, found);
  return true;
}

void Cpu::refuseWrite(uint32_t address, uint8_t value) {
  state_.fail(Fault::ForbiddenWrite, "write of " + HexNumber(value, 2) + " to " +
                                         HexDigits(address, 5) +
                                         "h, outside screen memory, data block and stack");
}

uint8_t Cpu::readPort(uint16_t port) {
  uint8_t value = 0xFF;
  if (!bus_.in(port, value))
    state_.fail(Fault::ForbiddenPortRead, "IN from port " + HexNumber(port, 4));
  return value;
}

void Cpu::writePort(uint16_t port, uint8_t value) {
  if (!bus_.out(port, value))
    state_.fail(Fault::ForbiddenPortWrite,
                "OUT of " + HexNumber(value, 2) + " to port " + HexNumber(port, 4));
}

void Cpu::takeRaised() {
  if (state_.stopped()) return;
  if (raised_ == Raised::Software)
    dispatch(raisedVector_);
  else
    state_.fail(Fault::CpuException,
                ExceptionName(raisedVector_) + " (interrupt " + HexNumber(raisedVector_, 2) + ")");
}

// The service runs in place of the handler: nothing is pushed and the program
// goes on after its INT, or wherever the service sends it.
void Cpu::dispatch(uint8_t vector) {
  InterruptService* service = services_[vector];
  if (!service) {
    state_.fail(Fault::UnsupportedInterrupt, "INT " + HexNumber(vector, 2));
    return;
  }
  CpuRegisters r = registers();
  service->handle(r);
  regs_ = {r.ax, r.cx, r.dx, r.bx, r.sp, r.bp, r.si, r.di};
  segs_ = {r.es, r.cs, r.ss, r.ds};
  ip_ = r.ip;
  flags_ = Flags8086(r.flags);
  // A device that asked during the service is served once the INT has returned.
  if (hardwareInterrupt_ && !state_.stopped()) {
    const uint8_t pending = *hardwareInterrupt_;
    hardwareInterrupt_.reset();
    enterHardwareInterrupt(pending);
  }
}

// As the 8086 takes an interrupt between two instructions: FLAGS, CS and IP of
// the next instruction on the stack, interrupts and single-step off, and on
// through the vector table.  The six bytes pushed are bus traffic, and so are
// the four of the vector.
void Cpu::enterHardwareInterrupt(uint8_t vector) {
  for (const uint16_t word : {flags_, segs_[Cs], ip_}) {
    regs_[Sp] = static_cast<uint16_t>(regs_[Sp] - 2);
    const uint32_t at = Physical(segs_[Ss], regs_[Sp]);
    writeAt(at, word & 0xFF);
    writeAt(at + 1, word >> 8);
  }
  flags_ &= ~(arithmetic::InterruptFlag | arithmetic::TrapFlag);
  traffic_.read += 4;
  ip_ = bus_.readWord(vector * 4u);
  segs_[Cs] = bus_.readWord(vector * 4u + 2);
}

}  // namespace quillet::pcsim
