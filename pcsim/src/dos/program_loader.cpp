#include "dos/program_loader.hpp"

#include <stdexcept>
#include <string>

#include "pcsim/machine_types.hpp"

namespace quillet::pcsim {
namespace {

constexpr uint16_t TopOfMemorySegment = 0xA000;

void WriteBytes(Bus& bus, uint16_t segment, uint16_t offset, std::span<const uint8_t> bytes) {
  for (size_t i = 0; i < bytes.size(); ++i)
    bus.write(Physical(segment, static_cast<uint16_t>(offset + i)), bytes[i]);
}

// An unopened file control block: default drive, blank name.
void WriteEmptyFcb(Bus& bus, uint16_t segment, uint16_t offset) {
  bus.write(Physical(segment, offset), 0);
  for (uint16_t i = 1; i <= 11; ++i) bus.write(Physical(segment, offset + i), ' ');
}

}  // namespace

void LoadComProgram(Bus& bus, uint16_t segment, std::span<const uint8_t> program,
                    std::string_view commandTail) {
  if (program.size() > MaxComProgram)
    throw std::invalid_argument("a .COM program of " + std::to_string(program.size()) +
                                " bytes does not fit in its segment");
  if (commandTail.size() > MaxCommandTail)
    throw std::invalid_argument("a command tail of " + std::to_string(commandTail.size()) +
                                " characters does not fit in the program segment prefix");

  const uint8_t int20[] = {0xCD, 0x20};
  WriteBytes(bus, segment, 0x00, int20);
  bus.writeWord(Physical(segment, 0x02), TopOfMemorySegment);
  bus.writeWord(Physical(segment, 0x2C), 0);  // no environment
  const uint8_t dosCall[] = {0xCD, 0x21, 0xCB};
  WriteBytes(bus, segment, 0x50, dosCall);
  WriteEmptyFcb(bus, segment, 0x5C);
  WriteEmptyFcb(bus, segment, 0x6C);

  bus.write(Physical(segment, 0x80), static_cast<uint8_t>(commandTail.size()));
  for (size_t i = 0; i < commandTail.size(); ++i)
    bus.write(Physical(segment, static_cast<uint16_t>(0x81 + i)),
              static_cast<uint8_t>(commandTail[i]));
  bus.write(Physical(segment, static_cast<uint16_t>(0x81 + commandTail.size())), 0x0D);

  WriteBytes(bus, segment, ProgramOffset, program);
  bus.writeWord(Physical(segment, StartStackPointer), 0);
}

}  // namespace quillet::pcsim
