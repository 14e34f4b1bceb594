#include "options.hpp"

#include <charconv>
#include <vector>

namespace quillet::pcsim::cli {
namespace {

constexpr std::string_view Usage =
    R"(Usage: pcsim [OPTION]... PROGRAM.com [WORD]...
Runs a DOS .COM program, such as a generated file, on the emulated PC and prints
the screen it leaves, with what the run cost.  The WORDs after the program form
its command tail, with a blank in front, as DOS passes them: pcsim VIEW.com /s

Options:
  --machine NAME     the display adapter: vga (default), ega-mono, cga or mda
  --keys LIST        the keys typed, separated by commas, for example
                     PgDn,PgDn,Up,Esc; the run ends when the program asks for a
                     key after the last one
  --tail TEXT        the command tail exactly, blanks included (instead of WORDs)
  --stdout MODE      where standard output goes: console (default, the screen),
                     capture (redirected; the bytes are printed) or closed
  --cursor ROW,COL   where the cursor stands at the start (default 24,0)
  --budget N         instructions before the run is stopped, counted from the
                     start and again from each key (default 50000000)
  --write-anywhere   let the program write all conventional memory, not only a
                     generated file's data block and stack (and the screen)
  --every-key        print the screen at every key request, not only at the end
  --attributes       print the attribute bytes of every row as well
  -h, --help         show this text
  --version          show the version

Keys: PgDn PgUp Up Down Home End Left Right Ins Del F1..F10 Esc Enter Tab
Backspace Space Comma; a single character (x, Q); 0xNN for a character code;
scan:0xNN for an extended key with that scan code.

The screen is shown as UTF-8 through code page 437.  Bus bytes count the memory
bytes the processor fetched, read and wrote, the 8088's cost on the real PC.

Exit status: 0 when the program ended or waits for a key, 1 when the run stopped
on a fault, 2 when the command line or the program file is wrong.
)";

std::optional<StandardOutput> ParseStdout(std::string_view name) {
  if (name == "console") return StandardOutput::Console;
  if (name == "capture") return StandardOutput::Captured;
  if (name == "closed") return StandardOutput::Closed;
  return std::nullopt;
}

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<CursorPosition> ParseCursor(std::string_view text) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  auto row = ParseNumber<unsigned>(text.substr(0, comma));
  auto column = ParseNumber<unsigned>(text.substr(comma + 1));
  if (!row || !column || *row >= ScreenRows || *column >= ScreenColumns) return std::nullopt;
  return CursorPosition{static_cast<uint8_t>(*row), static_cast<uint8_t>(*column)};
}

// Applies one option with its value; false with the reason in error otherwise.
bool Apply(Options& options, std::string_view name, std::string_view value, std::string& error) {
  MachineSettings& settings = options.settings;
  if (name == "--machine") {
    if (auto adapter = AdapterNamed(value)) {
      settings.adapter = *adapter;
      return true;
    }
    error = "unknown machine '" + std::string(value) + "' (vga, ega-mono, cga or mda)";
  } else if (name == "--keys") {
    if (auto keys = ParseKeyList(value)) {
      settings.keys = *keys;
      return true;
    }
    error = "cannot read the key list '" + std::string(value) + "'";
  } else if (name == "--tail") {
    settings.commandTail = value;
    return true;
  } else if (name == "--stdout") {
    if (auto mode = ParseStdout(value)) {
      settings.standardOutput = *mode;
      return true;
    }
    error = "unknown standard output '" + std::string(value) + "' (console, capture or closed)";
  } else if (name == "--cursor") {
    if (auto cursor = ParseCursor(value)) {
      settings.startCursor = *cursor;
      return true;
    }
    error = "cannot read the cursor position '" + std::string(value) + "' (ROW,COL)";
  } else if (name == "--budget") {
    if (auto budget = ParseNumber<uint64_t>(value); budget && *budget > 0) {
      settings.instructionBudget = *budget;
      return true;
    }
    error = "the budget must be a positive number of instructions";
  } else {
    error = "unknown option " + std::string(name);
  }
  return false;
}

bool TakesValue(std::string_view name) {
  return name == "--machine" || name == "--keys" || name == "--tail" || name == "--stdout" ||
         name == "--cursor" || name == "--budget";
}

}  // namespace

std::string_view UsageText() {
  return Usage;
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
  Options options;
  std::vector<std::string_view> words(argv + 1, argv + argc);
  bool tailGiven = false;
  size_t at = 0;
  for (; at < words.size(); ++at) {
    std::string_view word = words[at];
    if (word == "-h" || word == "--help") {
      options.help = true;
      return options;
    }
    if (word == "--version") {
      options.version = true;
      return options;
    }
    if (word == "--every-key") {
      options.everyKey = true;
      continue;
    }
    if (word == "--attributes") {
      options.attributes = true;
      continue;
    }
    if (word == "--write-anywhere") {
      options.settings.writableAreas = ConventionalMemoryAreas();
      continue;
    }
    if (word.substr(0, 2) != "--") break;
    std::string_view name = word;
    std::string_view value;
    if (size_t equals = word.find('='); equals != std::string_view::npos) {
      name = word.substr(0, equals);
      value = word.substr(equals + 1);
    } else if (TakesValue(name)) {
      if (at + 1 == words.size()) {
        error = "option " + std::string(name) + " needs a value";
        return std::nullopt;
      }
      value = words[++at];
    }
    if (!Apply(options, name, value, error)) return std::nullopt;
    if (name == "--tail") tailGiven = true;
  }
  if (at == words.size()) {
    error = "no program given";
    return std::nullopt;
  }
  options.programPath = words[at++];
  if (at < words.size()) {
    if (tailGiven) {
      error = "give either --tail or words after the program, not both";
      return std::nullopt;
    }
    std::string tail;
    for (; at < words.size(); ++at) tail += " " + std::string(words[at]);
    options.settings.commandTail = tail;
  }
  return options;
}

}  // namespace quillet::pcsim::cli
