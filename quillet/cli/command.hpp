// The seam between quillet's main and its subcommands: each subcommand adds its
// options to the parent application and hands back what runs it.
#pragma once
#include <functional>

namespace CLI {
class App;
}

namespace quillet::cli {

struct Command {
  CLI::App* app = nullptr;   // the subcommand's own parser, owned by the parent
  std::function<int()> run;  // runs after a successful parse; returns the exit code
};

Command AddMakeCommand(CLI::App& parent);
Command AddTextCommand(CLI::App& parent);
Command AddInfoCommand(CLI::App& parent);
Command AddViewCommand(CLI::App& parent);
Command AddShotCommand(CLI::App& parent);

}  // namespace quillet::cli
