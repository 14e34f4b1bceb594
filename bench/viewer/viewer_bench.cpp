// Measures the Viewer on the emulated PC: its code size, what a page costs in
// instructions and 8088 bus bytes, and, by differences between runs, the cost
// of one record stepped over and of one character drawn.  Prints a markdown
// table, and writes it to the file named by --markdown.
//
// Every figure is a difference of two runs' counters at a key request, so
// that the start-up and the key handling drop out: a key that draws minus a
// key that does not, or one page minus another.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/file_layout.hpp"
#include "harness/support/files.hpp"
#include "harness/support/nasm_map.hpp"
#include "harness/support/process.hpp"
#include "pcsim/scripted_run.hpp"

namespace {

using quillet::pcsim::Counters;
using quillet::pcsim::Key;
namespace keys = quillet::pcsim::keys;

std::vector<uint8_t> Generate(const std::string& text) {
  quillet::test_support::TemporaryDirectory dir;
  quillet::test_support::WriteFile(dir / "bench.txt", text);
  quillet::test_support::ProcessOptions options;
  options.directory = dir.path();
  const auto run = quillet::test_support::RunProcess({QUILGEN_PATH, "bench.txt"}, options);
  if (run.exitCode != 0) throw std::runtime_error("quilgen failed: " + run.standardOutput);
  const std::string file = quillet::test_support::ReadFile(dir / "BENCH.com");
  return {file.begin(), file.end()};
}

std::string Lines(int count, int length) {
  std::string text;
  for (int n = 0; n < count; ++n)
    text += std::string(length, static_cast<char>('a' + n % 26)) + "\r\n";
  return text;
}

// The counters of handling `key` and drawing what it asks for, less those of a
// key that draws nothing, on a VGA with the pages in screen memory.
Counters KeyCost(const std::vector<uint8_t>& program, Key key) {
  quillet::pcsim::MachineSettings settings;
  const Key ignored = Key::character('x');
  settings.keys = {key, ignored};
  const quillet::pcsim::RunReport result = quillet::pcsim::Machine(settings).run(program);
  if (result.stop != quillet::pcsim::Stop::WaitingForKey || result.snapshots.size() != 3)
    throw std::runtime_error("the Viewer did not wait for a key: " + result.faultDetail);
  return result.snapshots[1].sincePrevious - result.snapshots[2].sincePrevious;
}

// The code bytes, from the Viewer's NASM map: its symbol CodeBytesUsed.
int CodeBytesUsed() {
  const auto symbols = quillet::test_support::ReadNasmMap(VIEWER_MAP);
  return static_cast<int>(quillet::test_support::NasmSymbol(symbols, "CodeBytesUsed"));
}

std::string Fixed(double value, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", digits, value);
  return text;
}

// 12345 as "12,345".
std::string Count(uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (size_t at = 0; at < digits.size(); ++at) {
    if (at > 0 && (digits.size() - at) % 3 == 0) grouped += ',';
    grouped += digits[at];
  }
  return grouped;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const int codeBytes = CodeBytesUsed();

    const auto widePage = Generate(Lines(48, 80));
    const auto halfPage = Generate(Lines(48, 40));
    const auto emptyText = Generate("");
    const auto longText = Generate(Lines(31000, 1));
    const auto shortText = Generate(Lines(1000, 1));

    const Counters page = KeyCost(widePage, keys::Home);
    const Counters half = KeyCost(halfPage, keys::Home);
    const Counters clearOnly = KeyCost(emptyText, keys::Home);
    const Counters lastPage = KeyCost(longText, keys::End);
    const Counters lastShortPage = KeyCost(shortText, keys::End);

    const Counters lines = page - clearOnly;
    const double charactersMore = 24.0 * (80 - 40);
    const Counters perCharacters = page - half;
    const double recordsMore = (31000 - 24) - (1000 - 24);
    const Counters perRecords = lastPage - lastShortPage;

    std::ostringstream table;
    table << "| Measure | Instructions | Bus bytes | Goal |\n"
          << "|---|---:|---:|---|\n"
          << "| Code bytes used (of " << quillet::layout::CodeAreaSize << ") | | " << codeBytes
          << " | 700 or fewer |\n"
          << "| Page of 24 lines of 80 characters from line 0, in screen memory | "
          << Count(page.instructions) << " | " << Count(page.bus.total()) << " | |\n"
          << "| of which the clear of rows 0 to 23 (the same key on an empty text) | "
          << Count(clearOnly.instructions) << " | " << Count(clearOnly.bus.total()) << " | |\n"
          << "| of which the 24 lines (the rest: `FindLine`, `WriteLineCells`, the page loop) | "
          << Count(lines.instructions) << " | " << Count(lines.bus.total())
          << " | 11,520 bus bytes: twice the 3,840 written and 1,920 read |\n"
          << "| Last page of 31,000 one-character lines (End: 30,976 records stepped) | "
          << Count(lastPage.instructions) << " | " << Count(lastPage.bus.total()) << " | |\n"
          << "| Per record stepped by `FindLine` | "
          << Fixed(perRecords.instructions / recordsMore, 2) << " | "
          << Fixed(perRecords.bus.total() / recordsMore, 2) << " | 3 instructions |\n"
          << "| Per character drawn by `WriteLineCells` | "
          << Fixed(perCharacters.instructions / charactersMore, 2) << " | "
          << Fixed(perCharacters.bus.total() / charactersMore, 2) << " | 3 instructions |\n"
          << "| Per cell cleared by `ClearTextArea` (whole clear / 1,920) | "
          << Fixed(clearOnly.instructions / 1920.0, 2) << " | "
          << Fixed(clearOnly.bus.total() / 1920.0, 2) << " | 3 instructions |\n";
    std::cout << table.str();
    if (argc == 3 && std::string(argv[1]) == "--markdown") std::ofstream(argv[2]) << table.str();
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "viewer_bench: " << error.what() << "\n";
    return 1;
  }
}
