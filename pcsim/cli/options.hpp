// The command line of pcsim: the program-run options every front end of the
// emulated PC shares, and pcsim's own ways of printing the screen.
#pragma once

#include <optional>
#include <string>

#include "pcsim/machine_types.hpp"

namespace quillet::pcsim::cli {

struct Options {
  std::string programPath;
  MachineSettings settings;
  bool everyKey = false;    // print the page at every key request, not only the last
  bool attributes = false;  // print the attribute bytes of each row too
  bool version = false;     // show the package version
  std::string helpText;     // --help: the text to show, and nothing else is done
};

// Nothing, with the reason in error, for a command line that is not understood.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);

}  // namespace quillet::pcsim::cli
