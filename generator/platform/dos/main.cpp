// QUILGEN.COM: the words of the command tail, the start-up and the Generator.
// startup.asm has prepared the machine for the compiler's code and calls
// quillet_dos_main, which never returns: every way out ends the program.
#include "generator/core/generator.hpp"
#include "generator/core/session.hpp"
#include "generator/platform/dos/command_tail.hpp"
#include "generator/platform/dos/dos_calls.hpp"
#include "generator/platform/dos/dos_platform.hpp"

namespace quillet::dos {
namespace {

// A divide error has no operation of the Generator to name: it is reported as run-
// time error 200 at this place of the DOS program's own.
constexpr DosError DivideErrorNumber = 200;
constexpr uint8_t ControlCExitCode = 255;

DosPlatform platform;
CommandTail commandTail;

void ReadCommandTail(CommandTail& result) {
  const uint16_t psp = OwnSegment();
  uint8_t tail[MaxTailLength];
  uint8_t length = FarPeekByte(psp, PspTailCount);
  if (length > MaxTailLength) length = MaxTailLength;
  for (uint8_t i = 0; i < length; ++i) {
    tail[i] = FarPeekByte(psp, static_cast<uint16_t>(PspTail + i));
  }
  CutCommandTail(tail, length, result);
}

}  // namespace
}  // namespace quillet::dos

using quillet::dos::platform;

extern "C" [[noreturn]] void quillet_dos_main() {
  platform.takeOverInterrupts();
  platform.prepareConsole();
  quillet::dos::ReadCommandTail(quillet::dos::commandTail);
  quillet::RunGenerator(platform, quillet::dos::commandTail.view());
  platform.endProgram(0);  // RunGenerator has ended the program already
}

extern "C" [[noreturn]] void quillet_on_control_c() {
  platform.endProgram(quillet::dos::ControlCExitCode);
}

extern "C" [[noreturn]] void quillet_on_divide_error() {
  quillet::Session session(platform);
  session.stopWithRunError(quillet::dos::DivideErrorNumber, quillet::Place::DivideError);
  platform.endProgram(session.exitCode());
}
