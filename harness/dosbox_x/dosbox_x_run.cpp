#include "harness/dosbox_x/dosbox_x_run.hpp"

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

std::string Configuration(const std::vector<char>& drives, const Bundle& bundle,
                          const std::string& marker) {
  std::ostringstream conf;
  conf << "[dosbox]\nmachine=" << dosbox::MachineName(bundle.request.videoCard)
       << "\nmemsize=16\nfastbioslogo=true\n"
       << "[cpu]\ncore=normal\ncputype=" << ProcessorName(bundle.processor)
       << "\ncycles=fixed 20000\n"
       << "[mixer]\nnosound=true\n"
       << "[speaker]\npcspeaker=false\n"
       << "[autoexec]\n";
  for (char drive : drives) {
    conf << "mount " << static_cast<char>(drive - 'A' + 'a') << " " << drive << "\n";
  }
  conf << "c:\ncall " << dosbox::RunnerFolder << "\\RUN.BAT\necho " << marker << "\n";
  return conf.str();
}

// A JSON string of a path or a marker: neither holds a quote, a backslash or a
// control character.
std::string Quoted(const std::string& text) {
  for (char c : text) {
    if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) {
      throw std::invalid_argument("not fit for the job file: " + text);
    }
  }
  return "\"" + text + "\"";
}

struct BundleFolders {
  fs::path input;
  fs::path output;
  std::vector<char> drives;
};

}  // namespace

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
#if defined(QUILLET_NODE_EXECUTABLE) && defined(QUILLET_CHROMIUM_EXECUTABLE)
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
    where.drives = dosbox::LayOutDrives(where.input, bundle.request).drives;
    const std::string marker = "QUILLET-BUNDLE-" + number + "-ENDS";
    WriteFile((where.input / ".jsdos" / "dosbox.conf").string(),
              Configuration(where.drives, bundle, marker));
    job << (i == 0 ? "" : ", ") << "{\"input\": " << Quoted(where.input.string())
        << ", \"output\": " << Quoted(where.output.string()) << ", \"marker\": " << Quoted(marker)
        << ", \"timeLimitMs\": " << bundle.request.timeLimit.count() << "}";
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

  std::vector<DosboxResult> results;
  for (const BundleFolders& where : folders) {
    DosboxResult result;
    const fs::path status = where.output / "STATUS.TXT";
    if (fs::exists(status)) {
      result.finishedInTime = ReadFile(status.string()).starts_with("finished\n");
      result.log = ReadFile((where.output / "CONSOLE.TXT").string());
      dosbox::CollectDrives(where.output / "files", where.drives, result);
    } else {
      result.log = "the DOSBox-X driver did not run this bundle (" +
                   std::string(driver.finishedInTime ? "it ended" : "it ran out of time") + "):\n" +
                   driver.standardOutput;
    }
    results.push_back(std::move(result));
  }
  return results;
#else
  (void)bundles;
  throw std::runtime_error("this build has no DOSBox-X: Node or Chromium was not found");
#endif
}

}  // namespace quillet::dosbox_x
