// The 8086: the machine's own interpreter.  It reads and writes the bus's
// memory pages itself and counts every bus byte where it touches memory (the
// 8088's cost on the real PC); it refuses writes outside the allowed windows
// and instructions the 8086 does not know, and hands software interrupts to the
// services connected to their vectors.  A vector with no service, a CPU
// exception or a refused access ends the run.
//
// Its counts, faults and their details are those the emulated PC has always
// given: the tests hold it instruction by instruction against the earlier
// processor on libx86emu (library_cpu.hpp), which a reference build of the
// machine still uses.
#pragma once

#ifdef QUILLET_PCSIM_REFERENCE_CPU
#include "cpu/library_cpu.hpp"
namespace quillet::pcsim {
using Cpu = LibraryCpu;
}  // namespace quillet::pcsim
#else

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>

#include "bus/bus.hpp"
#include "bus/write_windows.hpp"
#include "cpu/interrupt_service.hpp"
#include "cpu/vetted_code.hpp"
#include "pcsim/machine_types.hpp"
#include "run_state.hpp"

namespace quillet::pcsim {

class Cpu {
 public:
  Cpu(Bus& bus, const WriteWindows& writable, RunState& state);
  Cpu(const Cpu&) = delete;
  Cpu& operator=(const Cpu&) = delete;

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
  void setAl(uint8_t value) { regs_[Ax] = (regs_[Ax] & 0xFF00) | value; }
  // A device asks for the interrupt while a service runs: once the service's INT
  // has returned, the processor calls the handler the vector table names.
  void raiseHardwareInterrupt(uint8_t vector) { hardwareInterrupt_ = vector; }

  uint64_t instructions() const { return instructions_; }
  const BusTraffic& traffic() const { return traffic_; }
  // The flags as an 8086 holds them: bits 12 to 15 set, 1 set, 3 and 5 clear.
  CpuRegisters registers() const;
  // The instruction being run, or the next one when the run stopped in front of it.
  uint16_t instructionCs() const { return instructionCs_; }
  uint16_t instructionIp() const { return instructionIp_; }

 private:
  // The general registers by their ModR/M number, the segment registers by
  // theirs.
  enum Word { Ax, Cx, Dx, Bx, Sp, Bp, Si, Di };
  enum Segment { Es, Cs, Ss, Ds };
  // Why the loop of instructions ended without the RunState stopping it.
  enum class Ending { None, Budget, Timeout, Loop };
  // An interrupt an instruction raised, taken once it has run.
  enum class Raised : uint8_t { None, Software, Exception };

  struct Limits {
    uint64_t lastInstruction = 0;  // run until this many instructions have run
    unsigned timeoutSeconds = 0;
    bool loopCheck = false;
  };
  Ending runInstructions(const Limits& limits);
  void reportEnding(Ending ending, unsigned timeoutSeconds);

  // The 8086 check in front of the instruction at CS:IP: a fault ends the run,
  // and the answer is false.  An instruction it has passed at this address is
  // not looked at again.
  bool vetInstruction() {
    // Where the bytes do not wrap inside the segment, they are the same for
    // every CS:IP that names this address, and a verdict once given stands
    // until one of them is written.
    if (ip_ <= 0x10000 - VettedCode::LongestInstruction && vetted_.passed(Physical(segs_[Cs], ip_)))
      return true;
    return vetUnknownInstruction();
  }
  [[gnu::noinline]] bool vetUnknownInstruction();
  // One instruction, from its first prefix; false where it was refused before
  // it changed anything (it then does not count).
  // Defined beside the loop that runs it, which it is compiled into.
  [[gnu::always_inline]] inline bool execute(bool loopCheck);
  // Opcodes by group; each gets its opcode with CS:IP past it.
  void executeStringInstruction(uint8_t opcode);
  void executeShift(uint8_t opcode);
  bool executeGroup3(uint8_t opcode);
  void executeGroup45(uint8_t opcode);
  bool endlessJump(uint8_t opcode) const;
  void takeRaised();
  void dispatch(uint8_t vector);
  void enterHardwareInterrupt(uint8_t vector);
  void raise(Raised kind, uint8_t vector) {
    if (raised_ == Raised::None) {
      raised_ = kind;
      raisedVector_ = vector;
    }
  }

  // Code at CS:IP, counted as fetched, wrapping inside the code segment.
  [[gnu::always_inline]] uint8_t fetchByte() {
    ++traffic_.fetched;
    return bus_.read(base(Cs) + ip_++);
  }
  [[gnu::always_inline]] uint16_t fetchWord() {
    const uint8_t low = fetchByte();
    return static_cast<uint16_t>(low | (fetchByte() << 8));
  }

  uint32_t base(int segment) const { return uint32_t{segs_[segment]} << 4; }

