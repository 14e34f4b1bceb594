// The programs of a prepared text, as quillet make --split writes them and the
// web page offers them: one when the text fits, else one a part, each but the
// last ending with a line that names the next.
#pragma once
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "quillet/text_preparation/line_store.hpp"

namespace quillet::making {

struct ProgramPart {
  std::string name;                // "NOTES2.COM"; the name asked for when the text fits
  std::vector<std::string> lines;  // with the continuation line
  std::vector<uint8_t> bytes;
};

struct SplitPrograms {
  std::vector<ProgramPart> parts;  // empty when the Generator failed
  std::string error;               // why, for people
};

// fileName is a DOS program name ("NOTES.COM", checked by the caller); each part
// keeps to limit bytes.
SplitPrograms MakeSplitPrograms(const std::vector<std::string>& lines, const std::string& fileName,
                                uint8_t colourByte, uint32_t limit);

// The same parts one at a time, so that a large text's parts are never all held
// at once: take gets each part with its number (from 0) and the count, and gives
// an error line to stop, or "".  Gives the error, or "".
using TakePart = std::function<std::string(ProgramPart&& part, size_t number, size_t count)>;
std::string ForEachSplitProgram(const std::vector<std::string>& lines, const std::string& fileName,
                                uint8_t colourByte, uint32_t limit, const TakePart& take);
std::string ForEachSplitProgram(const text_preparation::LineStore& lines,
                                const std::string& fileName, uint8_t colourByte, uint32_t limit,
                                const TakePart& take);

}  // namespace quillet::making
