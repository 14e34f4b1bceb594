// quillet view and quillet shot in a build without the emulated PC: they say so.
#include <CLI/CLI.hpp>
#include <iostream>

#include "quillet/cli/command.hpp"

namespace quillet::cli {
namespace {

Command Unavailable(CLI::App& parent, const std::string& name) {
  Command command;
  command.app = parent.add_subcommand(name, "not in this build (it has no emulated PC)");
  command.app->allow_extras();
  command.run = [name] {
    std::cerr << "quillet " << name
              << ": this quillet was built without the emulated PC (QUILLET_BUILD_PCSIM)\n";
    return 1;
  };
  return command;
}

}  // namespace

Command AddViewCommand(CLI::App& parent) {
  return Unavailable(parent, "view");
}
Command AddShotCommand(CLI::App& parent) {
  return Unavailable(parent, "shot");
}

}  // namespace quillet::cli