  // Data by segment and offset, counted as read or written.  A word at offset
  // FFFFh raises the general protection fault the emulated PC has always
  // stopped at; its bytes are those at the segment's base + FFFFh and + 10000h.
  [[gnu::always_inline]] uint8_t readByte(int segment, uint32_t offset) {
    if (offset > 0xFFFF) raise(Raised::Exception, GeneralProtection);
    ++traffic_.read;
    return bus_.read(base(segment) + offset);
  }
  [[gnu::always_inline]] uint16_t readWord(int segment, uint32_t offset) {
    if (offset > 0xFFFE) raise(Raised::Exception, GeneralProtection);
    traffic_.read += 2;
    const uint32_t at = base(segment) + offset;
    return static_cast<uint16_t>(bus_.read(at) | (bus_.read(at + 1) << 8));
  }
  [[gnu::always_inline]] void writeByte(int segment, uint32_t offset, uint8_t value) {
    if (offset > 0xFFFF) raise(Raised::Exception, GeneralProtection);
    writeAt(base(segment) + offset, value);
  }
  [[gnu::always_inline]] void writeWord(int segment, uint32_t offset, uint16_t value) {
    if (offset > 0xFFFE) raise(Raised::Exception, GeneralProtection);
    const uint32_t at = base(segment) + offset;
    writeAt(at, value & 0xFF);
    writeAt(at + 1, value >> 8);
  }
  [[gnu::always_inline]] void writeAt(uint32_t address, uint8_t value) {
    address &= Bus::AddressSpace - 1;
    if (!writable_.allows(address)) return refuseWrite(address, value);
    ++traffic_.written;
    bus_.write(address, value);
  }
  [[gnu::noinline]] void refuseWrite(uint32_t address, uint8_t value);
  uint8_t readPort(uint16_t port);
  void writePort(uint16_t port, uint8_t value);

  [[gnu::always_inline]] void push(uint16_t value) {
    regs_[Sp] = static_cast<uint16_t>(regs_[Sp] - 2);
    writeWord(Ss, regs_[Sp], value);
  }
  [[gnu::always_inline]] uint16_t pop() {
    const uint16_t value = readWord(Ss, regs_[Sp]);
    regs_[Sp] = static_cast<uint16_t>(regs_[Sp] + 2);
    return value;
  }

  uint8_t byteRegister(int number) const {
    const uint16_t word = regs_[number & 3];
    return number < 4 ? word & 0xFF : word >> 8;
  }
  void setByteRegister(int number, uint8_t value) {
    uint16_t& word = regs_[number & 3];
    word = number < 4 ? (word & 0xFF00) | value : (word & 0x00FF) | (value << 8);
  }

  // The operand a ModR/M byte names, decoded with its displacement fetched.
  struct Operand {
    bool inRegister = false;
    int number = 0;  // the register's ModR/M number
    int segment = Ds;
    uint32_t offset = 0;
  };
  Operand decodeModRm(uint8_t modrm);
  [[gnu::always_inline]] uint32_t readOperand(const Operand& operand, bool word) {
    if (operand.inRegister) return word ? regs_[operand.number] : byteRegister(operand.number);
    return word ? readWord(operand.segment, operand.offset)
                : readByte(operand.segment, operand.offset);
  }
  [[gnu::always_inline]] void writeOperand(const Operand& operand, bool word, uint32_t value) {
    if (operand.inRegister) {
      if (word)
        regs_[operand.number] = static_cast<uint16_t>(value);
      else
        setByteRegister(operand.number, static_cast<uint8_t>(value));
    } else if (word) {
      writeWord(operand.segment, operand.offset, static_cast<uint16_t>(value));
    } else {
      writeByte(operand.segment, operand.offset, static_cast<uint8_t>(value));
    }
  }
  bool condition(int number) const;

  static constexpr uint8_t DivideError = 0x00;
  static constexpr uint8_t GeneralProtection = 0x0D;

  Bus& bus_;
  const WriteWindows& writable_;
  RunState& state_;
  VettedCode vetted_;

  std::array<uint16_t, 8> regs_{};
  std::array<uint16_t, 4> segs_{};
  uint16_t ip_ = 0;
  uint16_t flags_ = 0xF002;
  uint64_t instructions_ = 0;
  // Apart, so that the compiler does not copy CS and IP as one wider value,
  // which the processor cannot take from the narrower writes just before.
  uint16_t instructionIp_ = 0;
  BusTraffic traffic_;
  uint16_t instructionCs_ = 0;

  // Of the instruction being run.
  int segmentOverride_ = -1;
  bool repeat_ = false;            // REP or REPNE
  bool repeatWhileEqual_ = false;  // REP (F3h) given: CMPS and SCAS repeat while equal
  Raised raised_ = Raised::None;
  uint8_t raisedVector_ = 0;
  // What ends the loop after the instruction: HLT, or a jump to itself.
  enum class After : uint8_t { Nothing, Halt, Loop };
  After after_ = After::Nothing;
  bool refused_ = false;  // refused in front of its work

  uint64_t budget_ = 0;
  std::array<InterruptService*, 256> services_{};
  std::optional<uint8_t> hardwareInterrupt_;
  bool stopAtZeros_ = true;
};

}  // namespace quillet::pcsim

#endif
