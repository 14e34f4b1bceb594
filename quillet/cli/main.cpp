// quillet: turns today's text files into DOS programs that show them, gives the
// text back out of them, and shows them running without DOS.
#include <CLI/CLI.hpp>
#include <string>
#include <vector>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#endif

#include "quillet/cli/command.hpp"

int main(int argc, char** argv) {
#ifdef _WIN32
  // Standard output carries bytes as they are (quillet text gives LF, and with
  // --dos the stored CR LF): without this, Windows's C library would turn every
  // LF into CR LF, and CR LF into CR CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  CLI::App app{"quillet: text files as self-displaying DOS programs", "quillet"};
  app.set_version_flag("--version", "quillet " QUILLET_VERSION);
  app.require_subcommand(1);

  std::vector<quillet::cli::Command> commands{
      quillet::cli::AddMakeCommand(app), quillet::cli::AddTextCommand(app),
      quillet::cli::AddInfoCommand(app), quillet::cli::AddViewCommand(app),
      quillet::cli::AddShotCommand(app)};

  // A bad command line is one line and exit code 1, like every other refusal.
  app.failure_message([](const CLI::App*, const CLI::Error& error) {
    return "quillet: " + std::string(error.what()) + " (--help explains)\n";
  });
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int code = app.exit(error);
    return code == static_cast<int>(CLI::ExitCodes::Success) ? 0 : 1;
  }
  for (const auto& command : commands) {
    if (command.app->parsed()) return command.run();
  }
  return 1;
}
