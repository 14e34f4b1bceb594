// QUILGEN.COM in DOSBox and the host build beside it, on the same inputs.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "harness/dosbox/program_runs.hpp"

namespace quillet::test_support {

// A run of the host build, quilgen, in a fresh directory holding files.
struct HostRun {
  int exitCode = -1;
  std::string console;  // standard error, line ends "\n"
  std::string standardOutput;
  // Every file in the directory afterwards, names in capitals: "IN.com" is "IN.COM".
  std::map<std::string, std::string> files;
};

HostRun RunHost(const std::map<std::string, std::string>& files,
                const std::vector<std::string>& words);

// A request holding QUILGEN.COM in C:\ and the given files.
dosbox::DosboxRequest QuilgenRequest(const std::map<std::string, std::string>& files = {});

// A step that runs C:\QUILGEN.COM with the words, in directory.
dosbox::ProgramStep QuilgenStep(const std::vector<std::string>& words,
                                const std::string& directory = "C:\\");

// The text with every "\n" made "\r\n", as DOS ends lines.
std::string DosLineEnds(const std::string& text);

// The text with the blanks at the end of each line removed, as a screen shows it.
std::string WithoutTrailingBlanks(const std::string& text);

// The sample text that comes with Quillet.
std::string SampleText();

}  // namespace quillet::test_support
