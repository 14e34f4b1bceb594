// quillet: turns today's text files into DOS programs that show them, gives the
// text back out of them, and shows them running without DOS.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#endif

#include "quillet/cli/command.hpp"
#include "quillet/cli/command_line_errors.hpp"

int main(int argc, char** argv) {
#ifdef _WIN32
  // Standard input and output carry bytes as they are (quillet text gives LF,
  // and with --dos the stored CR LF): without this, Windows's C library would
  // turn every LF into CR LF, and CR LF into CR CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  using namespace quillet::cli;
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  // Every refusal is one line and exit code 1; out of memory, too, is one.
  try {
    CLI::App app{"quillet: text files as self-displaying DOS programs", "quillet"};
    app.set_version_flag("--version", "quillet " QUILLET_VERSION);
    app.require_subcommand(1);

    std::vector<Command> commands{AddMakeCommand(app), AddTextCommand(app), AddInfoCommand(app),
                                  AddViewCommand(app), AddShotCommand(app)};
    if (const std::string unknown = UnknownSubcommand(app, words); !unknown.empty()) {
      std::cerr << "quillet: " << unknown << "\n";
      return 1;
    }
    app.failure_message([&words](const CLI::App* failed, const CLI::Error& error) {
      return DescribeCommandLineError(*failed, words, error) + "\n";
    });
    try {
      app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
      const int code = app.exit(error);
      return code == static_cast<int>(CLI::ExitCodes::Success) ? 0 : 1;
    }
    for (const auto& command : commands) {
      if (!command.app->parsed()) continue;
      try {
        return command.run();
      } catch (const std::bad_alloc&) {
        std::cerr << "quillet " << command.app->get_name() << ": out of memory\n";
      } catch (const std::exception& failure) {
        std::cerr << "quillet " << command.app->get_name() << ": " << failure.what() << "\n";
      }
      return 1;
    }
    return 1;
  } catch (const std::bad_alloc&) {
    std::cerr << "quillet: out of memory\n";
  } catch (const std::exception& failure) {
    std::cerr << "quillet: " << failure.what() << "\n";
  }
  return 1;
}
