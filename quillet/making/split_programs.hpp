// The programs of a prepared text, as quillet make --split writes them and the
// web page offers them: one when the text fits, else one a part, each but the
// last ending with a line that names the next.
#pragma once
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "quillet/making/parts.hpp"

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

// The parts of lines that come one at a time, in their order, cut where runs
// (SplitIntoParts) says: each part is made and given to take as soon as its
// last line is in, so that only one part's lines are ever held.
class PartStream {
 public:
  PartStream(std::vector<PartRange> runs, const std::string& fileName, uint8_t colourByte,
             const TakePart& take);

  // The next line; once something has failed, the lines are only counted.
  void add(std::string_view line);
  // After the last line: the parts not made yet (the one of an empty text),
  // and the error, or "".
  std::string finish();

 private:
  void makePart();

  std::vector<PartRange> runs_;
  std::string fileName_;
  std::string inputName_;
  uint8_t colourByte_;
  const TakePart& take_;
  size_t part_ = 0;   // the one being filled
  size_t lines_ = 0;  // lines taken so far
  std::vector<std::string> partLines_;
  std::string error_;
};
std::string ForEachSplitProgram(const std::vector<std::string>& lines, const std::string& fileName,
                                uint8_t colourByte, uint32_t limit, const TakePart& take);

}  // namespace quillet::making
