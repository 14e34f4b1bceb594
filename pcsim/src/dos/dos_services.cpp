/*
 * Answers a program's DOS calls on the registers it is handed: handle counts the call, lets an
 * injected failure take it or passes it to serve, which picks the function by AH. Results go back
 * in the registers, errors as carry with a code in AX, and a function that is not served ends the
 * run through state_. Two paths hand control back to the program in between. terminate may first
 * send it to the terminate address in its PSP, and a printer write that finds the device not ready
 * goes through its INT 24h handler, whose answer criticalErrorAnswered takes up with the registers
 * kept in interrupted_.
 */
#include "dos/dos_services.hpp"

#include <vector>

#include "dos/program_loader.hpp"
#include "pcsim/hex.hpp"

namespace quillet::pcsim {
namespace {

constexpr uint8_t DosVersionMajor = 3;
constexpr uint8_t DosVersionMinor = 30;
constexpr uint8_t ReadsAKey = 0xFF;  // DL of function 06h: input, not output
constexpr size_t MaxNameLength = 128;
constexpr uint16_t DirectoryBuffer = 64;  // what function 47h fills at most, its zero included

// What DOS tells the INT 24h handler in AH: a character device, ignore, retry
// and fail allowed, a write; and in DI: the device is not ready.
constexpr uint8_t CriticalCharacterDeviceWrite = 0xB9;
constexpr uint16_t CriticalNotReady = 0x02;
// The handler's answers in AL.
constexpr uint8_t CriticalIgnore = 0;
constexpr uint8_t CriticalRetry = 1;
constexpr uint8_t CriticalAbort = 2;
constexpr uint8_t CriticalFail = 3;

void Succeed(CpuRegisters& registers) {
  registers.setCarry(false);
}

void Fail(CpuRegisters& registers, uint16_t error) {
  registers.ax = error;
  registers.setCarry(true);
}

// Carry and AX as DOS leaves them after a handle call.
void Answer(CpuRegisters& registers, DosStatus error, uint16_t ax) {
  // An error of 0 is success. Callers with no result pass the AX they were given, so that it comes
  // back unchanged.
  if (error)
    Fail(registers, error);
  else {
    registers.ax = ax;
    Succeed(registers);
  }
}

}  // namespace

DosServices::DosServices(Bus& bus, KeyScript& keys, Console& console, StandardOutput standardOutput,
                         const DriveSettings& drive, const PrinterSettings& printer,
                         RunState& state, DosEvents& events, MemoryBlocks& memory)
    : bus_(bus),
      keys_(keys),
      console_(console),
      standardOutput_(standardOutput),
      drive_(drive),
      notReadyWrites_(printer.notReadyWrites),
      failures_(drive.failures),
      state_(state),
      events_(events),
      memory_(memory) {}

void DosServices::handle(CpuRegisters& registers) {
  // Counted before the failure check, so the call in hand is part of the number that
  // injectedFailure compares.
  ++callsOf_[registers.ah()];
  if (!injectedFailure(registers)) serve(registers);
  // A call that stopped the run is neither numbered nor reported as done.
  if (!state_.stopped()) events_.dosCallDone(++calls_);
}

bool DosServices::injectedFailure(CpuRegisters& registers) {
  for (const DosFailure& failure : failures_) {
    // The number counts calls of the same function only: function 40h with call 3 matches when
    // callsOf_[40h] reaches 3, however many other functions were called in between.
    if (failure.function == registers.ah() && failure.call == callsOf_[registers.ah()]) {
      Fail(registers, failure.error);
      return true;
    }
  }
  return false;
}

// A case that returns has dealt with the call; one that breaks out of the switch ends in
// unsupported. A retry after a critical error comes in here directly, past handle, so it is not
// counted again and meets no injected failure.
void DosServices::serve(CpuRegisters& registers) {
  switch (registers.ah()) {
    case 0x06:
      if (registers.dl() == ReadsAKey) break;
      writeStandardOutput({registers.dl()});
      registers.setAl(registers.dl());
      return;
    case 0x07:
      readKey(registers);
      return;
    case 0x19:
      // Drive A is 0, so C gives 2.
      registers.setAl(static_cast<uint8_t>(drive_.letter() - 'A'));
      return;
    case 0x25:
      // A vector takes four bytes, offset first and segment behind it: vector 24h has its offset
      // at 90h and its segment at 92h. Function 35h reads them back in the same order.
      bus_.writeWord(registers.al() * 4u, registers.dx);
      bus_.writeWord(registers.al() * 4u + 2, registers.ds);
      return;
    case 0x30:
      // The major version goes in AL and the minor in AH, so 3.30 is 1E03h.
      registers.ax = (DosVersionMinor << 8) | DosVersionMajor;
      registers.bx = 0;
      registers.cx = 0;
      return;
    case 0x35:
      registers.bx = bus_.readWord(registers.al() * 4u);
      registers.es = bus_.readWord(registers.al() * 4u + 2);
      return;
    case 0x3C: {
      uint16_t handle = 0;
      const DosStatus error = drive_.create(nameAt(registers), handle);
      Answer(registers, error, handle);
      return;
    }
    case 0x3D: {
      uint16_t handle = 0;
      const DosStatus error = drive_.open(nameAt(registers), registers.al(), handle);
      Answer(registers, error, handle);
      return;
    }
    case 0x3E:
      // The standard handles stay as they are: closing them changes nothing here.
      if (registers.bx < Drive::FirstFileHandle) {
        Succeed(registers);
        return;
      }
      Answer(registers, drive_.close(registers.bx), registers.ax);
      return;
    case 0x3F: {
      if (registers.bx < Drive::FirstFileHandle) break;  // no keyboard input through handles
      std::vector<uint8_t> bytes;
      const DosStatus error = drive_.read(registers.bx, registers.cx, bytes);
      // Each offset is cut to 16 bits, so a buffer at DX = FFFFh continues at DS:0000 instead of
      // running into the next segment. AX then tells how many bytes came, which may be fewer than
      // CX asked for.
      for (size_t i = 0; i < bytes.size(); ++i)
        bus_.write(Physical(registers.ds, static_cast<uint16_t>(registers.dx + i)), bytes[i]);
      Answer(registers, error, static_cast<uint16_t>(bytes.size()));
      return;
    }
    case 0x40:
      writeHandle(registers);
      return;
    case 0x41:
      Answer(registers, drive_.remove(nameAt(registers)), registers.ax);
      return;
    case 0x42: {
      uint32_t position = 0;
      // CX is the high word and DX the low word of a signed distance: FFFFh and FFFEh together are
      // -2.
      const int32_t distance = static_cast<int32_t>(uint32_t{registers.cx} << 16 | registers.dx);
      const DosStatus error = drive_.seek(registers.bx, registers.al(), distance, position);
      Answer(registers, error, static_cast<uint16_t>(position));
      // DX changes only on success. A position of 12345h comes back as DX = 1 and AX = 2345h.
      if (!error) registers.dx = static_cast<uint16_t>(position >> 16);
      return;
    }
    case 0x44: {
      if (registers.al() != 0x00) break;
      uint16_t information = 0;
      const DosStatus error = drive_.deviceInformation(registers.bx, information);
      Answer(registers, error, registers.ax);
      if (!error) registers.dx = information;
      return;
    }
    case 0x47: {
      std::string path;
      const DosStatus error = drive_.currentDirectory(registers.dl(), path);
      if (!error) {
        // Cuts the path to 63 characters, which leaves the last of the 64 bytes for the zero.
        path.resize(std::min<size_t>(path.size(), DirectoryBuffer - 1));
        // Runs one step past the text to write that zero, so even an empty path stores one byte.
        for (size_t i = 0; i <= path.size(); ++i)
          bus_.write(Physical(registers.ds, static_cast<uint16_t>(registers.si + i)),
                     i < path.size() ? static_cast<uint8_t>(path[i]) : 0);
      }
      Answer(registers, error, registers.ax);
      return;
    }
    case 0x48:
      memory_.allocate(registers);
      return;
    case 0x49:
      memory_.free(registers);
      return;
    case 0x4A:
      memory_.resize(registers);
      return;
    case 0x4C:
      terminate(registers);
      return;
    default:
      break;
  }
  unsupported(registers);
}

// For functions served only in part, the message adds the value that decided against the call.
void DosServices::unsupported(const CpuRegisters& registers) {
  std::string what = "INT 21h function " + HexNumber(registers.ah(), 2);
  if (registers.ah() == 0x06) what += " with DL FFh (input)";
  if (registers.ah() == 0x3F) what += " from handle " + std::to_string(registers.bx);
  if (registers.ah() == 0x44) what += " with AL " + HexNumber(registers.al(), 2);
  state_.fail(Fault::UnsupportedFunction, what);
}

// The address is read from the PSP at the time of the exit, so a program that changed it gets
// control there once. If it is still DOS's own, the run ends at once; otherwise terminating_ is
// set and the next call of 4Ch ends it.
void DosServices::terminate(CpuRegisters& registers) {
  const uint32_t psp = Physical(ProgramSegment, 0);
  const uint16_t offset = bus_.readWord(psp + PspTerminateAddress);
  const uint16_t segment = bus_.readWord(psp + PspTerminateAddress + 2);
  if (terminating_ || (segment == DosReturnSegment && offset == 0)) {
    events_.exiting();
    // The first exit code holds: after 4Ch with AL = 3, a second 4Ch with AL = 0 from the code at
    // the terminate address still exits with 3.
    state_.exit(terminating_ ? exitCode_ : registers.al());
    return;
  }
  terminating_ = true;
  exitCode_ = registers.al();
  bus_.writeWord(TerminateVector * 4, offset);
  bus_.writeWord(TerminateVector * 4 + 2, segment);
  registers.cs = segment;
  registers.ip = offset;
  // The code at the terminate address runs on DOS's stack, no longer on the one the program was
  // using.
  registers.ss = DosReturnSegment;
  registers.sp = DosReturnStackTop;
}

// The key is waited for until the script is dry; then the run ends there.
void DosServices::readKey(CpuRegisters& registers) {
  // Reported only where a key begins, so the later bytes of a key that gives several do not count
  // as new requests.
  if (keys_.atKeyStart()) events_.keyRequested();
  if (auto byte = keys_.nextByte())
    registers.setAl(*byte);
  else
    state_.waitForKey();
}

std::string DosServices::nameAt(const CpuRegisters& registers) const {
  std::string name;
  // A name without a zero in its first 128 bytes is cut there, with no error.
  for (uint16_t i = 0; i < MaxNameLength; ++i) {
    const uint8_t c = bus_.read(Physical(registers.ds, static_cast<uint16_t>(registers.dx + i)));
    if (c == 0) break;
    name += static_cast<char>(c);
  }
  return name;
}

// DS:DX, the offset wrapping inside the segment.
std::vector<uint8_t> DosServices::bytesAt(uint16_t segment, uint16_t offset, uint16_t count) const {
  std::vector<uint8_t> bytes(count);
  for (uint16_t i = 0; i < count; ++i)
    bytes[i] = bus_.read(Physical(segment, static_cast<uint16_t>(offset + i)));
  return bytes;
}

// With standard output closed the bytes are dropped here. Function 06h therefore still succeeds,
// while a write through the handle is refused earlier, in writeHandle.
void DosServices::writeStandardOutput(const std::vector<uint8_t>& bytes) {
  if (standardOutput_ == StandardOutput::Captured)
    captured_.append(bytes.begin(), bytes.end());
  else if (standardOutput_ == StandardOutput::Console)
    console_.write(bytes);
}

void DosServices::writeHandle(CpuRegisters& registers) {
  const std::vector<uint8_t> bytes = bytesAt(registers.ds, registers.dx, registers.cx);
  if (registers.bx == StandardOutputHandle) {
    if (standardOutput_ == StandardOutput::Closed) {
      Fail(registers, dos_error::InvalidHandle);
      return;
    }
    writeStandardOutput(bytes);
    Answer(registers, 0, registers.cx);
    return;
  }
  if (registers.bx == StandardPrinterHandle) {
    writePrinter(registers, bytes);
    return;
  }
  uint16_t written = 0;
  const DosStatus error = drive_.write(registers.bx, bytes, written);
  Answer(registers, error, written);
}

void DosServices::writePrinter(CpuRegisters& registers, const std::vector<uint8_t>& bytes) {
  if (notReadyWrites_ > 0) {
    // UINT32_MAX is never counted down, so the printer stays not ready for good. With 2, two
    // writes fail and the third prints; a retry uses up one of them like any other write.
    if (notReadyWrites_ != UINT32_MAX) --notReadyWrites_;
    criticalError(registers, CriticalCharacterDeviceWrite, CriticalNotReady);
    return;
  }
  printed_.append(bytes.begin(), bytes.end());
  Answer(registers, 0, registers.cx);
}

// Does not call the handler itself: it changes the registers so that the program goes on in the
// stub, which calls it. SS:SP stay as they are, so the handler runs on the program's stack.
void DosServices::criticalError(CpuRegisters& registers, uint8_t ah, uint16_t error) {
  const uint16_t handlerOffset = bus_.readWord(0x24 * 4u);
  const uint16_t handlerSegment = bus_.readWord(0x24 * 4u + 2);
  if (handlerOffset == 0 && handlerSegment == 0) {
    state_.fail(Fault::UnsupportedFunction,
                "a critical error (" + HexNumber(error, 2) +
                    ") with no INT 24h handler: DOS would ask \"Abort, Retry, Ignore, Fail?\" "
                    "over the screen");
    return;
  }
  ++criticalErrors_;
  // Written anew for each error, since the program may have changed the vector since the last one.
  writeDosArea(handlerOffset, handlerSegment);
  // Has to come before the registers are changed below: both the answer to the call and a retry
  // start from this copy.
  interrupted_ = registers;
  registers.ax = static_cast<uint16_t>(ah << 8);
  registers.di = error;
  // BP:SI points the handler to the header of the failing device.
  registers.bp = DosSegment;
  registers.si = PrinterHeader;
  registers.cs = DosSegment;
  registers.ip = CriticalErrorStub;
}

void DosServices::writeDosArea(uint16_t handlerOffset, uint16_t handlerSegment) {
  // The stub: PUSHF and CALL FAR [CS:8], as an INT 24h through the vector,
  // then INT E4h back into DOS; the handler's address at offset 8.
  const uint8_t stub[] = {0x9C, 0x2E, 0xFF, 0x1E, 0x08, 0x00, 0xCD, CriticalErrorReturnVector};
  for (size_t i = 0; i < sizeof stub; ++i)
    bus_.write(Physical(DosSegment, static_cast<uint16_t>(CriticalErrorStub + i)), stub[i]);
  // The stub's CALL reads the address from the fixed offset CS:0008h, so this matches it only
  // while CriticalErrorStub is 0.
  bus_.writeWord(Physical(DosSegment, CriticalErrorStub + 8), handlerOffset);
  bus_.writeWord(Physical(DosSegment, CriticalErrorStub + 10), handlerSegment);
  // The printer's device header: no next device, a character device, "PRN".
  bus_.writeWord(Physical(DosSegment, PrinterHeader), 0xFFFF);
  bus_.writeWord(Physical(DosSegment, PrinterHeader + 2), 0xFFFF);
  bus_.writeWord(Physical(DosSegment, PrinterHeader + 4), 0x8000);
  const char name[] = "PRN     ";
  // The name fills exactly eight bytes, padded with blanks; the literal's closing zero is not
  // copied.
  for (uint16_t i = 0; i < 8; ++i)
    bus_.write(Physical(DosSegment, static_cast<uint16_t>(PrinterHeader + 10 + i)),
               static_cast<uint8_t>(name[i]));
}

void DosServices::criticalErrorAnswered(CpuRegisters& registers) {
  if (!interrupted_) {
    state_.fail(Fault::UnsupportedInterrupt, "INT E4h outside DOS's critical-error stub");
    return;
  }
  // Taken before the next line overwrites AL with the program's own.
  const uint8_t answer = registers.al();
  registers = *interrupted_;
  // Cleared before the answer is acted on, because a retry can find the printer not ready again
  // and fill interrupted_ anew; clearing it afterwards would lose that copy.
  interrupted_.reset();
  switch (answer) {
    case CriticalIgnore:
      // The program is told that all CX bytes were written, though none reached printed_.
      Answer(registers, 0, registers.cx);
      return;
    case CriticalRetry:
      // The restored registers are those of the original call, so the whole write is done again
      // and may lead back to the handler.
      serve(registers);
      return;
    case CriticalAbort:
      events_.exiting();
      state_.exit(0);
      return;
    case CriticalFail:
      Fail(registers, dos_error::FailOnCriticalError);
      return;
    default:
      state_.fail(Fault::UnsupportedFunction,
                  "the INT 24h handler answered " + HexNumber(answer, 2) + ", no DOS answer");
      return;
  }
}

}  // namespace quillet::pcsim
