// The options of a program run on the emulated PC, defined once for every command
// line that runs one: pcsim, quillet view and quillet shot.  Each takes the
// program, its command tail and the machine, and those of the others it offers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pcsim/machine_types.hpp"

namespace CLI {
class App;
}

namespace quillet::pcsim {

struct ProgramRunOptions {
  std::string programPath;
  std::vector<std::string> tailWords;  // "/s", as typed after the program's name
  std::optional<std::string> tail;     // --tail: the command tail exactly
  std::string machine = "vga";
  std::string keys;  // --keys, as typed: PgDn,PgDn,Esc
  std::string standardOutput = "console";
  std::string cursor;  // --cursor ROW,COL
  uint64_t budget = MachineSettings{}.instructionBudget;
  bool writeAnywhere = false;
};

// The options beyond the program, its words and --machine that a command offers.
struct OfferedRunOptions {
  bool keys = false;
  bool tail = false;
  bool standardOutput = false;
  bool cursor = false;
  bool budget = false;
  bool writeAnywhere = false;
  // Every word after the program belongs to its command tail, even one that looks
  // like an option, as DOS passes it (pcsim): the words are then the app's
  // remaining words, taken by TakeTailWords after the parse.
  bool wordsAsTyped = false;
};

void AddProgramRunOptions(CLI::App& app, ProgramRunOptions& options,
                          const OfferedRunOptions& offered);

// With OfferedRunOptions::wordsAsTyped, after the parse: the words after the program.
void TakeTailWords(CLI::App& app, ProgramRunOptions& options);

// The settings the options give; nothing, with the reason in error, for a key
// list or a cursor position that does not read, or --tail beside words.
std::optional<MachineSettings> SettingsFrom(const ProgramRunOptions& options, std::string& error);

// The keys as --keys names them, for help texts.
inline constexpr const char* KeyNamesHelp =
    "Keys: PgDn PgUp Up Down Home End Left Right Ins Del F1..F10 Esc Enter Tab\n"
    "Backspace Space Comma; a single character (x, Q); 0xNN for a character code;\n"
    "scan:0xNN for an extended key with that scan code.";

}  // namespace quillet::pcsim
