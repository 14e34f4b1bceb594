// A test that works in a fresh temporary folder of its own, removed after it:
// its files by name, and programs run as whole processes in it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/support/files.hpp"
#include "harness/support/process.hpp"

namespace quillet::test_support {

template <typename Base = ::testing::Test>
class InTemporaryDirectory : public Base {
 protected:
  std::string path(const std::string& name) const { return dir_ / name; }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

  // Options that run a program in the folder.
  ProcessOptions inDirectory() const {
    ProcessOptions options;
    options.directory = dir_.path();
    return options;
  }

  TemporaryDirectory dir_;
};

}  // namespace quillet::test_support
