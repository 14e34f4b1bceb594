// Runs of DOSBox-X, many in one headless Chromium, each bounded in time.
//
// DOSBox-X comes as WebAssembly in the npm package `emulators` (pinned with
// puppeteer-core in package-lock.json); run_bundles.mjs drives its JSPI worker
// build in Chromium.  A request is laid out as for DOSBox (drive_folders.hpp),
// with a DOSBox-X configuration that starts a batch file on C: calling RUN.BAT
// and echoing a marker (see dosbox_x_run.cpp for why not the autoexec), and every
// file of the drives is read back afterwards.  DOSBox-X adds a processor type
// that is really an 8086 and the IBM Monochrome Display Adapter.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "harness/dosbox/dosbox_run.hpp"
#include "harness/dosbox/screen_pictures.hpp"

namespace quillet::dosbox_x {

// DOSBox-X's cputype.
enum class Processor {
  Auto,               // DOSBox-X's choice for the machine, a 386 or later
  Intel8086,          // 8086 flags, PUSH SP, shift counts; 186 opcodes as their aliases
  Intel8086Prefetch,  // the same with the 8086's prefetch queue
  Intel286,
  Intel386,
};

// The keys a moment types once its picture is taken.
enum class Key { Space, Escape };

// A moment of a run whose screen is photographed from DOSBox-X's frame, as in
// DOSBox (screen_captures.hpp): when HOLD.COM has made the file heldBy in
// C:\RUNNER (dosbox::HoldLine) and the screen has settled, or, without one,
// when the screen looks as `awaited` does (dosbox::PixelsApartByALevel 0) or
// the run's time is up.  Then the key is typed.
struct Moment {
  std::string heldBy;
  std::optional<picture::Picture> awaited;
  Key keyAfter = Key::Space;  // HOLD takes only Space
};

struct Bundle {
  dosbox::DosboxRequest request;  // read-only files are refused
  Processor processor = Processor::Auto;
  std::vector<Moment> moments{};  // HOLD.COM is added to the helpers when one is held
};

// Every bundle in turn in one browser; a result for each, in order.  What
// DOSBox-X wrote on its console goes into DosboxResult::log.
std::vector<dosbox::DosboxResult> RunDosboxX(const std::vector<Bundle>& bundles);

// The same with the pictures of each bundle's moments.
std::vector<dosbox::CapturedRun> RunDosboxXCapturing(const std::vector<Bundle>& bundles);

// The configuration value: "auto", "8086", "8086_prefetch", "286", "386".
std::string ProcessorName(Processor processor);

}  // namespace quillet::dosbox_x
