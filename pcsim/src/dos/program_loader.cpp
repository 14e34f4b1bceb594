/*
 * Places a DOS program in emulated memory and works out the registers it starts with. LoadProgram
 * looks at the first two bytes: without an EXE signature the file goes to LoadComProgram,
 * otherwise the header is checked, the module copied behind the PSP and its segment words
 * relocated. Both ways write through the Bus and share WritePsp. What does not fit is refused with
 * std::invalid_argument, and since the relocation table is checked after the copying, a failed
 * load can leave memory partly written.
 */
#include "dos/program_loader.hpp"

#include <stdexcept>
#include <string>

#include "pcsim/machine_types.hpp"

namespace quillet::pcsim {
namespace {

// The cast makes the offset wrap at 64 KiB, so the write stays inside the segment: after FFFFh
// comes 0000h.
void WriteBytes(Bus& bus, uint16_t segment, uint16_t offset, std::span<const uint8_t> bytes) {
  for (size_t i = 0; i < bytes.size(); ++i)
    bus.write(Physical(segment, static_cast<uint16_t>(offset + i)), bytes[i]);
}

// An unopened file control block: default drive, blank name.
void WriteEmptyFcb(Bus& bus, uint16_t segment, uint16_t offset) {
  bus.write(Physical(segment, offset), 0);
  for (uint16_t i = 1; i <= 11; ++i) bus.write(Physical(segment, offset + i), ' ');
}

// Reads a little-endian word: the bytes 34h 12h give 1234h. The span is not range-checked, so
// callers first make sure that offset + 1 lies inside the file.
uint16_t HeaderWord(std::span<const uint8_t> program, size_t offset) {
  return static_cast<uint16_t>(program[offset] | program[offset + 1] << 8);
}

// The program segment prefix: INT 20h, the end of the program's memory, the
// DOS call, two empty FCBs and the command tail.
void WritePsp(Bus& bus, uint16_t segment, std::string_view commandTail, uint16_t memoryEnd) {
  // Checked before anything is written. A tail of 126 characters puts its carriage return at 81h +
  // 7Eh = FFh, the last byte before a .COM image.
  if (commandTail.size() > MaxCommandTail)
    throw std::invalid_argument("a command tail of " + std::to_string(commandTail.size()) +
                                " characters does not fit in the program segment prefix");

  const uint8_t int20[] = {0xCD, 0x20};
  WriteBytes(bus, segment, 0x00, int20);
  bus.writeWord(Physical(segment, 0x02), memoryEnd);
  bus.writeWord(Physical(segment, 0x2C), 0);  // no environment
  const uint8_t dosCall[] = {0xCD, 0x21, 0xCB};
  // INT 21h followed by RETF, so a program can reach DOS with a far call to offset 50h of its PSP.
  WriteBytes(bus, segment, 0x50, dosCall);
  // Where DOS goes on when the program ends: its own code, which ends the run.
  const uint8_t endOfRun[] = {0xB4, 0x4C, 0xCD, 0x21};  // mov ah, 4Ch; int 21h
  WriteBytes(bus, DosReturnSegment, 0, endOfRun);
  // A far pointer is stored offset first, then segment. The PSP field and the INT 22h vector both
  // come to 0070:0000, where endOfRun was put.
  bus.writeWord(Physical(segment, PspTerminateAddress), 0);
  bus.writeWord(Physical(segment, PspTerminateAddress + 2), DosReturnSegment);
  bus.writeWord(TerminateVector * 4, 0);
  bus.writeWord(TerminateVector * 4 + 2, DosReturnSegment);
  WriteEmptyFcb(bus, segment, 0x5C);
  WriteEmptyFcb(bus, segment, 0x6C);

  // The count leaves out the carriage return that ends the tail.
  bus.write(Physical(segment, 0x80), static_cast<uint8_t>(commandTail.size()));
  for (size_t i = 0; i < commandTail.size(); ++i)
    bus.write(Physical(segment, static_cast<uint16_t>(0x81 + i)),
              static_cast<uint8_t>(commandTail[i]));
  bus.write(Physical(segment, static_cast<uint16_t>(0x81 + commandTail.size())), 0x0D);
}

}  // namespace

void LoadComProgram(Bus& bus, uint16_t segment, std::span<const uint8_t> program,
                    std::string_view commandTail, uint16_t memoryEnd) {
  if (program.size() > MaxComProgram)
    throw std::invalid_argument("a .COM program of " + std::to_string(program.size()) +
                                " bytes does not fit in its segment");
  WritePsp(bus, segment, commandTail, memoryEnd);
  WriteBytes(bus, segment, ProgramOffset, program);
  bus.writeWord(Physical(segment, StartStackPointer), 0);
}

// Takes both orders of the two letters. The length test comes first, so an empty or one-byte file
// is simply not an EXE.
bool IsExeProgram(std::span<const uint8_t> program) {
  return program.size() >= 2 &&
         ((program[0] == 'M' && program[1] == 'Z') || (program[0] == 'Z' && program[1] == 'M'));
}

ProgramStart LoadProgram(Bus& bus, uint16_t segment, std::span<const uint8_t> program,
                         std::string_view commandTail, uint16_t memoryEnd) {
  if (!IsExeProgram(program)) {
    LoadComProgram(bus, segment, program, commandTail, memoryEnd);
    return {segment, ProgramOffset, segment, StartStackPointer, false};
  }
  constexpr size_t HeaderFields = 28;
  // Every header field read below at a fixed offset lies within these 28 bytes.
  if (program.size() < HeaderFields)
    throw std::invalid_argument("an EXE header of " + std::to_string(program.size()) + " bytes");
  const uint32_t lastPage = HeaderWord(program, 2);
  const uint32_t pages = HeaderWord(program, 4);
  const uint32_t relocations = HeaderWord(program, 6);
  const uint32_t headerBytes = HeaderWord(program, 8) * 16u;
  // A last page of 0 means that the final page is full. With 3 pages and a last page of 100 the
  // file has 1536 - 412 = 1124 bytes; with 0 it has 1536.
  const uint32_t fileBytes = pages * 512 - (lastPage ? 512 - lastPage : 0);
  // Zero pages with a nonzero last page would wrap the subtraction above, so they are refused
  // here. The last two tests keep the subspan below inside the file.
  if (pages == 0 || lastPage >= 512 || fileBytes > program.size() || headerBytes > fileBytes)
    throw std::invalid_argument("an EXE header whose sizes do not fit the file");
  // The PSP takes 256 bytes, which is 10h paragraphs.
  const uint16_t loadSegment = static_cast<uint16_t>(segment + 0x10);
  const std::span<const uint8_t> module = program.subspan(headerBytes, fileBytes - headerBytes);
  const uint32_t minimumParagraphs = HeaderWord(program, 10);
  if (Physical(loadSegment, 0) + module.size() + minimumParagraphs * 16 > uint32_t{memoryEnd} * 16)
    throw std::invalid_argument("an EXE load module of " + std::to_string(module.size()) +
                                " bytes does not fit in memory");
  WritePsp(bus, segment, commandTail, memoryEnd);
  // Counts in linear addresses, since a module may be longer than the 64 KiB at which WriteBytes
  // wraps.
  for (size_t i = 0; i < module.size(); ++i)
    bus.write(Physical(loadSegment, 0) + static_cast<uint32_t>(i), module[i]);
  const uint32_t table = HeaderWord(program, 24);
  if (table + relocations * 4 > program.size())
    throw std::invalid_argument("an EXE relocation table past the file's end");
  // An entry is an offset and a segment relative to the module. With the PSP at 1000h the module
  // loads at 1010h; the entry 0005h, 0002h then points to 1012:0005, and a word 0003h there
  // becomes 1013h.
  for (uint32_t i = 0; i < relocations; ++i) {
    const uint16_t offset = HeaderWord(program, table + i * 4);
    const uint16_t at = static_cast<uint16_t>(HeaderWord(program, table + i * 4 + 2) + loadSegment);
    const uint32_t address = Physical(at, offset);
    bus.writeWord(address, static_cast<uint16_t>(bus.readWord(address) + loadSegment));
  }
  // The header's CS and SS are relative to the module, its IP and SP are taken as they are. The
  // sum wraps at 16 bits, so a CS of FFF0h leads back to the PSP.
  return {static_cast<uint16_t>(HeaderWord(program, 22) + loadSegment), HeaderWord(program, 20),
          static_cast<uint16_t>(HeaderWord(program, 14) + loadSegment), HeaderWord(program, 16),
          true};
}

}  // namespace quillet::pcsim
