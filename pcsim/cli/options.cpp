/*
 * Turns pcsim's command line into Options. The switches shared with other front ends are parsed
 * into a ProgramRunOptions, which SettingsFrom converts to machine settings, while pcsim's own
 * flags are written straight into Options. Help, and a version request without a program, return
 * early with the settings left at their defaults.
 */
#include "options.hpp"

#include <CLI/CLI.hpp>

#include "pcsim/run_options/program_run_options.hpp"

namespace quillet::pcsim::cli {
namespace {

constexpr const char* Description =
    "Runs a DOS .COM program, such as a generated file, on the emulated PC and prints\n"
    "the screen it leaves, with what the run cost.  The WORDs after the program form\n"
    "its command tail, with a blank in front, as DOS passes them: pcsim VIEW.com /s";

constexpr const char* Footer =
    "The screen is shown as UTF-8 through code page 437.  Bus bytes count the memory\n"
    "bytes the processor fetched, read and wrote, the 8088's cost on the real PC.\n\n"
    "Exit status: 0 when the program ended or waits for a key, 1 when the run stopped\n"
    "on a fault, 2 when the command line or the program file is wrong.";

}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
  Options options;
  ProgramRunOptions run;
  CLI::App app(Description, "pcsim");
  app.set_help_flag("-h,--help", "show this text");
  app.add_flag("--version", options.version, "show the version");
  AddProgramRunOptions(app, run,
                       {.keys = true,
                        .tail = true,
                        .standardOutput = true,
                        .cursor = true,
                        .budget = true,
                        .writeAnywhere = true,
                        .wordsAsTyped = true});
  app.add_flag("--every-key", options.everyKey,
               "print the screen at every key request, not only at the end");
  app.add_flag("--attributes", options.attributes,
               "print the attribute bytes of every row as well");
  // Set before parsing, because the help text is rendered in the handler below.
  app.footer(std::string(KeyNamesHelp) + "\n\n" + Footer);
  try {
    // CallForHelp derives from ParseError, so its handler has to come first or --help would end as
    // an error.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    options.helpText = app.help();
    return options;
  } catch (const CLI::ParseError& failure) {
    // --version alone needs no program.
    if (options.version) return options;
    error = failure.what();
    return std::nullopt;
  }
  // Needs the parsed words, and has to run before SettingsFrom reads run.
  TakeTailWords(app, run);
  auto settings = SettingsFrom(run, error);
  // The caller gets no Options here, just as after a parse error.
  if (!settings) return std::nullopt;
  options.programPath = run.programPath;
  options.settings = std::move(*settings);
  return options;
}

}  // namespace quillet::pcsim::cli
