#include "tests/dos/quilgen_runs.hpp"

#include <filesystem>

#include "harness/support/files.hpp"
#include "harness/support/process.hpp"

namespace quillet::test_support {

namespace fs = std::filesystem;

HostRun RunHost(const std::map<std::string, std::string>& files,
                const std::vector<std::string>& words) {
  TemporaryDirectory directory;
  for (const auto& [name, bytes] : files) {
    // The host build writes NAME.com: a file there before it must have that spelling.
    std::string hostName = name;
    if (hostName.size() > 4 && hostName.substr(hostName.size() - 4) == ".COM") {
      hostName.replace(hostName.size() - 3, 3, "com");
    }
    WriteFile(directory / hostName, bytes);
  }
  std::vector<std::string> argv{QUILGEN_PATH};
  argv.insert(argv.end(), words.begin(), words.end());
  ProcessOptions options;
  options.directory = directory.path();
  const ProcessResult process = RunProcess(argv, options);

  HostRun run;
  run.exitCode = process.exitCode;
  run.console = process.standardError;
  run.standardOutput = process.standardOutput;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory.path())) {
    if (!entry.is_regular_file()) continue;
    std::string name = fs::relative(entry.path(), directory.path()).generic_string();
    for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    run.files[name] = ReadFile(entry.path().string());
  }
  return run;
}

dosbox::DosboxRequest QuilgenRequest(const std::map<std::string, std::string>& files) {
  dosbox::DosboxRequest request;
  request.files["QUILGEN.COM"].bytes = ReadFile(QUILGEN_COM_PATH);
  for (const auto& [name, bytes] : files) request.files[name].bytes = bytes;
  return request;
}

dosbox::ProgramStep QuilgenStep(const std::vector<std::string>& words,
                                const std::string& directory) {
  dosbox::ProgramStep step;
  step.command = "C:\\QUILGEN.COM";
  for (const std::string& word : words) step.tail += " " + word;
  step.directory = directory;
  return step;
}

std::string DosLineEnds(const std::string& text) {
  std::string dos;
  for (char c : text) {
    if (c == '\n') dos += '\r';
    dos += c;
  }
  return dos;
}

std::string WithoutTrailingBlanks(const std::string& text) {
  std::string trimmed;
  for (char c : text) {
    if (c == '\n') {
      while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    }
    trimmed += c;
  }
  return trimmed;
}

std::string SampleText() {
  return ReadFile(QUILLET_SAMPLE_TEXT);
}

}  // namespace quillet::test_support
