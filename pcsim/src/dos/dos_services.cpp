#include "dos/dos_services.hpp"

#include <vector>

#include "pcsim/hex.hpp"

namespace quillet::pcsim {

DosServices::DosServices(const Bus& bus, KeyScript& keys, Console& console,
                         StandardOutput standardOutput, RunState& state, DosEvents& events)
    : bus_(bus),
      keys_(keys),
      console_(console),
      standardOutput_(standardOutput),
      state_(state),
      events_(events) {}

void DosServices::handle(CpuRegisters& registers) {
  switch (registers.ah()) {
    case 0x07:
      readKey(registers);
      return;
    case 0x40:
      writeHandle(registers);
      return;
    case 0x4C:
      events_.exiting();
      state_.exit(registers.al());
      return;
    default:
      state_.fail(Fault::UnsupportedFunction, "INT 21h function " + HexNumber(registers.ah(), 2));
      return;
  }
}

// The key is waited for until the script is dry; then the run ends there.
void DosServices::readKey(CpuRegisters& registers) {
  if (keys_.atKeyStart()) events_.keyRequested();
  if (auto byte = keys_.nextByte())
    registers.setAl(*byte);
  else
    state_.waitForKey();
}

void DosServices::writeHandle(CpuRegisters& registers) {
  const bool open =
      registers.bx == StandardOutputHandle && standardOutput_ != StandardOutput::Closed;
  if (!open) {
    registers.ax = InvalidHandle;
    registers.setCarry(true);
    return;
  }
  // DS:DX, the offset wrapping inside the segment.
  std::vector<uint8_t> bytes(registers.cx);
  for (uint16_t i = 0; i < registers.cx; ++i)
    bytes[i] = bus_.read(Physical(registers.ds, static_cast<uint16_t>(registers.dx + i)));
  if (standardOutput_ == StandardOutput::Captured)
    captured_.append(bytes.begin(), bytes.end());
  else
    console_.write(bytes);
  registers.ax = registers.cx;
  registers.setCarry(false);
}

}  // namespace quillet::pcsim
