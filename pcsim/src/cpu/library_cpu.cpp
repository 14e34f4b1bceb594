#include "cpu/library_cpu.hpp"

#include <x86emu.h>

#include <cstdint>
#include <initializer_list>
#include <new>
#include <string>
#include <utility>

#include "cpu/instruction_check.hpp"
#include "pcsim/hex.hpp"

namespace quillet::pcsim {
namespace {

LibraryCpu& CpuOf(x86emu_t* emu) {
  return *static_cast<LibraryCpu*>(emu->_private);
}

std::string ExceptionName(uint8_t vector) {
  switch (vector) {
    case 0x00:
      return "divide error";
    case 0x01:
      return "single step";
    case 0x04:
      return "overflow";
    case 0x06:
      return "invalid opcode";
    case 0x0D:
      // In real mode only a word at offset FFFFh gets here; the 8086 would wrap it.
      return "general protection (a word access across the end of a segment)";
    default:
      return "exception";
  }
}

// The flags register of an 8086: bits 12 to 15 do not exist and read as set,
// bit 1 is always set, bits 3 and 5 always clear.
constexpr uint16_t Flags8086(uint32_t flags) {
  return (flags & 0x0FD5) | 0xF002;
}

// The emulator core holds the same flags without the bits that only read as set.
constexpr uint32_t CoreFlags(uint16_t flags) {
  return (flags & 0x0FD5) | F_ALWAYS_ON;
}

std::string ForbiddenWriteDetail(uint32_t address, uint8_t value) {
  return "write of " + HexNumber(value, 2) + " to " + HexDigits(address, 5) +
         "h, outside screen memory, data block and stack";
}

// What a correction reads and writes: the bus without its counting; a write
// still only where the program may write.
class CorrectionBus : public CorrectionMemory {
 public:
  CorrectionBus(Bus& bus, const WriteWindows& writable, RunState& state)
      : bus_(bus), writable_(writable), state_(state) {}
  uint8_t read(uint32_t address) const override { return bus_.read(address); }
  void write(uint32_t address, uint8_t value) override {
    if (writable_.allows(address))
      bus_.write(address, value);
    else
      state_.fail(Fault::ForbiddenWrite, ForbiddenWriteDetail(address, value));
  }

