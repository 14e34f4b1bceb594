// The emulated PC for the web page, behind a C interface that the page's worker
// calls: start a program, press keys one at a time, read the screen at each stop.
#include <stdint.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/cp437/cp437.hpp"
#include "pcsim/machine.hpp"

namespace {

using namespace quillet::pcsim;

// What DOS can load at 100h of one segment with the stack at its top.
constexpr uint32_t MaxProgramSize = 0x10000 - ProgramOffset - 2;
constexpr size_t MaxTailLength = 126;

enum class State : int { Waiting = 0, Exited = 1, Fault = 2, Refused = 3 };

struct Session {
  std::vector<uint8_t> program;
  MachineSettings settings;
  RunReport result;
  std::string fault;
  uint64_t budget = 0;
  State state = State::Refused;
};

Session session;

State StateOf(const RunReport& result) {
  switch (result.stop) {
    case Stop::WaitingForKey:
      return State::Waiting;
    case Stop::Exited:
      return State::Exited;
    case Stop::Fault:
      break;
  }
  return State::Fault;
}

void Run() {
  session.result = Machine(session.settings).run(session.program);
  session.state = StateOf(session.result);
  session.fault = session.state == State::Fault ? std::string(NameOf(session.result.fault)) + ": " +
                                                      session.result.faultDetail
                                                : std::string();
}

}  // namespace

extern "C" {

// Starts program on a fresh PC: adapter 0 VGA, 1 EGA mono, 2 CGA, 3 MDA; tail
// the command tail (" /s"); budget the instructions each key may take.
// Returns the state: 0 waiting for a key, 1 ended, 2 fault, 3 refused.
int PcStart(const uint8_t* program, uint32_t size, int adapter, const char* tail, uint32_t budget) {
  session = Session{};
  std::string tailText(tail);
  if (size > MaxProgramSize || tailText.size() > MaxTailLength || adapter < 0 || adapter > 3) {
    session.fault = size > MaxProgramSize ? "the program is larger than DOS can load"
                                          : "the machine or the options are not known";
    return static_cast<int>(session.state = State::Refused);
  }
  session.program.assign(program, program + size);
  session.settings.adapter = static_cast<Adapter>(adapter);
  session.settings.commandTail = tailText;
  session.budget = budget;
  session.settings.instructionBudget = budget;
  Run();
  return static_cast<int>(session.state);
}

// Types one key, named as pcsim names keys ("PgDn", "Esc", "x").  Returns the
// state as PcStart does, or -1 for a name that is no key.
int PcPressNamed(const char* name) {
  const std::optional<Key> key = ParseKey(name);
  if (!key) return -1;
  if (session.state != State::Waiting) return static_cast<int>(session.state);
  session.settings.keys.push_back(*key);
  session.settings.instructionBudget = session.budget * (session.settings.keys.size() + 1);
  Run();
  return static_cast<int>(session.state);
}

// Display page 0 as 80 x 25 pairs of character and attribute.
const uint8_t* PcPage() {
  static Page page;
  page = session.result.page();
  return page.bytes.data();
}
// The page's 25 rows as UTF-8 text, each ended by a line feed.
const char* PcPageText() {
  static std::string text;
  text.clear();
  const Page page = session.result.page();
  for (int row = 0; row < ScreenRows; ++row)
    text += quillet::cp437::ToUtf8(page.rowText(row)) + "\n";
  return text.c_str();
}
int PcCursorRow() {
  return session.result.cursor.row;
}
int PcCursorColumn() {
  return session.result.cursor.column;
}
// The cursor is hidden when its start line has bit 5 set, as the CRT controller takes it.
int PcCursorVisible() {
  return (session.result.cursorShape.startLine & 0x20) == 0;
}
int PcExitCode() {
  return session.result.exitCode;
}
double PcInstructions() {
  return static_cast<double>(session.result.totals.instructions);
}
int PcKeysTaken() {
  return static_cast<int>(session.result.keysTaken);
}
// Why the program was stopped or refused, for people; "" otherwise.
const char* PcFault() {
  return session.fault.c_str();
}

}  // extern "C"
