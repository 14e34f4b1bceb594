// Runs recorded 8086 cases through the emulated PC's processor, one instruction
// each, and compares the registers and memory it ends with, the flags the 8086
// leaves undefined aside.  Exit status 1 if any case ends in a state the 8086
// never reached; a case the processor refuses with a fault is counted apart.
//
//   cpu_suite [--table FILE] [--outcomes FILE] [--show N] [FOLDER]
//
// FOLDER: the cases (*.json.gz and metadata.json); by default the folder named
// by QUILLET_8086_TESTS (a relative one taken from the checkout's root, where
// `QUILLET_8086_TESTS=../shared/cpu-8086/v1 ctest ...` is typed), else the
// tree's own cases.  --table writes the figures
// per opcode group as a markdown table; --outcomes one line per case (file,
// index, outcome); --show how many differences of each file to print (5).
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "case_outcome.hpp"
#include "pcsim/hex.hpp"
#include "recorded_case.hpp"
#include "suite_tally.hpp"

namespace {

using namespace quillet::cpu_suite;

struct Options {
  std::filesystem::path folder;
  std::string tableFile;
  std::string outcomesFile;
  int show = 5;
};

Options ReadOptions(int argc, char** argv) {
  Options options;
  if (const char* given = std::getenv("QUILLET_8086_TESTS"); given && *given)
    options.folder = std::filesystem::path(CPU_SUITE_SOURCE_ROOT) / given;
  else
    options.folder = CPU_SUITE_TREE_CASES;
  for (int at = 1; at < argc; ++at) {
    const std::string arg = argv[at];
    const bool hasValue = at + 1 < argc;
    if (arg == "--table" && hasValue)
      options.tableFile = argv[++at];
    else if (arg == "--outcomes" && hasValue)
      options.outcomesFile = argv[++at];
    else if (arg == "--show" && hasValue)
      options.show = std::stoi(argv[++at]);
    else if (!arg.starts_with("--"))
      options.folder = arg;
    else
      throw std::invalid_argument("unknown option " + arg);
  }
  return options;
}

std::string OutcomeWord(const CaseOutcome& outcome) {
  switch (outcome.kind) {
    case CaseOutcome::Kind::Passed:
      return "passed";
    case CaseOutcome::Kind::Refused:
      return "refused";
    case CaseOutcome::Kind::Differs:
      return "differs";
  }
  return {};
}

int Run(const Options& options) {
  const FlagMasks masks(options.folder / "metadata.json");
  quillet::pcsim::InstructionStepper stepper;
  SuiteTally tally;
  std::ofstream outcomes;
  if (!options.outcomesFile.empty()) outcomes.open(options.outcomesFile);

  for (const CaseFile& file : CaseFilesIn(options.folder)) {
    const std::vector<RecordedCase> cases = ReadCases(file);
    const uint16_t mask = masks.of(file);
    int shown = 0;
    for (size_t index = 0; index < cases.size(); ++index) {
      const RecordedCase& recorded = cases[index];
      const CaseOutcome outcome = RunCase(stepper, recorded, mask);
      tally.add(file.opcode, outcome);
      const std::string fileName = file.path.filename().string();
      if (outcomes.is_open())
        outcomes << fileName << ' ' << index << ' ' << OutcomeWord(outcome) << ' '
                 << (outcome.kind == CaseOutcome::Kind::Refused
                         ? std::string(quillet::pcsim::NameOf(outcome.fault))
                         : std::string())
                 << '\n';
      if (outcome.kind == CaseOutcome::Kind::Differs && shown++ < options.show)
        std::cout << fileName << " #" << index << " " << recorded.name << " ("
                  << quillet::pcsim::HexDigits(recorded.before.cs, 4) << ":"
                  << quillet::pcsim::HexDigits(recorded.before.ip, 4) << "): " << outcome.detail
                  << '\n';
    }
  }

  const std::string table = tally.markdownTable();
  std::cout << '\n' << table << '\n';
  if (!options.tableFile.empty()) std::ofstream(options.tableFile) << table;
  std::cout << tally.summaryLine() << std::endl;
  return tally.total().differ == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(ReadOptions(argc, argv));
  } catch (const std::exception& error) {
    std::cerr << "cpu_suite: " << error.what() << '\n';
    return 2;
  }
}
