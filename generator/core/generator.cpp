/*
 * Runs banner, arguments and conversion in that order, stopping at the first false, and ends the
 * program with the session's exit code.
 */
#include "generator/core/generator.hpp"

#include "generator/core/arguments.hpp"
#include "generator/core/conversion.hpp"
#include "generator/core/session.hpp"

namespace quillet {

void RunGenerator(Platform& platform, Words words) {
  Session session(platform);
  Settings settings;
  if (ShowBanner(session) && ReadArguments(session, words, settings)) {
    RunConversion(session, settings);
  }
  platform.endProgram(session.exitCode());
}

}  // namespace quillet
