#include "tests/dosbox_viewer/case_runs.hpp"

#include <gtest/gtest.h>
#include <stdio.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>

#include "harness/dosbox/program_runs.hpp"
#include "harness/launch/launcher.hpp"
#include "harness/support/viewer_run.hpp"
#include "pcsim/scripted_run.hpp"

namespace quillet::dosbox_viewer_test {
namespace {

using Moment = pcsim::Snapshot::Moment;

constexpr uint8_t Blank = ' ';
constexpr uint8_t StartAttribute = 0x07;
constexpr int BorderBits = 0x1F;

std::string Numbered(const char* prefix, size_t index, const char* extension) {
  char name[16];
  snprintf(name, sizeof name, "%s%03zu.%s", prefix, index + 1, extension);
  return name;
}

// Bytes as C-like text: printable ASCII as it is, the rest as \xNN.
std::string Escaped(const std::string& bytes) {
  std::string text;
  for (char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '\\') {
      text += c;
    } else {
      char code[8];
      snprintf(code, sizeof code, "\\x%02X", byte);
      text += code;
    }
  }
  return text;
}

std::string Printable(const std::string& characters) {
  std::string text = characters;
  for (char& c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x20 || byte >= 0x7F) c = '.';
  }
  return text;
}

pcsim::Page BlankPage() {
  pcsim::Page page;
  for (size_t at = 0; at < page.bytes.size(); at += 2) {
    page.bytes[at] = Blank;
    page.bytes[at + 1] = StartAttribute;
  }
  return page;
}

// The generated files of the cases, one for each distinct text and words:
// "T10.COM", "T11.COM" ...
class Programs {
 public:
  const std::string& nameFor(const ViewerCase& c) {
    std::string key = c.text + (c.extended ? "\1extended" : "") + '\0';
    for (const std::string& word : c.words) key += word + '\0';
    auto found = names_.find(key);
    if (found == names_.end()) {
      const std::string name = "T" + std::to_string(10 + names_.size()) + ".COM";
      found = names_.emplace(key, name).first;
      bytes_[name] = c.extended ? viewer_test::GenerateExtended(c.text)
                                : viewer_test::Generate(c.text, c.words);
    }
    return found->second;
  }
  const std::vector<uint8_t>& bytesOf(const std::string& name) const { return bytes_.at(name); }
  const std::map<std::string, std::vector<uint8_t>>& all() const { return bytes_; }

 private:
  std::map<std::string, std::string> names_;
  std::map<std::string, std::vector<uint8_t>> bytes_;
};

pcsim::StandardOutput EmulatedOutput(Output output) {
  switch (output) {
    case Output::File:
      return pcsim::StandardOutput::Captured;
    case Output::Closed:
      return pcsim::StandardOutput::Closed;
    case Output::Screen:
      break;
  }
  return pcsim::StandardOutput::Console;
}

Outcome RunEmulated(const ViewerCase& c, pcsim::Adapter adapter,
                    const std::vector<uint8_t>& program) {
  pcsim::MachineSettings settings;
  settings.adapter = adapter;
  settings.commandTail = c.tail;
  settings.keys = c.keys;
  settings.standardOutput = EmulatedOutput(c.output);
  settings.startCursor = {static_cast<uint8_t>(c.cursorRow), 0};
  const pcsim::RunReport result = pcsim::Machine(settings).run(program);

  Outcome outcome;
  if (result.stop == pcsim::Stop::Exited) {
    outcome.exitCode = result.exitCode;
  } else {
    ADD_FAILURE() << "the emulated PC did not see the Viewer end: " << result.stop << ", "
                  << result.fault << " at " << std::hex << result.faultCs << ":" << result.faultIp
                  << ": " << result.faultDetail;
  }
  outcome.standardOutput = result.standardOutput;
  if (c.start == Start::Launcher) {
    for (const pcsim::Snapshot& snapshot : result.snapshots) {
      outcome.screens.push_back(
          Screen{snapshot.moment, snapshot.page, snapshot.cursor, snapshot.cursorShape});
    }
  } else {
    outcome.screens.push_back(Screen{Moment::Exit, result.page(), result.cursor, std::nullopt});
  }
  outcome.border = result.border;
  return outcome;
}

