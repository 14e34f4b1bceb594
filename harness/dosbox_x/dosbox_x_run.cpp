/*
 * Runs a list of bundles through one Node process that drives Chromium, and turns what it leaves
 * on disk into results. RunDosboxXCapturing first lays out each bundle's drives, configuration and
 * awaited pictures in numbered folders under one temporary directory and describes them all in a
 * JSON job file. Then it starts the driver once, and afterwards reads each output folder back in
 * the bundles' order. Requests are refused during the first pass, so an unfit bundle throws before
 * the browser starts and none of the others runs.
 */
#include "harness/dosbox_x/dosbox_x_run.hpp"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "harness/dosbox/drive_folders.hpp"
#include "harness/support/files.hpp"
#include "harness/support/process.hpp"

namespace quillet::dosbox_x {
namespace {

namespace fs = std::filesystem;
using dosbox::DosboxRequest;
using dosbox::DosboxResult;
using test_support::ReadFile;
using test_support::WriteFile;

// The browser's start and its end, beyond the bundles' own limits.
constexpr std::chrono::seconds BrowserAllowance{60};

// The batch file the autoexec hands the run to: RUN.BAT, then the marker.
// Once keyb has changed the code page, DOSBox-X runs no further line of its
// autoexec (the batch file on its drive Z:), not even after keyb has gone
// back to 437, while a batch file on C: goes on; so the marker is echoed from
// C:, and the autoexec starts ENDS.BAT without CALL, never to be returned to.
constexpr const char* EndingBatch = "ENDS.BAT";

// The call makes RUN.BAT return here, so that the marker is echoed after it; without the call the
// batch file would end with RUN.BAT.
std::string EndingBatchFile(const std::string& marker) {
  return "@ECHO OFF\r\ncall " + dosbox::RunnerFolder + "\\RUN.BAT\r\necho " + marker + "\r\n";
}

std::string Configuration(const std::vector<char>& drives, const Bundle& bundle) {
  std::ostringstream conf;
  conf << "[dosbox]\nmachine=" << dosbox::MachineName(bundle.request.videoCard)
       << "\nmemsize=16\nfastbioslogo=true\n"
       << "[cpu]\ncore=normal\ncputype=" << ProcessorName(bundle.processor)
       << "\ncycles=fixed 20000\n"
       << "[mixer]\nnosound=true\n"
       << "[speaker]\npcspeaker=false\n"
       << "[autoexec]\n";
  // Each drive is mounted from the folder named by its capital letter: 'C' gives "mount c C". The
  // mounts have to come before the change to C: and the start of the batch file there.
  for (char drive : drives) {
    conf << "mount " << static_cast<char>(drive - 'A' + 'a') << " " << drive << "\n";
  }
  conf << "c:\n" << dosbox::RunnerFolder << "\\" << EndingBatch << "\n";
  return conf.str();
}

// A JSON string of a path or a marker: neither holds a quote, a backslash or a
// control character.
std::string Quoted(const std::string& text) {
  // Such characters are refused rather than escaped, so the text can go between the quotes as it
  // is.
  for (char c : text) {
    if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) {
      throw std::invalid_argument("not fit for the job file: " + text);
    }
  }
  return "\"" + text + "\"";
}

// The emulator's key codes, which follow GLFW's.
int KeyCode(Key key) {
  return key == Key::Escape ? 256 : 32;
}

// PICTURE-n.RGB with their sizes in PICTURES.TXT.
std::vector<picture::Picture> Pictures(const fs::path& output) {
  // The n-th line of the sizes belongs to PICTURE-n.RGB, counted from 0 by the pictures read so
  // far. With no sizes file the list is empty, and reading ends at the first line that does not
  // give two numbers.
  std::vector<picture::Picture> pictures;
  const fs::path sizes = output / "PICTURES.TXT";
  if (!fs::exists(sizes)) return pictures;
  std::istringstream lines(ReadFile(sizes.string()));
  picture::Picture picture;
  while (lines >> picture.width >> picture.height) {
    const std::string rgb =
        ReadFile((output / ("PICTURE-" + std::to_string(pictures.size()) + ".RGB")).string());
    // Three bytes a pixel: 720 x 400 needs 864000. The cast comes first so that the product is
    // worked out in size_t.
    if (rgb.size() != static_cast<size_t>(picture.width) * picture.height * 3)
      throw std::runtime_error("a picture of DOSBox-X's screen is not its size");
    picture.rgb.assign(rgb.begin(), rgb.end());
    pictures.push_back(picture);
  }
  return pictures;
}

// What the first pass over the bundles leaves for the second: the drives laid out are the ones
// collected again after the run.
struct BundleFolders {
  fs::path input;
  fs::path output;
  std::vector<char> drives;
};

}  // namespace

// Auto leaves the switch for the last return. With no default label, a compiler can warn when a
// new processor has no case.
std::string ProcessorName(Processor processor) {
  switch (processor) {
    case Processor::Intel8086:
      return "8086";
    case Processor::Intel8086Prefetch:
      return "8086_prefetch";
    case Processor::Intel286:
      return "286";
    case Processor::Intel386:
      return "386";
    case Processor::Auto:
      break;
  }
  return "auto";
}

std::vector<DosboxResult> RunDosboxX(const std::vector<Bundle>& bundles) {
  std::vector<DosboxResult> results;
  // The moments are still waited for and their keys typed; just the pictures are dropped.
  for (dosbox::CapturedRun& run : RunDosboxXCapturing(bundles))
    results.push_back(std::move(run.run));
  return results;
}

