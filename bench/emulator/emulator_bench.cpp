// The emulated PC's speed: 8086 instructions per second of processor time while
// the Viewer pages the largest text (End and Home alternating), and programs
// built and run per second on the fuzz target's committed inputs.
//   emulator_bench [--keys N] [--passes N] [--corpus DIR]
// prints one "name value" line a figure, for compare_revisions.sh to gather.
// A report, not a test: the machines are shared and noisy.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "emulator_workloads.hpp"

namespace {

using namespace quillet::emulator_bench;

std::vector<std::vector<uint8_t>> ReadCorpus(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) names.push_back(entry.path());
  std::sort(names.begin(), names.end());
  std::vector<std::vector<uint8_t>> inputs;
  for (const auto& name : names) {
    std::ifstream file(name, std::ios::binary);
    inputs.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  int keys = 1000;
  int passes = 3;
  std::string corpus = FUZZ_CORPUS;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--keys")
      keys = std::stoi(argv[i + 1]);
    else if (option == "--passes")
      passes = std::stoi(argv[i + 1]);
    else if (option == "--corpus")
      corpus = argv[i + 1];
    else {
      std::cerr << "usage: emulator_bench [--keys N] [--passes N] [--corpus DIR]\n";
      return 2;
    }
  }
  try {
    const Paging paging = PageEndAndHome(LongText(31000), keys);
    const Programs programs = RunFuzzInputs(ReadCorpus(corpus), passes);
    std::printf("paging_instructions %llu\n", static_cast<unsigned long long>(paging.instructions));
    std::printf("paging_instructions_per_cpu_second %.0f\n", paging.instructions / paging.seconds);
    std::printf("paging_key_average_ms %.3f\n", paging.seconds * 1000 / paging.keys);
    std::printf("paging_key_slowest_ms %.3f\n", paging.slowestKeySeconds * 1000);
    std::printf("fuzz_programs %llu\n", static_cast<unsigned long long>(programs.runs));
    std::printf("fuzz_programs_per_cpu_second %.0f\n", programs.runs / programs.seconds);
    std::printf("fuzz_instructions_per_cpu_second %.0f\n",
                programs.instructions / programs.seconds);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "emulator_bench: " << error.what() << "\n";
    return 1;
  }
}
