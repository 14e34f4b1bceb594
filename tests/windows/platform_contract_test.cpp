// The platform seam's contract (tests/generator/platform_contract.hpp), run
// against the Windows platform in a temporary folder (in the tests, under wine).
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>

#include "generator/platform/windows/windows_platform.hpp"
#include "harness/support/files.hpp"
#include "tests/generator/platform_contract.hpp"
#include "tests/windows/windows_process.hpp"

namespace quillet {
namespace {

class OnWindows {
 public:
  ~OnWindows() {
    // A read-only file would stay behind the folder's removal.
    for (const std::string& file : readOnly_) {
      SetFileAttributesA(name(file).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
  }
  Platform& platform() { return *platform_; }
  std::string name(const std::string& file) const { return test_support::WindowsPath(dir_ / file); }
  void addFile(const std::string& file, const std::string& bytes, bool readOnly = false) {
    test_support::WriteFile(name(file), bytes);
    if (!readOnly) return;
    SetFileAttributesA(name(file).c_str(), FILE_ATTRIBUTE_READONLY);
    readOnly_.push_back(file);
  }
  void addDirectory(const std::string& file) { std::filesystem::create_directory(name(file)); }
  std::string contents(const std::string& file) const {
    if (!std::filesystem::exists(name(file))) return "(none)";
    return test_support::ReadFile(name(file));
  }

 private:
  test_support::TemporaryDirectory dir_;
  std::vector<std::string> readOnly_;
  std::unique_ptr<WindowsPlatform> platform_ = std::make_unique<WindowsPlatform>();
};

INSTANTIATE_TYPED_TEST_SUITE_P(Windows, PlatformContract, ::testing::Types<OnWindows>);

}  // namespace
}  // namespace quillet