std::vector<dosbox::CapturedRun> RunDosboxXCapturing(const std::vector<Bundle>& bundles) {
#if defined(QUILLET_NODE_EXECUTABLE) && defined(QUILLET_CHROMIUM_EXECUTABLE)
  // Has to stay in scope until the last result is read, since the input, the job file and the
  // output all lie under its path.
  test_support::TemporaryDirectory directory;
  const fs::path folder = directory.path();
  std::vector<BundleFolders> folders;
  std::chrono::milliseconds limit = BrowserAllowance;
  std::ostringstream job;
  job << "{\"chromium\": " << Quoted(QUILLET_CHROMIUM_EXECUTABLE) << ", \"runs\": [";
  for (size_t i = 0; i < bundles.size(); ++i) {
    const Bundle& bundle = bundles[i];
    for (const auto& [name, file] : bundle.request.files) {
      if (file.readOnly) throw std::invalid_argument("DOSBox-X gets no read-only file: " + name);
    }
    const std::string number = std::to_string(i);
    BundleFolders where{folder / ("in" + number), folder / ("out" + number), {}};
    dosbox::DosboxRequest request = bundle.request;
    // HOLD.COM is added once, to a copy of the request, and not when the caller already lists it.
    if (std::any_of(bundle.moments.begin(), bundle.moments.end(),
                    [](const Moment& moment) { return !moment.heldBy.empty(); }) &&
        std::find(request.helpers.begin(), request.helpers.end(), dosbox::HoldHelper) ==
            request.helpers.end()) {
      request.helpers.push_back(dosbox::HoldHelper);
    }
    // Checked before the drives are laid out, as the runner writes its own batch file of this name
    // into the same folder below and would replace the caller's.
    if (request.runnerFiles.contains(EndingBatch))
      throw std::invalid_argument(std::string("C:\\RUNNER\\") + EndingBatch +
                                  " is the runner's own");
    where.drives = dosbox::LayOutDrives(where.input, request).drives;
    // The bundle's number keeps the markers apart: bundle 0 ends with QUILLET-BUNDLE-0-ENDS.
    const std::string marker = "QUILLET-BUNDLE-" + number + "-ENDS";
    WriteFile((dosbox::DriveFolder(where.input, 'C') / "RUNNER" / EndingBatch).string(),
              EndingBatchFile(marker));
    WriteFile((where.input / ".jsdos" / "dosbox.conf").string(),
              Configuration(where.drives, bundle));
    job << (i == 0 ? "" : ", ") << "{\"input\": " << Quoted(where.input.string())
        << ", \"output\": " << Quoted(where.output.string()) << ", \"marker\": " << Quoted(marker)
        << ", \"timeLimitMs\": " << bundle.request.timeLimit.count() << ", \"moments\": [";
    for (size_t m = 0; m < bundle.moments.size(); ++m) {
      const Moment& moment = bundle.moments[m];
      job << (m == 0 ? "" : ", ") << "{\"key\": " << KeyCode(moment.keyAfter);
      if (!moment.heldBy.empty()) {
        // Written with forward slashes because Quoted throws on a backslash.
        job << ", \"heldBy\": " << Quoted("C/RUNNER/" + moment.heldBy);
      } else if (moment.awaited) {
        // The pixels go into a file of their own and just its path and size into the job. Bundle
        // and moment number make the name unique: awaited1-0.rgb is the first moment of the second
        // bundle. A moment with neither a held file nor an awaited picture gets its key alone.
        const fs::path awaited = folder / ("awaited" + number + "-" + std::to_string(m) + ".rgb");
        WriteFile(awaited.string(),
                  std::string(moment.awaited->rgb.begin(), moment.awaited->rgb.end()));
        job << ", \"awaited\": " << Quoted(awaited.string())
            << ", \"width\": " << moment.awaited->width
            << ", \"height\": " << moment.awaited->height;
      }
      job << "}";
    }
    job << "]}";
    // The limit is for the one process that runs the bundles in turn, so it grows by each bundle's
    // own limit and 10 seconds. Two bundles of 20 seconds give 60 + 30 + 30 = 120 seconds.
    limit += bundle.request.timeLimit + BrowserAllowance / 6;
    folders.push_back(std::move(where));
  }
  job << "]}\n";
  const fs::path jobFile = folder / "job.json";
  WriteFile(jobFile.string(), job.str());

  test_support::ProcessOptions options;
  options.standardErrorToOutput = true;
  options.timeLimit = limit;
  const test_support::ProcessResult driver = test_support::RunProcess(
      {QUILLET_NODE_EXECUTABLE, QUILLET_DOSBOX_X_DRIVER, jobFile.string()}, options);

  std::vector<dosbox::CapturedRun> results;
  for (const BundleFolders& where : folders) {
    dosbox::CapturedRun captured;
    DosboxResult& result = captured.run;
    const fs::path status = where.output / "STATUS.TXT";
    // The status file tells a bundle the driver dealt with from one it never got to. A status
    // other than "finished" still has its console, files and pictures collected.
    if (fs::exists(status)) {
      result.finishedInTime = ReadFile(status.string()).starts_with("finished\n");
      result.log = ReadFile((where.output / "CONSOLE.TXT").string());
      dosbox::CollectDrives(where.output / "files", where.drives, result);
      captured.pictures = Pictures(where.output);
    } else {
      // The bundle keeps its place in the results, so they still match the bundles by index. The
      // log carries the driver's whole output, with its standard error, to show why.
      result.log = "the DOSBox-X driver did not run this bundle (" +
                   std::string(driver.finishedInTime ? "it ended" : "it ran out of time") + "):\n" +
                   driver.standardOutput;
    }
    results.push_back(std::move(captured));
  }
  return results;
#else
  (void)bundles;
  throw std::runtime_error("this build has no DOSBox-X: Node or Chromium was not found");
#endif
}

}  // namespace quillet::dosbox_x
