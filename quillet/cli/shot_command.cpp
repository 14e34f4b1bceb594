#include <CLI/CLI.hpp>
#include <iostream>

#include "quillet/cli/command.hpp"

namespace quillet::cli {

Command AddShotCommand(CLI::App& parent) {
  Command command;
  command.app = parent.add_subcommand("shot", "not built yet");
  command.run = [] {
    std::cerr << "quillet shot: not built yet\n";
    return 1;
  };
  return command;
}

}  // namespace quillet::cli
