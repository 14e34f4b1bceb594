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
  const std::vector<PartRange> runs = SplitIntoParts(lines, limit);
  const auto nameOf = [&](size_t i) {
    return runs.size() == 1 ? fileName : PartName(fileName, i + 1, runs.size());
  };
  // The core names its output after its input and refuses a name DOS cannot use:
  // it is given the program's own name part, checked by the caller, as the text's name.
  const std::string inputName = fileName.substr(0, fileName.find('.')) + ".TXT";
  for (size_t i = 0; i < runs.size(); ++i) {
    ProgramPart part;
    part.name = nameOf(i);
    for (size_t k = runs[i].begin; k < runs[i].end; ++k) part.lines.emplace_back(lines[k]);
    if (i + 1 < runs.size()) {
      std::string next = nameOf(i + 1);
      for (char& c : next) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
      part.lines.push_back(ContinuationLine(next));
    }
    GeneratedProgram program =
        GenerateProgram(inputName, text_preparation::DosText(part.lines), colourByte);
    if (!program.ok) {
      return "the Generator stopped with exit code " + std::to_string(program.exitCode) + ": " +
             program.console;
    }
    part.bytes = std::move(program.bytes);
    if (std::string error = take(std::move(part), i, runs.size()); !error.empty()) return error;
  }
  return "";
}

}  // namespace

std::string ForEachSplitProgram(const std::vector<std::string>& lines, const std::string& fileName,
                                uint8_t colourByte, uint32_t limit, const TakePart& take) {
  return ForEachPart(lines, fileName, colourByte, limit, take);
}

std::string ForEachSplitProgram(const text_preparation::LineStore& lines,
                                const std::string& fileName, uint8_t colourByte, uint32_t limit,
                                const TakePart& take) {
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
  if (!made.error.empty()) made.parts.clear();
  return made;
}

}  // namespace quillet::making
