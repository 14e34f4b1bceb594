// The Generator from its first message to the end of the program.
#pragma once
#include "generator/core/platform.hpp"
#include "generator/core/settings.hpp"

namespace quillet {

// Banner, ReadArguments, RunConversion, then the platform's end of the program
// with the run's exit code.  The platform has prepared its console before.
void RunGenerator(Platform& platform, Words words);

}  // namespace quillet
