#include <CLI/CLI.hpp>
#include <iostream>

#include "quillet/cli/command.hpp"

namespace quillet::cli {

Command AddTextCommand(CLI::App& parent) {
  Command command;
  command.app = parent.add_subcommand("text", "not built yet");
  command.run = [] {
    std::cerr << "quillet text: not built yet\n";
    return 1;
  };
  return command;
}

}  // namespace quillet::cli
