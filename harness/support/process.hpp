// Runs a program as a whole process and collects what it left: its exit code and
// the bytes it wrote to standard output and standard error.
//
// The program runs in a process group of its own with standard input from a file
// (/dev/null unless told otherwise).  With a time limit the group gets SIGTERM at
// the limit, and SIGKILL if it still runs a few seconds later.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quillet::test_support {

struct ProcessOptions {
  std::string directory;  // working directory; empty: the test's own
  std::string standardInput = "/dev/null";
  std::string standardOutputFile;  // a file to write standard output to; empty: captured
  std::string standardErrorFile;   // a file to write standard error to; empty: captured
  // Standard error goes where standard output goes, in one stream.
  bool standardErrorToOutput = false;
  // The whole environment, "NAME=value"; nothing: this process's.
  std::optional<std::vector<std::string>> environment;
  std::optional<std::chrono::milliseconds> timeLimit;
  // When run as root, run the program as the unprivileged user 65534.  A program
  // that user cannot reach where it lies runs from a copy it can.
  bool asUnprivilegedUser = false;
};

struct ProcessResult {
  int exitCode = -1;  // -1 when it did not exit normally
  bool finishedInTime = true;
  std::string standardOutput;
  std::string standardError;
};

// The unprivileged user and group of ProcessOptions::asUnprivilegedUser.
inline constexpr unsigned UnprivilegedUser = 65534;

// argv[0] is the program's path.
ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options);

}  // namespace quillet::test_support
