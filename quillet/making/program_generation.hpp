// A DOS text through the Generator's core, in memory: the generated program's
// bytes, exactly as quilgen writes them for that text.
#pragma once
#include <stdint.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::making {

struct GeneratedProgram {
  bool ok = false;
  std::vector<uint8_t> bytes;
  std::string outputName;  // the name quilgen gives: "NOTES.com"
  std::string console;     // the core's messages, for the report of a failed run
  uint8_t exitCode = 0;
};

// inputName is the text's name as quilgen would be given it; its name part gives
// outputName.  The text is read as a DOS text (CR LF, no tab expansion).
GeneratedProgram GenerateProgram(std::string_view inputName, std::string_view dosText,
                                 uint8_t colourByte);

// The size of the generated file for these lines: the Viewer, and one byte more
// than each line (an empty line is stored as one blank).
uint32_t GeneratedFileSize(std::span<const std::string> lines);
uint64_t GeneratedFileSize(std::span<const uint32_t> lineLengths);

}  // namespace quillet::making

namespace quillet::making {

// The name quilgen gives the generated file of a text of this name: its name part
// up to the first ".", at most 8 characters, in capitals, and ".com".
std::string QuilgenOutputName(std::string_view inputName);

}  // namespace quillet::making
