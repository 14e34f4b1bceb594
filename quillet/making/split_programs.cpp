/*
 * Cuts a text's lines into runs and turns each run into a program of its own. The runs are worked
 * out first from all the lines; the same lines then pass in order through PartStream, which makes
 * a part when its run is complete and hands it to take. finish must follow the last add, and the
 * first error stops the making of further parts.
 */
#include "quillet/making/split_programs.hpp"

#include "quillet/making/parts.hpp"
#include "quillet/making/program_generation.hpp"
#include "quillet/making/program_names.hpp"
#include "quillet/text_preparation/text_preparation.hpp"

namespace quillet::making {
namespace {

// Lines as strings or packed: anything SplitIntoParts takes.
template <typename Lines>
std::string ForEachPart(const Lines& lines, const std::string& fileName, uint8_t colourByte,
                        uint32_t limit, const TakePart& take) {
  PartStream parts(SplitIntoParts(lines, limit), fileName, colourByte, take);
  for (size_t i = 0; i < lines.size(); ++i) parts.add(lines[i]);
  return parts.finish();
}

}  // namespace

// take is kept by reference, so the caller's function must outlive the stream.
PartStream::PartStream(std::vector<PartRange> runs, const std::string& fileName, uint8_t colourByte,
                       const TakePart& take)
    : runs_(std::move(runs)),
      fileName_(fileName),
      // The core names its output after its input and refuses a name DOS cannot
      // use: it is given the program's own name part, checked by the caller, as
      // the text's name.
      inputName_(fileName.substr(0, fileName.find('.')) + ".TXT"),
      colourByte_(colourByte),
      take_(take) {}

void PartStream::add(std::string_view line) {
  ++lines_;
  if (!error_.empty() || part_ >= runs_.size()) return;
  partLines_.emplace_back(line);
  // end is exclusive, so it equals the lines taken once the run is full: a run from 0 to 30 is
  // made at the 30th line.
  if (lines_ == runs_[part_].end) makePart();
}

// An empty text that fits the limit has the single run 0 to 0, which add never reaches; it is made
// here.
std::string PartStream::finish() {
  while (error_.empty() && part_ < runs_.size()) makePart();
  return error_;
}

void PartStream::makePart() {
  const size_t count = runs_.size();
  const auto nameOf = [&](size_t i) {
    return count == 1 ? fileName_ : PartName(fileName_, i + 1, count);
  };
  ProgramPart part;
  part.name = nameOf(part_);
  part.lines = std::move(partLines_);
  // A moved-from vector has no promised contents, so it is emptied for the next part.
  partLines_.clear();
  if (part_ + 1 < count) {
    std::string next = nameOf(part_ + 1);
    // The line shows the next name in capitals while the part keeps its own case: NOTES2.COM in
    // the text, notes2.com as the name.
    for (char& c : next) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    part.lines.push_back(ContinuationLine(next));
  }
  GeneratedProgram program =
      GenerateProgram(inputName_, text_preparation::DosText(part.lines), colourByte_);
  if (!program.ok) {
    error_ = "the Generator stopped with exit code " + std::to_string(program.exitCode) + ": " +
             program.console;
    return;
  }
  part.bytes = std::move(program.bytes);
  error_ = take_(std::move(part), part_, count);
  ++part_;
}

std::string ForEachSplitProgram(const std::vector<std::string>& lines, const std::string& fileName,
                                uint8_t colourByte, uint32_t limit, const TakePart& take) {
  return ForEachPart(lines, fileName, colourByte, limit, take);
}

SplitPrograms MakeSplitPrograms(const std::vector<std::string>& lines, const std::string& fileName,
                                uint8_t colourByte, uint32_t limit) {
  SplitPrograms made;
  made.error = ForEachSplitProgram(lines, fileName, colourByte, limit,
                                   [&made](ProgramPart&& part, size_t, size_t) {
                                     made.parts.push_back(std::move(part));
                                     return std::string();
                                   });
  // All or nothing: parts made before the failure are dropped.
  if (!made.error.empty()) made.parts.clear();
  return made;
}

}  // namespace quillet::making