 private:
  Bus& bus_;
  const WriteWindows& writable_;
  RunState& state_;
};

bool IsPrefix(uint8_t byte) {
  switch (byte) {
    case 0x26:
    case 0x2E:
    case 0x36:
    case 0x3E:
    case 0x64:
    case 0x65:
    case 0x66:
    case 0x67:
    case 0xF0:
    case 0xF2:
    case 0xF3:
      return true;
    default:
      return false;
  }
}

// libx86emu's emulator comes with over half a megabyte of port tables and
// counters, cleared when it is made and unused here (every port access is
// ours).  One is kept per thread for the next machine, reset to power-on, so
// that a run of a small program does not pay for them each time.
struct SpareEmulator {
  x86emu_t* emu = nullptr;
  ~SpareEmulator() { x86emu_done(emu); }
};
thread_local SpareEmulator spare;

x86emu_t* NewEmulator() {
  if (x86emu_t* emu = std::exchange(spare.emu, nullptr)) {
    x86emu_reset(emu);
    return emu;
  }
  // Port permission 0: without a memio handler of its own the library would do
  // real port I/O on the host.  Every access is ours anyway.
  return x86emu_new(0, 0);
}

void DoneWithEmulator(x86emu_t* emu) {
  if (!spare.emu)
    spare.emu = emu;
  else
    x86emu_done(emu);
}

}  // namespace

LibraryCpu::LibraryCpu(Bus& bus, const WriteWindows& writable, RunState& state)
    : bus_(bus), writable_(writable), state_(state), vetted_(bus) {
  emu_ = NewEmulator();
  if (!emu_) throw std::bad_alloc();
  emu_->_private = this;
  x86emu_set_memio_handler(emu_, &LibraryCpu::onMemoryOrPort);
  x86emu_set_intr_handler(emu_, &LibraryCpu::onInterrupt);
  x86emu_set_code_handler(emu_, &LibraryCpu::onInstruction);
}

LibraryCpu::~LibraryCpu() {
  DoneWithEmulator(emu_);
}

void LibraryCpu::connect(uint8_t vector, InterruptService& service) {
  services_[vector] = &service;
}

void LibraryCpu::start(uint16_t segment, uint16_t ip, uint16_t sp) {
  start(segment, ip, segment, sp, segment);
}

void LibraryCpu::start(uint16_t cs, uint16_t ip, uint16_t ss, uint16_t sp, uint16_t psp) {
  x86emu_set_seg_register(emu_, emu_->x86.R_CS_SEL, cs);
  x86emu_set_seg_register(emu_, emu_->x86.R_SS_SEL, ss);
  x86emu_set_seg_register(emu_, emu_->x86.R_DS_SEL, psp);
  x86emu_set_seg_register(emu_, emu_->x86.R_ES_SEL, psp);
  emu_->x86.R_EAX = emu_->x86.R_EBX = emu_->x86.R_ECX = emu_->x86.R_EDX = 0;
  emu_->x86.R_ESI = emu_->x86.R_EDI = emu_->x86.R_EBP = 0;
  emu_->x86.R_EIP = ip;
  emu_->x86.R_ESP = sp;
  emu_->x86.R_EFLG = F_ALWAYS_ON | F_IF;
  emu_->x86.R_TSC = 0;
}

void LibraryCpu::load(const CpuRegisters& r) {
  x86emu_set_seg_register(emu_, emu_->x86.R_CS_SEL, r.cs);
  x86emu_set_seg_register(emu_, emu_->x86.R_DS_SEL, r.ds);
  x86emu_set_seg_register(emu_, emu_->x86.R_ES_SEL, r.es);
  x86emu_set_seg_register(emu_, emu_->x86.R_SS_SEL, r.ss);
  emu_->x86.R_EAX = r.ax;
  emu_->x86.R_EBX = r.bx;
  emu_->x86.R_ECX = r.cx;
  emu_->x86.R_EDX = r.dx;
  emu_->x86.R_ESI = r.si;
  emu_->x86.R_EDI = r.di;
  emu_->x86.R_EBP = r.bp;
  emu_->x86.R_ESP = r.sp;
  emu_->x86.R_EIP = r.ip;
  emu_->x86.R_EFLG = CoreFlags(r.flags);
  pending_ = PendingCorrection{};
}

void LibraryCpu::setRegisters(const CpuRegisters& r) {
  auto& x = emu_->x86;
  x.R_AX = r.ax;
  x.R_BX = r.bx;
  x.R_CX = r.cx;
  x.R_DX = r.dx;
  x.R_SI = r.si;
  x.R_DI = r.di;
  x.R_BP = r.bp;
  x.R_SP = r.sp;
  x.R_IP = r.ip;
  x.R_FLG = (x.R_FLG & ~0xFFFFu) | CoreFlags(r.flags);
}

void LibraryCpu::prepareCorrection(Correction kind, const DecodedInstruction& instruction) {
  const CpuRegisters before = registers();
  if (!CorrectionNeeded(kind, instruction, before)) return;
  const CorrectionBus memory(bus_, writable_, state_);
  std::array<uint8_t, 16> code{};
  if (NeedsItsBytes(kind)) code = codeAtIp();
  if (auto refusal = PrepareCorrection(kind, instruction, code, before, memory, pending_))
    state_.fail(Fault::CpuException, *refusal);
}

// Only an instruction that ran to its end is put right: after a fault its
// state is the fault's.
void LibraryCpu::finishCorrection() {
  if (pending_.kind == Correction::None) return;
  if (state_.fault() == Fault::None) {
    CpuRegisters r = registers();
    CorrectionBus memory(bus_, writable_, state_);
    FinishCorrection(pending_, r, memory);
    // The library has already taken its own target of CALL SP as the next
    // instruction; the place a later stop reports is the 8086's target.
    auto& x = emu_->x86;
    const bool nextWasTaken = x.saved_cs == x.R_CS && (x.saved_eip & 0xFFFF) == x.R_IP;
    setRegisters(r);
    if (pending_.kind == Correction::CalledStackPointer && nextWasTaken) x.saved_eip = x.R_IP;
  }
  pending_ = PendingCorrection{};
}

void LibraryCpu::step() {
  if (state_.stopped()) return;
  emu_->max_instr = instructions() + 1;
  emu_->timeout = 0;
  const unsigned reason = x86emu_run(emu_, X86EMU_RUN_MAX_INSTR);
  finishCorrection();
  if (!state_.stopped() && !(reason & X86EMU_RUN_MAX_INSTR)) reportStopOfLibrary(reason);
}

void LibraryCpu::run(uint64_t instructionBudget, unsigned timeoutSeconds) {
  if (state_.stopped()) return;
  budget_ = instructionBudget;
  if (instructionBudget == 0) {
    state_.fail(Fault::InstructionBudget, "a budget of 0 instructions");
    return;
  }
  // max_instr is compared with the instruction counter, which counts from the
  // start, and the time-out with the time since this call began.
  const uint64_t done = instructions();
  emu_->max_instr = instructionBudget > UINT64_MAX - done ? UINT64_MAX : done + instructionBudget;
  emu_->timeout = timeoutSeconds;
  // The library's own zero-byte check runs the instruction first, so ours in
  // onInstruction catches the run into zeros instead.
  unsigned reason = x86emu_run(emu_, X86EMU_RUN_MAX_INSTR | X86EMU_RUN_TIMEOUT | X86EMU_RUN_LOOP);
  finishCorrection();
  if (!state_.stopped()) reportStopOfLibrary(reason);
}

void LibraryCpu::setAl(uint8_t value) {
  emu_->x86.R_EAX = (emu_->x86.R_EAX & ~0xFFu) | value;
}

void LibraryCpu::raiseHardwareInterrupt(uint8_t vector) {
  hardwareInterrupt_ = vector;
}

// As the 8086 takes an interrupt between two instructions: FLAGS, CS and IP of
// the next instruction on the stack, interrupts and single-step off, and on
// through the vector table.  The six bytes pushed are bus traffic.
void LibraryCpu::enterHardwareInterrupt(uint8_t vector) {
  auto& x = emu_->x86;
  const uint16_t words[] = {Flags8086(x.R_FLG), x.R_CS, x.R_IP};
  for (uint16_t word : words) {
    x.R_SP = static_cast<uint16_t>(x.R_SP - 2);
    writeMemory(Physical(x.R_SS, x.R_SP), word, 2);
  }
  x.R_FLG &= ~static_cast<uint32_t>(F_IF | F_TF);
  traffic_.read += 4;
  const uint16_t ip = bus_.readWord(vector * 4u);
  const uint16_t cs = bus_.readWord(vector * 4u + 2);
  x86emu_set_seg_register(emu_, x.R_CS_SEL, cs);
  x.R_EIP = ip;
}

void LibraryCpu::reportStopOfLibrary(unsigned reason) {
  if (reason & X86EMU_RUN_MAX_INSTR) {
    state_.fail(Fault::InstructionBudget,
                "the budget of " + std::to_string(budget_) + " instructions ran out");
  } else if (reason & X86EMU_RUN_TIMEOUT) {
    state_.fail(Fault::Timeout, std::to_string(emu_->timeout) + " seconds passed");
  } else if (reason & X86EMU_RUN_LOOP) {
    state_.fail(Fault::EndlessLoop, "a jump to itself");
  } else if (bus_.read(Physical(instructionCs(), instructionIp())) == 0xF4) {
    state_.fail(Fault::Halted, "HLT with no interrupt to end it");
  } else {
    state_.fail(Fault::Halted, "the processor stopped");
  }
}

uint64_t LibraryCpu::instructions() const {
  return emu_->x86.R_TSC;
}

uint16_t LibraryCpu::instructionCs() const {
  return emu_->x86.saved_cs;
}
uint16_t LibraryCpu::instructionIp() const {
  return emu_->x86.saved_eip & 0xFFFF;
}

CpuRegisters LibraryCpu::registers() const {
  const auto& x = emu_->x86;
  CpuRegisters r;
  r.ax = x.R_AX;
  r.bx = x.R_BX;
  r.cx = x.R_CX;
  r.dx = x.R_DX;
  r.si = x.R_SI;
  r.di = x.R_DI;
  r.bp = x.R_BP;
  r.sp = x.R_SP;
  r.cs = x.R_CS;
  r.ds = x.R_DS;
  r.es = x.R_ES;
  r.ss = x.R_SS;
  r.ip = x.R_IP;
  r.flags = Flags8086(x.R_FLG);
  return r;
}

std::array<uint8_t, 16> LibraryCpu::codeAtIp() const {
  std::array<uint8_t, 16> code;
  const uint16_t cs = emu_->x86.R_CS;
  const uint16_t ip = emu_->x86.R_IP;
  for (size_t i = 0; i < code.size(); ++i)
    code[i] = bus_.read(Physical(cs, static_cast<uint16_t>(ip + i)));
  return code;
}

namespace {

uint32_t LittleEndian(const uint8_t* bytes, unsigned width) {
  switch (width) {
    case X86EMU_MEMIO_8:
      return bytes[0];
    case X86EMU_MEMIO_16:
      return bytes[0] | uint32_t{bytes[1]} << 8;
    default:
      return bytes[0] | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
             uint32_t{bytes[3]} << 24;
  }
}

}  // namespace

// Every byte the program fetches comes through here: the common case, a read
// inside one page of plain memory, is kept apart from the rest so that it costs
// little more than the call.
unsigned LibraryCpu::onMemoryOrPort(x86emu_t* emu, uint32_t address, uint32_t* value,
                                    unsigned type) {
  LibraryCpu& cpu = CpuOf(emu);
  const unsigned width = type & 0xFF;
  const unsigned kind = type & ~0xFFu;
  if ((kind == X86EMU_MEMIO_X || kind == X86EMU_MEMIO_R) && width <= X86EMU_MEMIO_32) {
    const unsigned bytes = 1u << width;
    const uint8_t* plain = cpu.bus_.readableBytes(address);
    // Code bytes past offset FFFFh come from offset 0 of the segment: fetchCode.
    const bool wraps =
        bytes > 1 && kind == X86EMU_MEMIO_X && address - emu->x86.R_CS_BASE > 0x10000 - bytes;
    if (plain && !wraps && (address & (Bus::PageSize - 1)) <= Bus::PageSize - bytes) {
      (kind == X86EMU_MEMIO_X ? cpu.traffic_.fetched : cpu.traffic_.read) += bytes;
      *value = LittleEndian(plain, width);
      return 0;
    }
  }
  cpu.accessMemoryOrPort(address, value, type);
  return 0;
}

void LibraryCpu::accessMemoryOrPort(uint32_t address, uint32_t* value, unsigned type) {
  const unsigned width = type & 0xFF;
  const unsigned kind = type & ~0xFFu;
  if (width == X86EMU_MEMIO_8_NOPERM) {
    // The library looking at code for its loop check: no bus cycle of the program.
    if (kind == X86EMU_MEMIO_W)
      bus_.write(address, *value & 0xFF);
    else
      *value = bus_.read(address);
    return;
  }
  const unsigned bytes = 1u << width;  // X86EMU_MEMIO_8, _16, _32
  switch (kind) {
    case X86EMU_MEMIO_X:
      traffic_.fetched += bytes;
      *value = fetchCode(address, bytes);
      return;  // a read refuses nothing
    case X86EMU_MEMIO_R:
      traffic_.read += bytes;
      *value = readMemory(address, bytes);
      return;
    case X86EMU_MEMIO_W:
      writeMemory(address, *value, bytes);
      break;
    case X86EMU_MEMIO_I:
      *value = readPort(address & 0xFFFF, bytes);
      break;
    case X86EMU_MEMIO_O:
      writePort(address & 0xFFFF, *value, bytes);
      break;
  }
  if (state_.stopped()) x86emu_stop(emu_);
}

uint32_t LibraryCpu::readMemory(uint32_t address, unsigned bytes) const {
  uint32_t value = 0;
  for (unsigned i = 0; i < bytes; ++i) value |= uint32_t{bus_.read(address + i)} << (8 * i);
  return value;
}

// The core fetches the bytes of an immediate or displacement at CS:IP as one
// word; past offset FFFFh the 8086 goes on at offset 0 of the code segment.
uint32_t LibraryCpu::fetchCode(uint32_t address, unsigned bytes) const {
  const uint32_t base = emu_->x86.R_CS_BASE;
  const uint32_t offset = address - base;
  if (offset + bytes <= 0x10000) return readMemory(address, bytes);
  uint32_t value = 0;
  for (unsigned i = 0; i < bytes; ++i)
    value |= uint32_t{bus_.read(base + ((offset + i) & 0xFFFF))} << (8 * i);
  return value;
}

void LibraryCpu::writeMemory(uint32_t address, uint32_t value, unsigned bytes) {
  for (unsigned i = 0; i < bytes; ++i) {
    const uint32_t at = (address + i) & (Bus::AddressSpace - 1);
    const uint8_t byte = (value >> (8 * i)) & 0xFF;
    if (!writable_.allows(at)) {
      state_.fail(Fault::ForbiddenWrite, ForbiddenWriteDetail(at, byte));
      continue;
    }
    traffic_.written += 1;
    bus_.write(at, byte);
  }
}

uint32_t LibraryCpu::readPort(uint16_t port, unsigned bytes) {
  uint32_t value = 0;
  for (unsigned i = 0; i < bytes; ++i) {
    uint8_t byte = 0xFF;
    if (!bus_.in(port + i, byte))
      state_.fail(Fault::ForbiddenPortRead, "IN from port " + HexNumber(port + i, 4));
    value |= uint32_t{byte} << (8 * i);
  }
  return value;
}

void LibraryCpu::writePort(uint16_t port, uint32_t value, unsigned bytes) {
  for (unsigned i = 0; i < bytes; ++i) {
    const uint8_t byte = (value >> (8 * i)) & 0xFF;
    if (!bus_.out(port + i, byte))
      state_.fail(Fault::ForbiddenPortWrite,
                  "OUT of " + HexNumber(byte, 2) + " to port " + HexNumber(port + i, 4));
  }
}

int LibraryCpu::onInstruction(x86emu_t* emu) {
  LibraryCpu& cpu = CpuOf(emu);
  cpu.finishCorrection();
  if (cpu.state_.stopped()) return 1;
  cpu.vetInstruction();
  return cpu.state_.stopped() ? 1 : 0;
}

void LibraryCpu::vetInstruction() {
  const uint16_t ip = emu_->x86.R_IP;
  const uint32_t address = Physical(emu_->x86.R_CS, ip);
  // Where the bytes do not wrap inside the segment, they are the same for every
  // CS:IP that names this address, and a verdict once given stands until one
  // of them is written.
  const bool unwrapped = ip <= 0x10000 - VettedCode::LongestInstruction;
  VettedInstruction found;
  if (const VettedInstruction* known = unwrapped ? vetted_.find(address) : nullptr) {
    found = *known;
  } else {
    const std::array<uint8_t, 16> code = codeAtIp();
    if (stopAtZeros_ && code[0] == 0 && code[1] == 0) {
      state_.fail(Fault::RanIntoZeros, "two zero bytes at CS:IP");
      return;
    }
    found.instruction = DecodeInstruction(code);
    if (auto reason = ReasonNot8086(found.instruction)) {
      state_.fail(Fault::Not8086Instruction, *reason);
      return;
    }
    if (DividesByZeroBase(found.instruction)) {
      // An 8086 raises a divide error for AAM 0; the library would divide by zero
      // on the host instead.
      state_.fail(Fault::CpuException, ExceptionName(0) + " (interrupt 00h): AAM 0");
      return;
    }
    found.correction = CorrectionFor(found.instruction);
    if (unwrapped) vetted_.remember(address, found);
  }
  if (found.correction != Correction::None) prepareCorrection(found.correction, found.instruction);
}

// A CPU exception reaches the same handler as an INT instruction, and a divide
// error even arrives as a "software" interrupt 0; only the instruction that
// raised it tells them apart.
bool LibraryCpu::isSoftwareInterrupt(uint8_t vector, unsigned type) const {
  if ((type & 0xFF) != INTR_TYPE_SOFT || (type & INTR_MODE_RESTART)) return false;
  const uint16_t cs = emu_->x86.saved_cs;
  uint16_t ip = emu_->x86.saved_eip & 0xFFFF;
  uint8_t opcode = bus_.read(Physical(cs, ip));
  for (int prefixes = 0; IsPrefix(opcode) && prefixes < 15; ++prefixes)
    opcode = bus_.read(Physical(cs, ++ip));
  switch (opcode) {
    case 0xCD:
      return bus_.read(Physical(cs, static_cast<uint16_t>(ip + 1))) == vector;
    case 0xCC:
      return vector == 3;
    case 0xCE:
      return vector == 4;
    default:
      return false;
  }
}

int LibraryCpu::onInterrupt(x86emu_t* emu, uint8_t vector, unsigned type) {
  LibraryCpu& cpu = CpuOf(emu);
  if (!cpu.state_.stopped()) {
    if (cpu.isSoftwareInterrupt(vector, type))
      cpu.dispatch(vector);
    else
      cpu.state_.fail(Fault::CpuException,
                      ExceptionName(vector) + " (interrupt " + HexNumber(vector, 2) + ")");
  }
  if (cpu.state_.stopped()) x86emu_stop(emu);
  return 1;  // handled: the library pushes nothing and jumps nowhere
}

void LibraryCpu::dispatch(uint8_t vector) {
  InterruptService* service = services_[vector];
  if (!service) {
    state_.fail(Fault::UnsupportedInterrupt, "INT " + HexNumber(vector, 2));
    return;
  }
  CpuRegisters registers = this->registers();
  const CpuRegisters before = registers;
  service->handle(registers);
  auto& x = emu_->x86;
  // A service that goes on elsewhere, as DOS does when a program ends.
  if (registers.cs != before.cs || registers.ip != before.ip) {
    x86emu_set_seg_register(emu_, x.R_CS_SEL, registers.cs);
    x.R_EIP = registers.ip;
  }
  if (registers.ss != before.ss || registers.sp != before.sp) {
    x86emu_set_seg_register(emu_, x.R_SS_SEL, registers.ss);
    x.R_ESP = registers.sp;
  }
  x.R_AX = registers.ax;
  x.R_BX = registers.bx;
  x.R_CX = registers.cx;
  x.R_DX = registers.dx;
  x.R_SI = registers.si;
  x.R_DI = registers.di;
  x.R_BP = registers.bp;
  x.R_FLG = (x.R_FLG & ~0xFFFFu) | CoreFlags(registers.flags);
  if (registers.es != x.R_ES) x86emu_set_seg_register(emu_, x.R_ES_SEL, registers.es);
  if (registers.ds != x.R_DS) x86emu_set_seg_register(emu_, x.R_DS_SEL, registers.ds);
  // A service may send the program on elsewhere: DOS into its critical-error stub
  // and back.
  if (registers.cs != x.R_CS) x86emu_set_seg_register(emu_, x.R_CS_SEL, registers.cs);
  x.R_EIP = registers.ip;
  // A device that asked during the service is served once the INT has returned.
  if (hardwareInterrupt_ && !state_.stopped()) {
    const uint8_t pending = *hardwareInterrupt_;
    hardwareInterrupt_.reset();
    enterHardwareInterrupt(pending);
  }
}

}  // namespace quillet::pcsim
