// The platform seam's contract (platform_contract.hpp), run against the in-memory
// platform and the POSIX platform.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "common/file_layout.hpp"
#include "generator/core/platform.hpp"
#include "generator/platform/memory/memory_platform.hpp"
#include "generator/platform/posix/posix_platform.hpp"
#include "harness/support/files.hpp"
#include "tests/generator/platform_contract.hpp"

namespace quillet {
namespace {

// Each kind of platform with files laid out from outside and read back from outside.
class InMemory {
 public:
  // Done in the body and not in an initializer, because output_ is declared after platform_ and
  // has its bytes only once all members are built.
  InMemory() { platform_.setOutputBuffer(output_.data(), static_cast<uint32_t>(output_.size())); }
  Platform& platform() { return platform_; }
  std::string name(const std::string& file) const { return file; }
  // The true size is taken before the buffer grows by 4096 bytes of room for writing, and the
  // pointer after it, since growing may move the bytes: a file "x" has size 1 and capacity 4097.
  void addFile(const std::string& file, const std::string& bytes, bool readOnly = false) {
    std::vector<uint8_t>& buffer = storage_.emplace_back(bytes.begin(), bytes.end());
    const uint32_t size = static_cast<uint32_t>(buffer.size());
    buffer.resize(size + 4096);
    ASSERT_TRUE(platform_.addWritableFile(file.c_str(), buffer.data(), size,
                                          static_cast<uint32_t>(buffer.size()), readOnly));
  }
  void addDirectory(const std::string& file) { ASSERT_TRUE(platform_.addDirectory(file.c_str())); }
  std::string contents(const std::string& file) const {
    MemoryPlatform::FileView view;
    if (!platform_.file(file.c_str(), view)) return "(none)";
    return std::string(view.bytes, view.bytes + view.size);
  }

 private:
  MemoryPlatform platform_;
  // Written with parentheses to ask for that many zero bytes; braces around the number would make
  // a list of one element.
  std::vector<uint8_t> output_ = std::vector<uint8_t>(layout::MaxGeneratedFileSize);
  std::list<std::vector<uint8_t>> storage_;
};

class OnPosix {
 public:
  Platform& platform() { return *platform_; }
  std::string name(const std::string& file) const { return dir_ / file; }
  // The mode changes only after the bytes are written, since 0444 takes away the right to write.
  void addFile(const std::string& file, const std::string& bytes, bool readOnly = false) {
    test_support::WriteFile(name(file), bytes);
    if (readOnly) chmod(name(file).c_str(), 0444);
  }
  void addDirectory(const std::string& file) { std::filesystem::create_directory(name(file)); }
  // Asks for existence first, so that a missing file and an empty one give different answers.
  std::string contents(const std::string& file) const {
    if (!std::filesystem::exists(name(file))) return "(none)";
    return test_support::ReadFile(name(file));
  }

 private:
  // Declared before platform_ and so destroyed after it.
  test_support::TemporaryDirectory dir_;
  std::unique_ptr<PosixPlatform> platform_ = std::make_unique<PosixPlatform>();
};

using Kinds = ::testing::Types<InMemory, OnPosix>;
// Gives the test names a word in place of the type's index, as in Hosts/PlatformContract/InMemory.
// Any type other than InMemory is called OnPosix, so a third kind needs its own branch.
class KindNames {
 public:
  template <typename Kind>
  static std::string GetName(int) {
    return std::is_same_v<Kind, InMemory> ? "InMemory" : "OnPosix";
  }
};
INSTANTIATE_TYPED_TEST_SUITE_P(Hosts, PlatformContract, Kinds, KindNames);

}  // namespace
}  // namespace quillet
