// Runs the Generator's core on a FailingPlatform with the given command-line words.
#pragma once
#include <string>
#include <vector>

#include "generator/core/generator.hpp"
#include "harness/support/expected_console.hpp"
#include "harness/support/failing_platform.hpp"

namespace quillet::test_support {

inline void RunGeneratorWith(FailingPlatform& platform, const std::vector<std::string>& words) {
  std::vector<TextView> views;
  for (const std::string& word : words) {
    views.emplace_back(word.data(), static_cast<uint16_t>(word.size()));
  }
  RunGenerator(platform, Words{views.data(), static_cast<uint16_t>(views.size())});
}

}  // namespace quillet::test_support
