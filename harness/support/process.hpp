// Runs a program as a whole process and collects what it left: its exit code and
// the bytes it wrote to standard output and standard error.
#pragma once
#include <string>
#include <vector>

namespace quillet::testing {

struct ProcessOptions {
  std::string directory;  // working directory; empty: the test's own
  std::string standardInput = "/dev/null";
  std::string standardError;        // a file to write standard error to; empty: captured
  bool asUnprivilegedUser = false;  // when run as root, run the program as nobody
};

struct ProcessResult {
  int exitCode = -1;  // -1 when it did not exit normally
  std::string standardOutput;
  std::string standardError;
};

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options);

// A fresh directory under the system's temporary folder, removed with everything
// in it when the object goes.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace quillet::testing
