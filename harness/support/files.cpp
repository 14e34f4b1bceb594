/*
 * Reads and writes whole files in binary mode, so line ends stay as they are, and keeps a
 * temporary folder for the life of an object. Failures throw, except while the folder is being
 * removed.
 */
#include "harness/support/files.hpp"

#include <stdlib.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quillet::test_support {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::ostringstream bytes;
  // An empty file sets the fail bit of bytes, which does no harm: str() still gives an empty
  // string.
  bytes << file.rdbuf();
  return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  const fs::path folder = fs::path(path).parent_path();
  // A bare file name has an empty parent path, and there is no folder to make.
  if (!folder.empty()) fs::create_directories(folder);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
  if (!file) throw std::runtime_error("cannot write " + path);
}

#ifdef _WIN32
// Windows has no mkdtemp: a name of this process and a count, taken when the
// folder did not exist before.
TemporaryDirectory::TemporaryDirectory() {
  static unsigned made = 0;
  const std::string stem =
      (fs::temp_directory_path() / ("quillet-" + std::to_string(GetCurrentProcessId()) + "-"))
          .string();
  while (!fs::create_directory(path_ = stem + std::to_string(made++))) {
  }
}
#else
TemporaryDirectory::TemporaryDirectory() {
  // mkdtemp writes the chosen letters over the six X, so it needs a string it may change.
  std::string pattern = (fs::temp_directory_path() / "quillet-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}
#endif

TemporaryDirectory::~TemporaryDirectory() {
  // With an error_code remove_all reports failures there instead of throwing; an exception leaving
  // a destructor would end the test program.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace quillet::test_support