pcsim::Page PageOf(const dosbox::ScreenDump& dump) {
  pcsim::Page page;
  for (int row = 0; row < pcsim::ScreenRows; ++row) {
    for (int column = 0; column < pcsim::ScreenColumns; ++column) {
      const size_t at = static_cast<size_t>(row * pcsim::ScreenColumns + column) * 2;
      page.bytes[at] = static_cast<uint8_t>(dump.character(row, column));
      page.bytes[at + 1] = dump.attribute(row, column);
    }
  }
  return page;
}

struct DosboxCase {
  Outcome outcome;
  std::optional<int> startBorder;
};

// What the launcher's snapshots and the step say; the start is checked against
// what the emulated PC is given.
DosboxCase ReadDosbox(const ViewerCase& c, const dosbox::StepResult& step,
                      const std::map<std::string, std::string>& runnerFiles,
                      const std::string& snapshotName) {
  DosboxCase result;
  Outcome& outcome = result.outcome;
  outcome.exitCode = step.exitCode;
  outcome.standardOutput = step.standardOutput;
  if (c.start == Start::Prompt) {
    if (step.screen) {
      outcome.screens.push_back(Screen{Moment::Exit,
                                       PageOf(*step.screen),
                                       {static_cast<uint8_t>(step.screen->cursorRow()),
                                        static_cast<uint8_t>(step.screen->cursorColumn())},
                                       std::nullopt});
    } else {
      ADD_FAILURE() << "no screen dump from DOSBox";
    }
    return result;
  }

  const auto file = runnerFiles.find(snapshotName);
  if (file == runnerFiles.end()) {
    ADD_FAILURE() << "LAUNCH.COM wrote no snapshot file " << snapshotName;
    return result;
  }
  const std::optional<dosbox::SnapshotFile> snapshots = dosbox::ParseSnapshotFile(file->second);
  if (!snapshots) {
    ADD_FAILURE() << "not a snapshot file: " << snapshotName;
    return result;
  }
  EXPECT_EQ(snapshots->taken, snapshots->kept.size()) << "more snapshots than LAUNCH.COM keeps";
  for (const dosbox::LaunchSnapshot& snapshot : snapshots->kept) {
    const pcsim::CursorPosition cursor{static_cast<uint8_t>(snapshot.cursorRow),
                                       static_cast<uint8_t>(snapshot.cursorColumn)};
    pcsim::Page page;
    std::copy(snapshot.cells.begin(), snapshot.cells.end(), page.bytes.begin());
    switch (snapshot.moment) {
      case dosbox::LaunchSnapshot::Moment::Start:
        EXPECT_TRUE(page.bytes == BlankPage().bytes)
            << "DOSBox's screen was not blank in 07h at the start\n"
            << Differences(page, BlankPage());
        EXPECT_EQ(cursor, (pcsim::CursorPosition{static_cast<uint8_t>(c.cursorRow), 0}))
            << "DOSBox's cursor at the start";
        result.startBorder = snapshot.colourSelect & BorderBits;
        continue;
      case dosbox::LaunchSnapshot::Moment::KeyRequest:
      case dosbox::LaunchSnapshot::Moment::Exit: {
        const Moment moment = snapshot.moment == dosbox::LaunchSnapshot::Moment::Exit
                                  ? Moment::Exit
                                  : Moment::KeyRequest;
        const pcsim::CursorShape shape{static_cast<uint8_t>(snapshot.cursorStartLine),
                                       static_cast<uint8_t>(snapshot.cursorEndLine)};
        outcome.screens.push_back(Screen{moment, page, cursor, shape});
        outcome.border = snapshot.colourSelect & BorderBits;
      }
    }
  }
  return result;
}

const char* MomentName(Moment moment) {
  return moment == Moment::Exit ? "the end" : "a key request";
}

std::string FirstDifference(const std::string& dosbox, const std::string& emulated) {
  const auto [at, ignored] =
      std::mismatch(dosbox.begin(), dosbox.end(), emulated.begin(), emulated.end());
  const size_t offset = static_cast<size_t>(at - dosbox.begin());
  const size_t from = offset < 16 ? 0 : offset - 16;
  std::ostringstream message;
  message << "standard output differs from byte " << offset << " on (of " << dosbox.size()
          << " and " << emulated.size() << " bytes)\n  DOSBox:   \""
          << Escaped(dosbox.substr(from, 48)) << "\"\n  emulated: \""
          << Escaped(emulated.substr(from, 48)) << "\"";
  return message.str();
}

