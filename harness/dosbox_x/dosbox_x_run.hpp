// Runs of DOSBox-X, many in one headless Chromium, each bounded in time.
//
// DOSBox-X comes as WebAssembly in the npm package `emulators` (pinned with
// puppeteer-core in package-lock.json); run_bundles.mjs drives its JSPI worker
// build in Chromium.  A request is laid out as for DOSBox (drive_folders.hpp),
// with a DOSBox-X configuration whose last batch line echoes a marker, and every
// file of the drives is read back afterwards.  DOSBox-X adds a processor type
// that is really an 8086 and the IBM Monochrome Display Adapter.
#pragma once
#include <string>
#include <vector>

#include "harness/dosbox/dosbox_run.hpp"

namespace quillet::dosbox_x {

// DOSBox-X's cputype.
enum class Processor {
  Auto,               // DOSBox-X's choice for the machine, a 386 or later
  Intel8086,          // 8086 flags, PUSH SP, shift counts; 186 opcodes as their aliases
  Intel8086Prefetch,  // the same with the 8086's prefetch queue
  Intel286,
  Intel386,
};

struct Bundle {
  dosbox::DosboxRequest request;  // read-only files are refused
  Processor processor = Processor::Auto;
};

// Every bundle in turn in one browser; a result for each, in order.  What
// DOSBox-X wrote on its console goes into DosboxResult::log.
std::vector<dosbox::DosboxResult> RunDosboxX(const std::vector<Bundle>& bundles);

// The configuration value: "auto", "8086", "8086_prefetch", "286", "386".
std::string ProcessorName(Processor processor);

}  // namespace quillet::dosbox_x
