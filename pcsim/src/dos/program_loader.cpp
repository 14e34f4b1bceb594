#include "dos/program_loader.hpp"

#include <stdexcept>
#include <string>

#include "pcsim/machine.hpp"

namespace quillet::pcsim {
namespace {

constexpr uint16_t TopOfMemorySegment = 0xA000;

void write_bytes(Bus& bus, uint16_t segment, uint16_t offset, std::span<const uint8_t> bytes) {
  for (size_t i = 0; i < bytes.size(); ++i)
    bus.write(physical(segment, static_cast<uint16_t>(offset + i)), bytes[i]);
}

// An unopened file control block: default drive, blank name.
void write_empty_fcb(Bus& bus, uint16_t segment, uint16_t offset) {
  bus.write(physical(segment, offset), 0);
  for (uint16_t i = 1; i <= 11; ++i) bus.write(physical(segment, offset + i), ' ');
}

}  // namespace

void load_com_program(Bus& bus, uint16_t segment, std::span<const uint8_t> program,
                      std::string_view command_tail) {
  if (program.size() > MaxComProgram)
    throw std::invalid_argument("a .COM program of " + std::to_string(program.size()) +
                                " bytes does not fit in its segment");
  if (command_tail.size() > MaxCommandTail)
    throw std::invalid_argument("a command tail of " + std::to_string(command_tail.size()) +
                                " characters does not fit in the program segment prefix");

  const uint8_t int20[] = {0xCD, 0x20};
  write_bytes(bus, segment, 0x00, int20);
  bus.write_word(physical(segment, 0x02), TopOfMemorySegment);
  bus.write_word(physical(segment, 0x2C), 0);  // no environment
  const uint8_t dos_call[] = {0xCD, 0x21, 0xCB};
  write_bytes(bus, segment, 0x50, dos_call);
  write_empty_fcb(bus, segment, 0x5C);
  write_empty_fcb(bus, segment, 0x6C);

  bus.write(physical(segment, 0x80), static_cast<uint8_t>(command_tail.size()));
  for (size_t i = 0; i < command_tail.size(); ++i)
    bus.write(physical(segment, static_cast<uint16_t>(0x81 + i)),
              static_cast<uint8_t>(command_tail[i]));
  bus.write(physical(segment, static_cast<uint16_t>(0x81 + command_tail.size())), 0x0D);

  write_bytes(bus, segment, ProgramOffset, program);
  bus.write_word(physical(segment, StartStackPointer), 0);
}

}  // namespace quillet::pcsim
