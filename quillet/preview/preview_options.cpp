/*
 * Prepares a program run from its options and words a fault for the user. PrepareRun takes the
 * settings first and the program's bytes second, and stops at the first failure with one line on
 * standard error. FaultText builds on FaultPlace, so both tell the address alike.
 */
#include "quillet/preview/preview_options.hpp"

#include <exception>
#include <iostream>

#include "files/file_reading.hpp"
#include "pcsim/hex.hpp"
#include "pcsim/scripted_run.hpp"

namespace quillet::preview {

std::optional<PreparedRun> PrepareRun(const pcsim::ProgramRunOptions& options,
                                      const std::string& who) {
  std::string error;
  auto settings = pcsim::SettingsFrom(options, error);
  if (!settings) {
    std::cerr << who << ": " << error << '\n';
    return std::nullopt;
  }
  PreparedRun prepared;
  prepared.settings = std::move(*settings);
  // Read only once the options hold, so a bad option is reported before a missing file.
  files::FileRead read = files::ReadProgramFile(options.programPath);
  if (!read.bytes) {
    std::cerr << who << ": " << read.error << '\n';
    return std::nullopt;
  }
  prepared.program.assign(read.bytes->begin(), read.bytes->end());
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
