// QUILGEN.COM for the 8086 on the emulated PC against the Generator's core on
// the same drive: for any text, any words after the text's name and any one DOS
// call made to fail, both leave the same files, screen, standard output and exit
// code, and QUILGEN.COM never faults.
//
// Input: one byte choosing the DOS function that fails (none for most values),
// two bytes of the call that fails (counted from 1), one byte with the length
// of the words typed after " notes.txt" (at most 40), those bytes, then the text.
#include <stddef.h>
#include <stdint.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "two_runs.hpp"

namespace {

constexpr uint8_t FailingFunctions[] = {0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x42, 0x44, 0x47};
constexpr size_t MaxTypedWords = 40;
constexpr size_t MaxText = 70000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillet;
  size_t at = 0;
  const auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  const uint8_t failing = next();
  const unsigned call = next() | next() << 8;
  const size_t typed = next() % (MaxTypedWords + 1);

  quilgen_8086::GeneratorRun run;
  run.commandTail = " notes.txt";
  for (size_t i = 0; i < typed && at < size; ++i) run.commandTail += static_cast<char>(next());
  const size_t textSize = std::min(size - at, MaxText);
  run.drive.files = {{"NOTES.TXT", std::vector<uint8_t>(data + at, data + at + textSize), false}};
  if (failing < sizeof FailingFunctions)
    run.drive.failures = {
        {FailingFunctions[failing], call + 1u, static_cast<uint16_t>(5 + failing)}};

  const quilgen_8086::RunOutcome host = quilgen_8086::RunOnHost(run);
  const quilgen_8086::EmulatedRun emulated = quilgen_8086::RunOnEmulatedPc(run);
  if (emulated.report.stop != pcsim::Stop::Exited || !(emulated.outcome == host)) std::abort();
  return 0;
}
