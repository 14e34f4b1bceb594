// What the emulated PC is measured on, for the native benchmark and its
// WebAssembly build alike: the Viewer paging a long text (End and Home on the
// largest text, the work of quillet view and of the web page), and whole small
// programs built and run one after another (the fuzz target's inputs).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillet::emulator_bench {

// The generated file of `lines` one-character lines, made by the Generator's
// core in memory.
std::vector<uint8_t> LongText(int lines);

struct Paging {
  uint64_t instructions = 0;  // of the keys alone, not of the start
  double seconds = 0;         // processor time of the keys
  double slowestKeySeconds = 0;
  int keys = 0;
};

// End and Home alternating, `keys` of them, on one live machine as quillet view
// keeps it (no snapshots).  Throws if the Viewer stops waiting for keys.
Paging PageEndAndHome(const std::vector<uint8_t>& program, int keys);

struct Programs {
  uint64_t runs = 0;
  uint64_t instructions = 0;
  double seconds = 0;  // processor time of building and running the machines
};

// Each input read as the emulated PC's fuzz target reads it, built and run,
// `passes` times over; inputs without a program are skipped.
Programs RunFuzzInputs(const std::vector<std::vector<uint8_t>>& inputs, int passes);

// The seconds this process has had the processor (wall-clock time where the
// platform has no processor clock, as in a browser's worker).
double ProcessorSeconds();

}  // namespace quillet::emulator_bench
