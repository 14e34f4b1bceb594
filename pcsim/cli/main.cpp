// pcsim: runs a generated file, or any small .COM program, on the emulated PC and
// prints the screen it leaves and what the run cost.
#include <exception>
#include <iostream>

#include "options.hpp"
#include "pcsim/machine.hpp"
#include "screen_print.hpp"

namespace {

constexpr int ExitRan = 0;
constexpr int ExitFault = 1;
constexpr int ExitUsage = 2;

}  // namespace

int main(int argc, char** argv) {
  using namespace quillet::pcsim;
  std::string error;
  auto options = cli::parse_options(argc, argv, error);
  if (!options) {
    std::cerr << "pcsim: " << error << "\nTry 'pcsim --help'.\n";
    return ExitUsage;
  }
  if (options->help) {
    std::cout << cli::usage_text();
    return ExitRan;
  }

  RunResult result;
  try {
    const std::vector<uint8_t> program = read_program_file(options->program_path);
    result = Machine(options->settings).run(program);
  } catch (const std::exception& failure) {
    std::cerr << "pcsim: " << failure.what() << '\n';
    return ExitUsage;
  }

  std::cout << options->program_path << " on " << name_of(options->settings.adapter)
            << ", command tail \"" << options->settings.command_tail << "\"\n";
  if (options->every_key) {
    for (size_t i = 0; i < result.snapshots.size(); ++i) {
      cli::print_snapshot_heading(std::cout, i + 1, result.snapshots[i]);
      cli::print_page(std::cout, result.snapshots[i].page, options->attributes);
    }
    std::cout << "at the end:\n";
  }
  cli::print_page(std::cout, result.page(), options->attributes);
  cli::print_figures(std::cout, result, options->settings.keys.size());
  return result.stop == Stop::Fault ? ExitFault : ExitRan;
}