void ExpectAgreement(const Outcome& dosbox, const Outcome& emulated, bool compareCells) {
  EXPECT_EQ(dosbox.exitCode, emulated.exitCode) << "exit code: DOSBox, then the emulated PC";
  EXPECT_TRUE(dosbox.standardOutput == emulated.standardOutput)
      << FirstDifference(dosbox.standardOutput, emulated.standardOutput);
  EXPECT_EQ(dosbox.screens.size(), emulated.screens.size())
      << "screens (key requests and the end): DOSBox, then the emulated PC";
  const size_t screens = std::min(dosbox.screens.size(), emulated.screens.size());
  for (size_t i = 0; i < screens; ++i) {
    const Screen& d = dosbox.screens[i];
    const Screen& e = emulated.screens[i];
    SCOPED_TRACE("screen " + std::to_string(i) + ", at " + MomentName(e.moment));
    EXPECT_EQ(d.moment, e.moment);
    if (compareCells) {
      EXPECT_TRUE(d.page.bytes == e.page.bytes) << Differences(d.page, e.page);
    }
    EXPECT_EQ(d.cursor, e.cursor) << "cursor (row, column): DOSBox " << int{d.cursor.row} << ","
                                  << int{d.cursor.column} << ", emulated " << int{e.cursor.row}
                                  << "," << int{e.cursor.column};
    if (d.shape && e.shape) {
      EXPECT_EQ(*d.shape, *e.shape)
          << "cursor shape (start, end line): DOSBox " << int{d.shape->startLine} << ","
          << int{d.shape->endLine} << ", emulated " << int{e.shape->startLine} << ","
          << int{e.shape->endLine};
    }
  }
  if (dosbox.border && emulated.border) {
    EXPECT_EQ(*dosbox.border, *emulated.border) << "border colour: DOSBox, then the emulated PC";
  }
}

}  // namespace

pcsim::Adapter AdapterFor(dosbox::VideoCard videoCard) {
  switch (videoCard) {
    case dosbox::VideoCard::Cga:
      return pcsim::Adapter::Cga;
    case dosbox::VideoCard::Hercules:
    case dosbox::VideoCard::Mda:
      return pcsim::Adapter::Mda;
    case dosbox::VideoCard::Ega:
      return pcsim::Adapter::Ega;
    case dosbox::VideoCard::Vga:
    case dosbox::VideoCard::PlainVga:
      break;
  }
  return pcsim::Adapter::VgaColour;
}

std::vector<std::vector<int>> PagesAtKeyRequests(const Outcome& outcome) {
  std::vector<std::vector<int>> pages;
  for (const Screen& screen : outcome.screens) {
    if (screen.moment == Moment::KeyRequest) pages.push_back(viewer_test::LinesOnRows(screen.page));
  }
  return pages;
}

std::string KeyBytes(const std::vector<pcsim::Key>& keys) {
  std::string bytes;
  for (const pcsim::Key& key : keys) {
    if (key.extended) bytes += '\0';
    bytes += static_cast<char>(key.code);
  }
  return bytes;
}

std::vector<CellDifference> CellDifferences(const pcsim::Page& dosbox,
                                            const pcsim::Page& emulated) {
  std::vector<CellDifference> differences;
  for (int row = 0; row < pcsim::ScreenRows; ++row) {
    for (int column = 0; column < pcsim::ScreenColumns; ++column) {
      const pcsim::Cell d = dosbox.cell(row, column);
      const pcsim::Cell e = emulated.cell(row, column);
      if (d != e) differences.push_back({row, column, d, e});
    }
  }
  return differences;
}

std::string Differences(const pcsim::Page& dosbox, const pcsim::Page& emulated) {
  constexpr int MostRowsShown = 6;
  constexpr int MostCellsShown = 6;
  const std::vector<CellDifference> differences = CellDifferences(dosbox, emulated);
  std::ostringstream text;
  int rowsShown = 0;
  for (auto at = differences.begin(); at != differences.end();) {
    const int row = at->row;
    if (++rowsShown > MostRowsShown) {
      text << "and further rows\n";
      break;
    }
    text << "row " << row << ":\n  DOSBox   |" << Printable(dosbox.rowText(row)) << "|\n"
         << "  emulated |" << Printable(emulated.rowText(row)) << "|\n ";
    int cellsShown = 0;
    for (; at != differences.end() && at->row == row; ++at) {
      if (++cellsShown > MostCellsShown) continue;
      char cell[64];
      snprintf(cell, sizeof cell, " column %d %02X/%02X against %02X/%02X;", at->column,
               at->dosbox.character, at->dosbox.attribute, at->emulated.character,
               at->emulated.attribute);
      text << cell;
    }
    text << (cellsShown > MostCellsShown ? " ...\n" : "\n");
  }
  return text.str();
}

