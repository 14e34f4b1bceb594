/*
 * Runs one GeneratorRun twice and brings both results to the same RunOutcome form, so that == can
 * compare them. On the host the core leaves raw console text, which DrawConsole has to lay out as
 * rows; the emulated PC reports its rows itself. Both screens start at the top left, and both
 * sides use -1 for a run without an exit code.
 */
#include "two_runs.hpp"

#include <algorithm>
#include <stdexcept>

#include "drive_platform.hpp"
#include "files/file_reading.hpp"
#include "generator/core/generator.hpp"
#include "generator/platform/dos/command_tail.hpp"
#include "pcsim/scripted_run.hpp"

namespace quillet::quilgen_8086 {
namespace {

constexpr int Rows = 25;
constexpr int Columns = 80;

// The console text as the console puts it on a blank screen from the top left:
// CR to column 0, LF a row down and a scroll on the last row, and on to the next
// row after column 79.
std::vector<std::string> DrawConsole(const std::string& text) {
  std::vector<std::string> rows(Rows, std::string(Columns, ' '));
  int row = 0;
  int column = 0;
  const auto nextRow = [&] {
    if (row + 1 < Rows) {
      ++row;
      return;
    }
    // Dropping the top row and adding a blank one keeps 25 rows, so row stays 24 and still indexes
    // the last one.
    rows.erase(rows.begin());
    rows.emplace_back(Columns, ' ');
  };
  for (char c : text) {
    if (c == '\r') {
      column = 0;
    } else if (c == '\n') {
      nextRow();
    } else {
      rows[row][column] = c;
      // The wrap comes with the 80th character, not with the next one: 80 characters and then CR
      // LF from row 0 end on row 2, with row 1 blank.
      if (++column == Columns) {
        column = 0;
        nextRow();
      }
    }
  }
  return rows;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const RunOutcome& outcome) {
  out << "exit code " << outcome.exitCode << ", standard output \"" << outcome.standardOutput
      << "\", screen:\n";
  for (const std::string& row : outcome.screenRows) {
    const size_t end = row.find_last_not_of(' ');
    if (end != std::string::npos) out << "  |" << row.substr(0, end + 1) << "\n";
  }
  for (const pcsim::DriveFile& file : outcome.files)
    out << "  file " << file.name << ", " << file.bytes.size() << " bytes\n";
  return out;
}

RunOutcome RunOnHost(const GeneratorRun& run) {
  DrivePlatform platform(run.drive, run.breakAfterCall);
  dos::CommandTail tail;
  // Cut before the cast below: a length of 300 would otherwise become 44 in a uint8_t.
  const std::string typed = run.commandTail.substr(0, dos::MaxTailLength);
  CutCommandTail(reinterpret_cast<const uint8_t*>(typed.data()), static_cast<uint8_t>(typed.size()),
                 tail);
  RunGenerator(platform, tail.view());
  RunOutcome outcome;
  outcome.files = platform.files();
  outcome.screenRows = DrawConsole(platform.console());
  outcome.standardOutput = platform.standardOutput();
  outcome.exitCode = platform.exitCode() ? *platform.exitCode() : -1;
  return outcome;
}

EmulatedRun RunOnEmulatedPc(const GeneratorRun& run) {
  pcsim::MachineSettings settings;
  settings.commandTail = run.commandTail;
  settings.drive = run.drive;
  settings.writableAreas = pcsim::ConventionalMemoryAreas();
  settings.standardOutput = pcsim::StandardOutput::Captured;
  settings.startCursor = {0, 0};
  settings.instructionBudget = 2'000'000'000;
  settings.timeoutSeconds = 300;
  // The machine also counts the calls made before the Generator's first, so a break after call 3
  // is set after call 11.
  if (run.breakAfterCall) settings.breakAfterDosCall = *run.breakAfterCall + VectorCallsAtStart;
  EmulatedRun result;
  result.report = pcsim::Machine(settings).run(QuilgenCom());
  RunOutcome& outcome = result.outcome;
  outcome.files = result.report.driveFiles;
  for (int row = 0; row < Rows; ++row) outcome.screenRows.push_back(result.report.rowText(row));
  outcome.standardOutput = result.report.standardOutput;
  // A run stopped for another reason, such as the budget or the timeout, has no exit code to
  // compare.
  outcome.exitCode = result.report.stop == pcsim::Stop::Exited ? result.report.exitCode : -1;
  return result;
}

const std::vector<uint8_t>& QuilgenCom() {
  // If the reading throws, the static stays uninitialized and the next call tries again.
  static const std::vector<uint8_t> program = [] {
    const files::FileRead read = files::ReadProgramFile(QUILGEN_COM_8086);
    if (!read.bytes) throw std::runtime_error(read.error);
    return std::vector<uint8_t>(read.bytes->begin(), read.bytes->end());
  }();
  return program;
}

}  // namespace quillet::quilgen_8086
