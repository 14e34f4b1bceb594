#include "quillet/making/split_programs.hpp"

#include "quillet/making/parts.hpp"
#include "quillet/making/program_generation.hpp"
#include "quillet/making/program_names.hpp"
#include "quillet/text_preparation/text_preparation.hpp"

namespace quillet::making {

SplitPrograms MakeSplitPrograms(const std::vector<std::string>& lines, const std::string& fileName,
                                uint8_t colourByte, uint32_t limit) {
  std::vector<std::vector<std::string>> runs = SplitIntoParts(lines, limit);
  SplitPrograms made;
  for (size_t i = 0; i < runs.size(); ++i) {
    made.parts.push_back(
        {runs.size() == 1 ? fileName : PartName(fileName, i + 1, runs.size()), {}, {}});
  }
  // The core names its output after its input and refuses a name DOS cannot use:
  // it is given the program's own name part, checked by the caller, as the text's name.
  const std::string inputName = fileName.substr(0, fileName.find('.')) + ".TXT";
  for (size_t i = 0; i < runs.size(); ++i) {
    if (i + 1 < runs.size()) {
      std::string next = made.parts[i + 1].name;
      for (char& c : next) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
      runs[i].push_back(ContinuationLine(next));
    }
    GeneratedProgram program =
        GenerateProgram(inputName, text_preparation::DosText(runs[i]), colourByte);
    if (!program.ok) {
      made.error = "the Generator stopped with exit code " + std::to_string(program.exitCode) +
                   ": " + program.console;
      made.parts.clear();
      return made;
    }
    made.parts[i].lines = std::move(runs[i]);
    made.parts[i].bytes = std::move(program.bytes);
  }
  return made;
}

}  // namespace quillet::making
