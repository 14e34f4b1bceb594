// Runs a Windows program as a whole process, as cmd.exe would, and collects what
// it left: its exit code, all 32 bits of it, and the bytes of standard output and
// standard error.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

namespace quillet::test_support {

enum class ErrorStream {
  Captured,    // collected in WindowsProcessResult::standardError
  ClosedPipe,  // a pipe whose reading end is closed: every write fails
};

struct WindowsProcessOptions {
  std::string directory;  // working directory
  std::string standardInput = "NUL";
  ErrorStream standardError = ErrorStream::Captured;
};

struct WindowsProcessResult {
  // A crash ends with its exception code, 0xC0000005 for an access violation,
  // never with a DOS error number alone.
  uint32_t exitCode = 0xFFFFFFFF;
  std::string standardOutput;
  std::string standardError;
};

// argv[0] is the program's path; each word reaches the program as one argument.
WindowsProcessResult RunWindowsProcess(const std::vector<std::string>& argv,
                                       const WindowsProcessOptions& options);

// A path of this build tree as Windows names it: under wine a POSIX path is on
// drive Z:.
std::string WindowsPath(const std::string& path);

}  // namespace quillet::test_support
