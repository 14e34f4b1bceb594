// What the built quilgen must do on every host, for the end-to-end suites of each
// platform: the expected bytes of a generated file, and the command lines that
// stop before any file is written, with their exit codes and console texts.
#pragma once
#include <gtest/gtest.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "common/file_layout.hpp"
#include "generator/core/viewer_template.hpp"
#include "harness/support/expected_console.hpp"

namespace quillet::test_support {

// The generated file of these lines, stored as they are.
inline std::string ExpectedFile(const std::vector<std::string>& lines, uint8_t colorByte = 0x1F) {
  std::string file(reinterpret_cast<const char*>(ViewerTemplate), TemplateLastIndex + 1);
  file[layout::LineCountOffset] = static_cast<char>(lines.size());
  file[layout::LineCountOffset + 1] = static_cast<char>(lines.size() >> 8);
  file[layout::ColorByteOffset] = static_cast<char>(colorByte);
  for (const std::string& line : lines) file += static_cast<char>(line.size()) + line;
  return file;
}

struct ExitCase {
  std::vector<std::string> words;
  int exitCode;
  std::string console;  // after the banner, with line ends as "\n"
};

// A failing case shows its own words, not a dump of its bytes.
inline void PrintTo(const ExitCase& c, std::ostream* out) {
  *out << ::testing::PrintToString(c.words);
}

// Run in a folder holding in.txt and a folder named folder; none may create
// IN.com or write to standard output.  Each platform adds its devices.
inline const std::vector<ExitCase> ExitCases = {
    {{}, 0, UsageText},
    {{"?"}, 0, UsageText},
    {{"missing.txt"}, 2, "File Not Found\n   Finished.\n"},
    {{"folder"}, 2, "File Not Found\n   Finished.\n"},
    {{"in.txt", "1F"}, 1, "Unknown parameter\n"},
    {{"in.txt", "31", "/x"}, 1, "Parameter unknown: /x\n"},
    {{"in.txt", "/e", "31", "x"}, 1, "Too Many Parameters.\n"},
    {{std::string(300, 'n')}, 1, "A word of the command line is longer than 255 characters.\n"},
};

}  // namespace quillet::test_support
