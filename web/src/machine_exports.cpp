// The emulated PC for the web page, behind a C interface that the page's worker
// calls: start a program, press keys one at a time, read the screen at each stop.
// The live machine throws nothing, so nothing crosses this C boundary but values.
#include <stdint.h>

#include <optional>
#include <span>
#include <string>

#include "common/cp437/cp437.hpp"
#include "dos/program_loader.hpp"
#include "pcsim/live_machine.hpp"

namespace {

using namespace quillet::pcsim;

enum class State : int { Waiting = 0, Exited = 1, Fault = 2, Refused = 3 };

struct Session {
  std::optional<LiveMachine> machine;
  std::string refusal;  // why the start was refused
  Page page;            // the page at the last stop
};

Session session;

State StateNow() {
  if (!session.machine || !session.machine->started()) return State::Refused;
  switch (session.machine->stop()) {
    case Stop::WaitingForKey:
      return State::Waiting;
    case Stop::Exited:
      return State::Exited;
    case Stop::Fault:
      break;
  }
  return State::Fault;
}

int AfterRun() {
  if (session.machine && session.machine->started()) session.page = session.machine->page();
  return static_cast<int>(StateNow());
}

}  // namespace

extern "C" {

// Starts program on a fresh PC: machine its --machine name ("vga", "ega", "mda", ...,
// so that the page does not depend on the order of the adapters); tail
// the command tail (" /s"); budget the instructions the start and each key may
// take; anyProgram lets the program write anywhere in conventional memory, as
// any small .COM program may, instead of only where a generated file writes.
// Returns the state: 0 waiting for a key, 1 ended, 2 fault, 3 refused.
int PcStart(const uint8_t* program, uint32_t size, const char* machine, const char* tail,
            uint32_t budget, int anyProgram) {
  session.machine.reset();
  session.refusal.clear();
  session.page = Page{};
  const std::optional<Adapter> adapter = AdapterNamed(machine);
  if (!adapter) {
    session.refusal = "the machine is not known";
    return static_cast<int>(State::Refused);
  }
  MachineSettings settings;
  settings.adapter = *adapter;
  settings.commandTail = tail;
  settings.instructionBudget = budget;
  settings.recordSnapshots = false;
  if (anyProgram) settings.writableAreas = ConventionalMemoryAreas();
  session.machine.emplace(std::move(settings));
  if (!session.machine->start(std::span<const uint8_t>(program, size), session.refusal))
    return static_cast<int>(State::Refused);
  return AfterRun();
}

// Types one key, named as pcsim names keys ("PgDn", "Esc", "x").  Returns the
// state as PcStart does, or -1 for a name that is no key.
int PcPressNamed(const char* name) {
  const std::optional<Key> key = ParseKey(name);
  if (!key) return -1;
  if (StateNow() == State::Waiting) session.machine->press(*key);
  return AfterRun();
}

// The largest .COM program DOS loads into its segment, in bytes.
uint32_t PcLargestProgram() {
  return static_cast<uint32_t>(MaxComProgram);
}

// Display page 0 at the last stop as 80 x 25 pairs of character and attribute.
const uint8_t* PcPage() {
  return session.page.bytes.data();
}

// The page's 25 rows as UTF-8 text, each ended by a line feed.
const char* PcPageText() {
  static std::string text;
  text.clear();
  for (int row = 0; row < ScreenRows; ++row)
    text += quillet::cp437::ToUtf8(session.page.rowText(row)) + "\n";
  return text.c_str();
}

int PcCursorRow() {
  return StateNow() == State::Refused ? 0 : session.machine->cursor().row;
}
int PcCursorColumn() {
  return StateNow() == State::Refused ? 0 : session.machine->cursor().column;
}
// The cursor is hidden when its start line has bit 5 set, as the CRT controller takes it.
int PcCursorVisible() {
  return StateNow() != State::Refused && (session.machine->cursorShape().startLine & 0x20) == 0;
}
int PcExitCode() {
  return StateNow() == State::Exited ? session.machine->exitCode() : 0;
}
double PcInstructions() {
  return StateNow() == State::Refused
             ? 0
             : static_cast<double>(session.machine->counters().instructions);
}
int PcKeysTaken() {
  return StateNow() == State::Refused ? 0 : static_cast<int>(session.machine->keysTaken());
}
// Why the program was stopped or refused, for people; "" otherwise.
const char* PcFault() {
  static std::string text;
  if (StateNow() == State::Refused)
    text = session.refusal;
  else if (StateNow() == State::Fault)
    text = std::string(NameOf(session.machine->fault())) + ": " + session.machine->faultDetail();
  else
    text.clear();
  return text.c_str();
}

}  // extern "C"