CaseBatch::CaseBatch(dosbox::VideoCard videoCard, std::vector<ViewerCase> cases)
    : videoCard_(videoCard), cases_(std::move(cases)) {
  Programs programs;
  request_.videoCard = videoCard;
  request_.timeLimit = std::chrono::seconds(60);
  request_.runnerFiles[dosbox::LauncherName] = dosbox::LauncherProgram();
  std::vector<dosbox::ProgramStep> steps;
  for (size_t i = 0; i < cases_.size(); ++i) {
    const ViewerCase& c = cases_[i];
    if (c.keys.empty() || c.keys.back() != pcsim::keys::Esc) {
      throw std::invalid_argument(c.name + ": the keys do not end with Esc");
    }
    const std::string program = programs.nameFor(c);
    programNames_.push_back(program);
    const std::string keyFile = Numbered("K", i, "BIN");
    request_.runnerFiles[keyFile] = KeyBytes(c.keys);
    dosbox::ProgramStep step;
    if (c.start == Start::Launcher) {
      dosbox::Launch launch;
      launch.program = "C:\\" + program;
      launch.tail = c.tail;
      launch.snapshotFile = Numbered("V", i, "SNP");
      launch.closeStandardOutput = c.output == Output::Closed;
      if (c.cursorRow != 0) launch.cursorRow = c.cursorRow;
      step = dosbox::LaunchStep(launch);
    } else {
      if (c.output == Output::Closed || c.cursorRow != 0) {
        throw std::invalid_argument(c.name +
                                    ": at the prompt, standard output is open and the "
                                    "cursor starts at the top");
      }
      step.command = "C:\\" + program;
      step.tail = c.tail;
    }
    step.standardInput = dosbox::RunnerFolder + "\\" + keyFile;
    step.redirectStandardOutput = c.output != Output::Screen;
    steps.push_back(step);
  }
  programBytes_ = programs.all();
  for (const auto& [name, bytes] : programBytes_) {
    request_.files[name].bytes = std::string(bytes.begin(), bytes.end());
  }
  request_ = dosbox::WithSteps(std::move(request_), steps);
}

std::vector<CaseRuns> CaseBatch::compare(const dosbox::DosboxResult& run,
                                         bool logNamesRedirections) const {
  const dosbox::ProgramRuns runs = dosbox::StepResults(run, cases_.size());
  EXPECT_TRUE(runs.run.finishedInTime) << "the DOS run ran out of time\n" << runs.run.log;

  std::vector<CaseRuns> results;
  for (size_t i = 0; i < cases_.size(); ++i) {
    const ViewerCase& c = cases_[i];
    SCOPED_TRACE("case " + c.name);
    // A key file DOSBox did not find is passed over without a word but this line.
    const std::string redirection =
        "Redirect input from " + dosbox::RunnerFolder + "\\" + Numbered("K", i, "BIN");
    if (logNamesRedirections) {
      EXPECT_NE(runs.run.log.find(redirection), std::string::npos)
          << "DOSBox did not redirect the keys: " << redirection;
    }

    DosboxCase dosbox =
        ReadDosbox(c, runs.steps.at(i), runs.run.runnerFiles, Numbered("V", i, "SNP"));
    Outcome emulated = RunEmulated(c, AdapterFor(videoCard_), programBytes_.at(programNames_[i]));
    // A border the Viewer did not set is the one the screen had at the start,
    // which only DOSBox knows.
    if (!emulated.border) emulated.border = dosbox.startBorder;
    ExpectAgreement(dosbox.outcome, emulated, c.dosboxDeparture.empty());
    results.push_back(CaseRuns{std::move(dosbox.outcome), std::move(emulated)});
  }
  return results;
}

std::vector<CaseRuns> RunOnBoth(dosbox::VideoCard videoCard, const std::vector<ViewerCase>& cases) {
  const CaseBatch batch(videoCard, cases);
  return batch.compare(dosbox::RunDosbox(batch.request()), true);
}

}  // namespace quillet::dosbox_viewer_test
