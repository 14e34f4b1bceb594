// Whole files as byte strings, and a temporary folder for a test's files.
#pragma once
#include <string>

namespace quillet::test_support {

std::string ReadFile(const std::string& path);
// Writes the file anew, making the folders it lies in first.
void WriteFile(const std::string& path, const std::string& bytes);

// A fresh folder under the system's temporary folder (mode 0700), removed with
// everything in it when the object goes.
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

}  // namespace quillet::test_support
