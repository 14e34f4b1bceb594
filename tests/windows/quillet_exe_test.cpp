// quillet.exe's subcommands that need no terminal and no emulated PC, as a user
// runs them on Windows (in the tests, under wine): a UTF-8 text with LF line ends
// in, a generated file out, and the text back out of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/support/files.hpp"
#include "tests/end_to_end/quilgen_cases.hpp"
#include "tests/windows/windows_process.hpp"

namespace quillet {
namespace {

using test_support::ReadFile;
using test_support::WindowsPath;
using test_support::WindowsProcessOptions;
using test_support::WindowsProcessResult;
using test_support::WriteFile;

class QuilletExe : public ::testing::Test {
 protected:
  WindowsProcessResult run(const std::vector<std::string>& words) {
    std::vector<std::string> argv{WindowsPath(QUILLET_PATH)};
    argv.insert(argv.end(), words.begin(), words.end());
    WindowsProcessOptions options;
    options.directory = WindowsPath(dir_.path());
    return test_support::RunWindowsProcess(argv, options);
  }
  std::string path(const std::string& name) const { return WindowsPath(dir_ / name); }

  test_support::TemporaryDirectory dir_;
};

TEST_F(QuilletExe, MakeThenText_UnicodeTextThereAndBack) {
  // An accent in code page 437 (0x82), a tab to column 8, and curly quotes that
  // have no code page 437 character.
  WriteFile(path("notes.txt"), "Caf\xC3\xA9\n\tx \xE2\x80\x9Cq\xE2\x80\x9D\n");
  const WindowsProcessResult made = run({"make", "notes.txt"});
  EXPECT_EQ(made.exitCode, 0u) << made.standardError;
  EXPECT_EQ(ReadFile(path("NOTES.com")),
            test_support::ExpectedFile({"Caf\x82", "        x \"q\""}));

  const WindowsProcessResult text = run({"text", "NOTES.com"});
  EXPECT_EQ(text.exitCode, 0u) << text.standardError;
  EXPECT_EQ(text.standardOutput, "Caf\xC3\xA9\n        x \"q\"\n");
  // The stored bytes with CR LF, not CR CR LF through the C library's text mode.
  const WindowsProcessResult dos = run({"text", "--dos", "NOTES.com"});
  EXPECT_EQ(dos.standardOutput, "Caf\x82\r\n        x \"q\"\r\n");
}

TEST_F(QuilletExe, TextOfAFileThatIsNone_Refused_Exit1) {
  WriteFile(path("NOT.COM"), "MZ not a generated file");
  const WindowsProcessResult result = run({"text", "NOT.COM"});
  EXPECT_EQ(result.exitCode, 1u);
  EXPECT_EQ(result.standardOutput, "");
  EXPECT_NE(result.standardError, "");
}

}  // namespace
}  // namespace quillet
