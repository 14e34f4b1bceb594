/*
 * Generates a program from a numbered text and times two loads by the same clock. PageEndAndHome
 * keeps one live machine for all its keys, while RunFuzzInputs makes a new machine for each
 * program. Both return raw totals and seconds, leaving the division into rates to the caller.
 */
#include "emulator_workloads.hpp"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "fuzz/emulated_pc_input.hpp"
#include "pcsim/live_machine.hpp"
#include "pcsim/scripted_run.hpp"
#include "quillet/making/program_generation.hpp"

namespace quillet::emulator_bench {

std::vector<uint8_t> LongText(int lines) {
  std::string text;
  for (int line = 0; line < lines; ++line) text += std::to_string(line % 10) + "\r\n";
  const making::GeneratedProgram program = making::GenerateProgram("BENCH.TXT", text, 0x1F);
  if (!program.ok) throw std::runtime_error("the Generator refused the text: " + program.console);
  return program.bytes;
}

double ProcessorSeconds() {
#ifdef __EMSCRIPTEN__
  // The epoch of steady_clock is arbitrary, so only the difference of two readings means anything.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
#else
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
#endif
}

Paging PageEndAndHome(const std::vector<uint8_t>& program, int keys) {
  pcsim::MachineSettings settings;
  settings.recordSnapshots = false;
  pcsim::LiveMachine live(settings);
  std::string error;
  if (!live.start(program, error)) throw std::runtime_error("the start was refused: " + error);
  Paging paging;
  paging.keys = keys;
  const uint64_t before = live.counters().instructions;
  const double begin = ProcessorSeconds();
  for (int i = 0; i < keys; ++i) {
    const double keyBegin = ProcessorSeconds();
    live.press(i % 2 == 0 ? pcsim::keys::End : pcsim::keys::Home);
    paging.slowestKeySeconds = std::max(paging.slowestKeySeconds, ProcessorSeconds() - keyBegin);
  }
  // Includes the clock readings between keys, so it can slightly exceed the sum of the single
  // keys' times.
  paging.seconds = ProcessorSeconds() - begin;
  // Checked once, after the clock is read, so the check costs the figures nothing.
  if (!live.waitingForKey()) throw std::runtime_error("the Viewer stopped: " + live.faultDetail());
  paging.instructions = live.counters().instructions - before;
  return paging;
}

Programs RunFuzzInputs(const std::vector<std::vector<uint8_t>>& inputs, int passes) {
  Programs programs;
  const double begin = ProcessorSeconds();
  for (int pass = 0; pass < passes; ++pass) {
    for (const std::vector<uint8_t>& bytes : inputs) {
      const auto input = fuzz::ReadEmulatedPcInput(bytes);
      // A skipped input adds no run, but the time spent reading it still counts in the seconds.
      if (!input) continue;
      const pcsim::RunReport report = pcsim::Machine(input->settings).run(input->program);
      programs.instructions += report.totals.instructions;
      ++programs.runs;
    }
  }
  programs.seconds = ProcessorSeconds() - begin;
  return programs;
}

}  // namespace quillet::emulator_bench
