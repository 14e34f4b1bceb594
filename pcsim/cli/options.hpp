// The command line of pcsim.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pcsim/machine_types.hpp"

namespace quillet::pcsim::cli {

struct Options {
  std::string programPath;
  MachineSettings settings;
  bool everyKey = false;    // print the page at every key request, not only the last
  bool attributes = false;  // print the attribute bytes of each row too
  bool help = false;
  bool version = false;  // show the package version
};

// Nothing, with the reason in error, for a command line that is not understood.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);

std::string_view UsageText();

}  // namespace quillet::pcsim::cli
