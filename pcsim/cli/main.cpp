// pcsim: runs a generated file, or any small .COM program, on the emulated PC and
// prints the screen it leaves and what the run cost.
#include <exception>
#include <iostream>

#include "files/file_reading.hpp"
#include "options.hpp"
#include "pcsim/scripted_run.hpp"
#include "screen_print.hpp"

namespace {

constexpr int ExitRan = 0;
constexpr int ExitFault = 1;
constexpr int ExitUsage = 2;

}  // namespace

int main(int argc, char** argv) {
  using namespace quillet::pcsim;
  std::string error;
  auto options = cli::ParseOptions(argc, argv, error);
  if (!options) {
    std::cerr << "pcsim: " << error << "\nTry 'pcsim --help'.\n";
    return ExitUsage;
  }
  if (!options->helpText.empty()) {
    std::cout << options->helpText;
    return ExitRan;
  }
  if (options->version) {
    std::cout << "pcsim " QUILLET_VERSION "\n";
    return ExitRan;
  }

  const quillet::files::FileRead read = quillet::files::ReadProgramFile(options->programPath);
  if (!read.bytes) {
    std::cerr << "pcsim: " << read.error << '\n';
    return ExitUsage;
  }
  RunReport result;
  const std::vector<uint8_t> program(read.bytes->begin(), read.bytes->end());
  try {
    result = Machine(options->settings).run(program);
  } catch (const std::exception& failure) {
    std::cerr << "pcsim: " << failure.what() << '\n';
    return ExitUsage;
  }

  std::cout << options->programPath << " on " << NameOf(options->settings.adapter)
            << ", command tail \"" << options->settings.commandTail << "\"\n";
  if (options->everyKey) {
    for (size_t i = 0; i < result.snapshots.size(); ++i) {
      cli::PrintSnapshotHeading(std::cout, i + 1, result.snapshots[i]);
      const Snapshot& snapshot = result.snapshots[i];
      cli::PrintPage(std::cout, snapshot.page, options->attributes,
                     cli::ShownCodePage(program, !snapshot.glyphs.empty()));
    }
    std::cout << "at the end:\n";
  }
  // A program that loaded its font shows its code page's letters while it is loaded.
  cli::PrintPage(std::cout, result.page(), options->attributes,
                 cli::ShownCodePage(program, cli::GlyphsLoadedAtEnd(result, options->settings)));
  cli::PrintFigures(std::cout, result, options->settings.keys.size());
  return result.stop == Stop::Fault ? ExitFault : ExitRan;
}
