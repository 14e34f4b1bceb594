#include "dos/dos_services.hpp"

#include <vector>

#include "hex.hpp"

namespace quillet::pcsim {

DosServices::DosServices(const Bus& bus, KeyScript& keys, Console& console,
                         StandardOutput standard_output, RunState& state, DosEvents& events)
    : bus_(bus),
      keys_(keys),
      console_(console),
      standard_output_(standard_output),
      state_(state),
      events_(events) {}

void DosServices::handle(Registers& registers) {
  switch (registers.ah()) {
    case 0x07:
      read_key(registers);
      return;
    case 0x40:
      write_handle(registers);
      return;
    case 0x4C:
      events_.exiting();
      state_.exit(registers.al());
      return;
    default:
      state_.fail(Fault::UnsupportedFunction, "INT 21h function " + hex_byte(registers.ah()));
      return;
  }
}

// The key is waited for until the script is dry; then the run ends there.
void DosServices::read_key(Registers& registers) {
  if (keys_.at_key_start()) events_.key_requested();
  if (auto byte = keys_.next_byte())
    registers.set_al(*byte);
  else
    state_.wait_for_key();
}

void DosServices::write_handle(Registers& registers) {
  const bool open =
      registers.bx == StandardOutputHandle && standard_output_ != StandardOutput::Closed;
  if (!open) {
    registers.ax = InvalidHandle;
    registers.set_carry(true);
    return;
  }
  // DS:DX, the offset wrapping inside the segment.
  std::vector<uint8_t> bytes(registers.cx);
  for (uint16_t i = 0; i < registers.cx; ++i)
    bytes[i] = bus_.read(physical(registers.ds, static_cast<uint16_t>(registers.dx + i)));
  if (standard_output_ == StandardOutput::Captured)
    captured_.append(bytes.begin(), bytes.end());
  else
    console_.write(bytes);
  registers.ax = registers.cx;
  registers.set_carry(false);
}

}  // namespace quillet::pcsim
