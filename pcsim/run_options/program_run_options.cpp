/*
 * Registers the command-line options of one program run with CLI11 and turns the parsed values
 * into MachineSettings. AddProgramRunOptions binds each option to a field of the caller's
 * ProgramRunOptions, so that object must outlive the parse. SettingsFrom comes last, after
 * TakeTailWords where the words are taken as typed. An option that is not offered leaves its field
 * at the default, which SettingsFrom reads like a given value.
 */
#include "pcsim/run_options/program_run_options.hpp"

#include <CLI/CLI.hpp>
#include <charconv>

#include "pcsim/keys.hpp"

namespace quillet::pcsim {
namespace {

// A name added here must also join the --stdout check in AddProgramRunOptions, and the other way
// round: a name only the check knows would silently become Console in SettingsFrom.
std::optional<StandardOutput> StandardOutputNamed(std::string_view name) {
  if (name == "console") return StandardOutput::Console;
  if (name == "capture") return StandardOutput::Captured;
  if (name == "closed") return StandardOutput::Closed;
  return std::nullopt;
}

std::optional<unsigned> ParseUnsigned(std::string_view text) {
  unsigned value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so the end must be compared too:
  // "24x" would otherwise read as 24. Signs, blanks and values too large for unsigned are refused
  // as well.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<CursorPosition> ParseCursor(std::string_view text) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  auto row = ParseUnsigned(text.substr(0, comma));
  auto column = ParseUnsigned(text.substr(comma + 1));
  // The range is checked before the casts to uint8_t, which would turn row 256 into 0. "24,79" is
  // the last cell; "25,0" is refused, and so is "1,2,3", whose column text is "2,3".
  if (!row || !column || *row >= ScreenRows || *column >= ScreenColumns) return std::nullopt;
  return CursorPosition{static_cast<uint8_t>(*row), static_cast<uint8_t>(*column)};
}

}  // namespace

void AddProgramRunOptions(CLI::App& app, ProgramRunOptions& options,
                          const OfferedRunOptions& offered) {
  app.add_option("--machine", options.machine,
                 "the display adapter: vga (default), ega, ega-mono, cga or mda")
      ->type_name("NAME")
      ->check(CLI::IsMember({"vga", "ega", "ega-mono", "cga", "mda"}));
  if (offered.keys)
    app.add_option("--keys", options.keys,
                   "the keys typed, separated by commas, for example PgDn,PgDn,Up,Esc; the run "
                   "ends when the program asks for a key after the last one")
        ->type_name("LIST");
  if (offered.tail)
    app.add_option("--tail", options.tail,
                   "the command tail exactly, blanks included (instead of WORDs)")
        ->type_name("TEXT");
  if (offered.standardOutput)
    app.add_option("--stdout", options.standardOutput,
                   "where standard output goes: console (default, the screen), capture "
                   "(redirected; the bytes are printed) or closed")
        ->type_name("MODE")
        ->check(CLI::IsMember({"console", "capture", "closed"}));
  if (offered.cursor)
    app.add_option("--cursor", options.cursor,
                   "where the cursor stands at the start (default 24,0)")
        ->type_name("ROW,COL");
  if (offered.budget)
    app.add_option("--budget", options.budget,
                   "instructions before the run is stopped, counted from the start and again "
                   "from each key (default 50000000)")
        ->type_name("N")
        ->check(CLI::Validator(
            [](std::string& text) {
              // An empty result means valid to CLI11. The text must be digits only with at least
              // one that is not 0, so "-5", "000" and an empty text all fail.
              return text.find_first_not_of("0123456789") == std::string::npos &&
                             text.find_first_not_of('0') != std::string::npos
                         ? std::string()
                         : "the budget must be a positive number of instructions";
            },
            ""));
  if (offered.writeAnywhere)
    app.add_flag("--write-anywhere", options.writeAnywhere,
                 "let the program write all conventional memory, not only a generated file's "
                 "data block and stack (and the screen)");
  app.add_option("PROGRAM", options.programPath, "the program: a generated file (NAME.COM)")
      ->required()
      ->type_name("");
  if (offered.wordsAsTyped) {
    // Without a WORDS positional, CLI11 keeps the words it cannot place in remaining() instead of
    // rejecting them.
    app.prefix_command();
  } else {
    app.add_option("WORDS", options.tailWords,
                   "its command tail as typed after its name under DOS: /s, /c or /p");
  }
}

void TakeTailWords(CLI::App& app, ProgramRunOptions& options) {
  options.tailWords = app.remaining();
}

std::optional<MachineSettings> SettingsFrom(const ProgramRunOptions& options, std::string& error) {
  MachineSettings settings;
  settings.adapter = AdapterNamed(options.machine).value_or(Adapter::VgaColour);
  // Tests whether --tail was given, not whether it has text: an empty --tail beside words is still
  // a conflict.
  if (options.tail && !options.tailWords.empty()) {
    error = "give either --tail or words after the program, not both";
    return std::nullopt;
  }
  if (options.tail) {
    // Taken verbatim, so a leading blank must be in the text; the words "/s" and "/p" below give "
    // /s /p".
    settings.commandTail = *options.tail;
  } else {
    // DOS puts a blank in front of each word, as the command line has it.
    for (const std::string& word : options.tailWords) settings.commandTail += " " + word;
  }
  auto keys = ParseKeyList(options.keys);
  if (!keys) {
    error = "cannot read the key list '" + options.keys +
            "' (PgDn,PgUp,Up,Down,Home,End,Esc,F1..F10, single characters ...)";
    return std::nullopt;
  }
  settings.keys = *keys;
  // The fallback matters only for options filled in without the parse, whose check admits just the
  // known names.
  settings.standardOutput =
      StandardOutputNamed(options.standardOutput).value_or(StandardOutput::Console);
  // Empty means not given, and the default startCursor stays.
  if (!options.cursor.empty()) {
    auto cursor = ParseCursor(options.cursor);
    if (!cursor) {
      error = "cannot read the cursor position '" + options.cursor + "' (ROW,COL)";
      return std::nullopt;
    }
    settings.startCursor = *cursor;
  }
  settings.instructionBudget = options.budget;
  if (options.writeAnywhere) settings.writableAreas = ConventionalMemoryAreas();
  return settings;
}

}  // namespace quillet::pcsim
