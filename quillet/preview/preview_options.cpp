#include "quillet/preview/preview_options.hpp"

#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>

#include "pcsim/hex.hpp"
#include "pcsim/scripted_run.hpp"

namespace quillet::preview {

void AddProgramRunOptions(CLI::App& app, ProgramRunOptions& options) {
  app.add_option("program", options.programPath, "the generated file (NAME.COM)")->required();
  app.add_option("words", options.tailWords,
                 "its command tail as typed after its name under DOS: /s, /c or /p");
  app.add_option("--machine", options.machine, "the PC's display adapter")
      ->check(CLI::IsMember({"vga", "ega-mono", "cga", "mda"}))
      ->capture_default_str();
}

std::optional<PreparedRun> PrepareRun(const ProgramRunOptions& options, const std::string& who) {
  PreparedRun prepared;
  try {
    prepared.program = pcsim::ReadProgramFile(options.programPath);
  } catch (const std::exception& failure) {
    std::cerr << who << ": " << failure.what() << '\n';
    return std::nullopt;
  }
  prepared.settings.adapter =
      pcsim::AdapterNamed(options.machine).value_or(pcsim::Adapter::VgaColour);
  // DOS puts a blank in front of the words, as the command line has it.
  for (const std::string& word : options.tailWords) prepared.settings.commandTail += " " + word;
  return prepared;
}

std::string FaultPlace(const pcsim::RunReport& report) {
  return pcsim::HexDigits(report.faultCs, 4) + ":" + pcsim::HexDigits(report.faultIp, 4);
}

std::string FaultText(const pcsim::RunReport& report) {
  return std::string(pcsim::NameOf(report.fault)) + ": " + report.faultDetail + " at " +
         FaultPlace(report);
}

}  // namespace quillet::preview
