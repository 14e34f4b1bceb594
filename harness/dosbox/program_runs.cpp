/*
 * Turns program steps into batch files for one DOSBox run and reads their results from the files
 * they leave. WithSteps writes a batch file for each step and has RUN.BAT call them in order;
 * StepResults later looks up the exit code, output and screen of each. The two share nothing but
 * the numbered names from StepName, so StepResults must be given the same number of steps.
 * RunPrograms joins them with RunDosbox in between.
 */
#include "harness/dosbox/program_runs.hpp"

#include <algorithm>
#include <stdexcept>

#include "harness/support/hex_byte.hpp"

namespace quillet::dosbox {
namespace {

const std::string ScreenHelper = "SCREEN.COM";
constexpr int HighestExitCode = 255;

// StepName pads to three digits; for a fourth, 3 - number.size() would wrap around to a huge
// count.
constexpr size_t MostSteps = 999;

// S001 to S999.
std::string StepName(size_t index) {
  // Index 0 gives "S001", index 41 gives "S042".
  const std::string number = std::to_string(index + 1);
  return "S" + std::string(3 - number.size(), '0') + number;
}

std::string RunnerPath(const std::string& name) {
  return RunnerFolder + "\\" + name;
}

void RefuseRedirection(const std::string& text) {
  if (text.find_first_of("<>|") != std::string::npos) {
    throw std::invalid_argument("a redirection character in a step: " + text);
  }
}

// "%" starts a variable in a batch file; "%%" stands for one.
std::string Escaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    escaped += c;
    if (c == '%') escaped += '%';
  }
  return escaped;
}

std::string StepBatch(const ProgramStep& step, const std::string& name) {
  // Checked before the function appends its own "<" and ">". The step's `before` lines are neither
  // checked nor escaped, so they may use redirections and batch variables.
  RefuseRedirection(step.command + step.tail + step.standardInput);
  if (step.directory.size() < 3 || step.directory[1] != ':' || step.directory[2] != '\\') {
    throw std::invalid_argument("a step's directory is a drive and a full path: " + step.directory);
  }
  // CD does not change the current drive, so the drive gets a line of its own: "C:\WORK" becomes
  // "C:" and "CD \WORK".
  const std::string drive = step.directory.substr(0, 2);
  std::vector<std::string> lines{"@ECHO OFF", drive, "CD " + step.directory.substr(2)};
  lines.insert(lines.end(), step.before.begin(), step.before.end());
  const std::string screen = RunnerPath(ScreenHelper);
  // The mode comes before the attribute, because setting a video mode clears the screen and would
  // undo the blanks.
  if (step.videoMode) lines.push_back(screen + " /M " + test_support::HexByte(*step.videoMode));
  if (step.clearAttribute)
    lines.push_back(screen + " /C " + test_support::HexByte(*step.clearAttribute));

  // Only the command and tail are escaped; the redirections are appended afterwards. The output
  // path names C:, so the file reaches the runner's folder from whatever drive the step uses.
  std::string run = Escaped(step.command + step.tail);
  if (!step.standardInput.empty()) run += " <" + step.standardInput;
  if (step.redirectStandardOutput) run += " >" + RunnerPath(name + ".OUT");
  lines.push_back(run);

  // IF ERRORLEVEL n holds for an exit code of n or more: from the top down, the
  // first that holds names the code.
  const std::string exitFile = RunnerPath(name + ".EXT");
  // For exit code 2 the tests for 255 down to 3 fail and the one for 2 jumps to E2. For 0 none
  // holds, and control falls through to the line that writes 0.
  for (int code = HighestExitCode; code >= 1; --code) {
    lines.push_back("IF ERRORLEVEL " + std::to_string(code) + " GOTO E" + std::to_string(code));
  }
  lines.push_back("ECHO 0>" + exitFile);
  lines.push_back("GOTO DUMP");
  // Each block ends with a jump, or it would run on into the next label and overwrite the code.
  for (int code = 1; code <= HighestExitCode; ++code) {
    lines.push_back(":E" + std::to_string(code));
    lines.push_back("ECHO " + std::to_string(code) + ">" + exitFile);
    lines.push_back("GOTO DUMP");
  }
  lines.push_back(":DUMP");
  if (step.dumpScreen) lines.push_back(screen + " /D " + RunnerPath(name + ".SCR"));
  // DOS keeps a current directory for each drive, so this returns the step's drive to its root
  // before going back to C:.
  lines.push_back("CD " + drive + "\\");
  lines.push_back("C:");

  std::string batch;
  for (const std::string& line : lines) batch += line + "\r\n";
  return batch;
}

std::optional<int> ExitCode(const std::map<std::string, std::string>& files,
                            const std::string& name) {
  const auto file = files.find(name);
  if (file == files.end()) return std::nullopt;
  try {
    // stoi stops at the line end ECHO adds. An empty or non-numeric file throws and, like a
    // missing one, counts as no exit code.
    return std::stoi(file->second);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

DosboxRequest WithSteps(DosboxRequest request, const std::vector<ProgramStep>& steps) {
  if (steps.size() > MostSteps) throw std::invalid_argument("more than 999 steps in one run");
  if (std::find(request.helpers.begin(), request.helpers.end(), ScreenHelper) ==
      request.helpers.end()) {
    request.helpers.push_back(ScreenHelper);
  }
  for (size_t i = 0; i < steps.size(); ++i) {
    const std::string name = StepName(i);
    request.runnerFiles[name + ".BAT"] = StepBatch(steps[i], name);
    // CALL brings control back to RUN.BAT for the next step.
    request.batchLines.push_back("CALL " + RunnerPath(name + ".BAT"));
  }
  return request;
}

ProgramRuns StepResults(DosboxResult run, size_t steps) {
  ProgramRuns runs;
  // Moved before the reference below is taken, so that it refers to the files in their final
  // place.
  runs.run = std::move(run);
  const std::map<std::string, std::string>& files = runs.run.runnerFiles;
  for (size_t i = 0; i < steps; ++i) {
    const std::string name = StepName(i);
    StepResult step;
    step.exitCode = ExitCode(files, name + ".EXT");
    if (const auto out = files.find(name + ".OUT"); out != files.end()) {
      step.standardOutput = out->second;
    }
    // The screen stays empty when no dump was asked for or the step never got that far.
    if (const auto screen = files.find(name + ".SCR"); screen != files.end()) {
      step.screen = ScreenDump::parse(screen->second);
    }
    runs.steps.push_back(std::move(step));
  }
  return runs;
}

ProgramRuns RunPrograms(DosboxRequest request, const std::vector<ProgramStep>& steps) {
  return StepResults(RunDosbox(WithSteps(std::move(request), steps)), steps.size());
}

ProgramRun RunProgram(DosboxRequest request, const ProgramStep& step) {
  ProgramRuns runs = RunPrograms(std::move(request), {step});
  // front() is valid because StepResults adds an entry for each step, even one that left no files.
  return ProgramRun{std::move(runs.run), std::move(runs.steps.front())};
}

}  // namespace quillet::dosbox
