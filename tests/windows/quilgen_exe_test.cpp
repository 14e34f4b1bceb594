// quilgen.exe as a user runs it on Windows (in the tests, under wine): a whole
// process in a temporary folder, with the cases every host passes and the
// devices and refusals of Windows.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/support/expected_console.hpp"
#include "harness/support/files.hpp"
#include "tests/end_to_end/quilgen_cases.hpp"
#include "tests/windows/windows_process.hpp"

namespace quillet {
namespace {

using test_support::ErrorStream;
using test_support::ExitCase;
using test_support::ReadFile;
using test_support::WindowsProcessOptions;
using test_support::WindowsProcessResult;
using test_support::WriteFile;

namespace fs = std::filesystem;

// The console's line ends of Windows, CR LF, for the expected texts' "\n".
std::string CrLf(const std::string& text) {
  // Only the bare "\n" is replaced, so a text that already holds CR LF would come out with CR CR
  // LF; the tests therefore add their own "\r\n" literals after the conversion.
  std::string lines;
  for (const char c : text) lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return lines;
}

const std::string Banner = CrLf(test_support::Banner);

// GoogleTest builds a new fixture object for each test, so every test starts in a temporary folder
// of its own and no output of one can satisfy another.
class QuilgenExe : public ::testing::Test {
 protected:
  // Runs the program with the temporary folder as its current one, where the outputs are expected.
  // A directory set by the caller is overwritten; the other options pass through unchanged.
  WindowsProcessResult run(const std::vector<std::string>& words,
                           WindowsProcessOptions options = {}) {
    std::vector<std::string> argv{test_support::WindowsPath(QUILGEN_PATH)};
    argv.insert(argv.end(), words.begin(), words.end());
    options.directory = test_support::WindowsPath(dir_.path());
    return test_support::RunWindowsProcess(argv, options);
  }
  std::string path(const std::string& name) const { return test_support::WindowsPath(dir_ / name); }
  bool exists(const std::string& name) const { return fs::exists(path(name)); }

  test_support::TemporaryDirectory dir_;
};

TEST_F(QuilgenExe, Converts_FileInAnotherFolder_IntoTheCurrentOne) {
  WriteFile(path("docs/readme.txt"), "Hello\r\n\tworld\r\n");
  // Both separators, as DOS takes them.
  for (const std::string name : {"docs\\readme.txt", "docs/readme.txt"}) {
    // /e turns the tab before "world" into 7 blanks, so the word starts in column 8 counted from
    // 1, and $4E comes back as the 0x4E of the expected file.
    const WindowsProcessResult result = run({name, "/e", "$4E"});
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError, Banner + "\r\nWorking.   Finished.\r\n");
    EXPECT_EQ(ReadFile(path("README.com")),
              test_support::ExpectedFile({"Hello", "       world"}, 0x4E));
    // Without the removal, the file from the first separator could pass for the result of the
    // second.
    fs::remove(path("README.com"));
  }
}

TEST_F(QuilgenExe, FullPathWithDriveAndDots_NamesTheFile) {
  fs::create_directories(path("a/b"));
  WriteFile(path("a/notes.text.txt"), "x\r\n");
  // The path resolves to a\notes.text.txt. The output name keeps only what stands before the first
  // dot, in capitals: NOTES.com.
  const std::string full = path("a") + "\\b\\..\\.\\notes.text.txt";
  ASSERT_EQ(full[1], ':');
  EXPECT_EQ(run({full}).exitCode, 0u);
  EXPECT_EQ(ReadFile(path("NOTES.com")), test_support::ExpectedFile({"x"}));
}

TEST_F(QuilgenExe, NameWithBlanks_IsOneWord_AndNoNameDosTakes) {
  WriteFile(path("my notes.txt"), "x\r\n");
  const WindowsProcessResult result = run({"my notes.txt"});
  EXPECT_EQ(result.exitCode, 1u);
  EXPECT_EQ(result.standardError,
            Banner + "Not written: \"MY NOTES.com\" is not a file name DOS takes.\r\n");
  EXPECT_FALSE(exists("MY NOTES.com"));
}

TEST_F(QuilgenExe, ExistingOutput_IsEmptiedAndRewritten) {
  WriteFile(path("a.txt"), "short\r\n");
  // The old file is longer than the largest output allowed, 64768 bytes, so a rewrite that did not
  // cut it first would leave a tail of z behind.
  WriteFile(path("A.com"), std::string(100000, 'z'));
  EXPECT_EQ(run({"a.txt"}).exitCode, 0u);
  EXPECT_EQ(ReadFile(path("A.com")), test_support::ExpectedFile({"short"}));
}

// QuilgenExe already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class QuilgenExeExits : public QuilgenExe, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(QuilgenExeExits, ExitCodeAndConsole) {
  fs::create_directory(path("folder"));
  WriteFile(path("in.txt"), "x\r\n");
  const WindowsProcessResult result = run(GetParam().words);
  EXPECT_EQ(result.exitCode, static_cast<uint32_t>(GetParam().exitCode));
  EXPECT_EQ(result.standardError, Banner + CrLf(GetParam().console));
  EXPECT_EQ(result.standardOutput, "");
  EXPECT_FALSE(exists("IN.com"));
}

// The cases of every host, and Windows's devices as input: they are no files.
std::vector<ExitCase> WindowsExitCases() {
  // A copy, so that the device cases added below stay out of the list shared with the other hosts.
  std::vector<ExitCase> cases = test_support::ExitCases;
  for (const char* device : {"NUL", "CON", "nul.txt"}) {
    cases.push_back({{device}, 2, "File Not Found\n   Finished.\n"});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Words, QuilgenExeExits, ::testing::ValuesIn(WindowsExitCases()));

TEST_F(QuilgenExe, ReadOnlyOutput_Report005_Exit5_FileKept) {
  WriteFile(path("in.txt"), "x\r\n");
  WriteFile(path("IN.com"), "keep");
  // Asserted because without the attribute the run would simply overwrite the file and the
  // expectations below would mean nothing.
  ASSERT_TRUE(SetFileAttributesA(path("IN.com").c_str(), FILE_ATTRIBUTE_READONLY));
  const WindowsProcessResult result = run({"in.txt"});
  // A crash would end with 0xC0000005 and say nothing.
  EXPECT_EQ(result.exitCode, 5u);
  EXPECT_EQ(result.standardOutput, "Runtime error 005 at 0002:0003.\r\n");
  EXPECT_EQ(result.standardError, Banner);
  EXPECT_EQ(ReadFile(path("IN.com")), "keep");
  SetFileAttributesA(path("IN.com").c_str(), FILE_ATTRIBUTE_NORMAL);  // for the clean-up
}

TEST_F(QuilgenExe, OutputHeldByAnotherWriter_Report032_FileUntouched) {
  WriteFile(path("in.txt"), "new\r\n");
  WriteFile(path("IN.com"), "another run's file");
  // As a run of quilgen.exe holds its output: closed to other writers.
  const HANDLE held = CreateFileA(path("IN.com").c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  // CreateFileA reports failure with INVALID_HANDLE_VALUE, not with null. The handle shares
  // reading only, so another open for writing meets a sharing violation, Windows error 32.
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const WindowsProcessResult locked = run({"in.txt"});
  EXPECT_EQ(locked.exitCode, 32u);
  EXPECT_EQ(locked.standardOutput, "Runtime error 032 at 0002:0003.\r\n");
  EXPECT_EQ(locked.standardError, Banner);
  // The handle has to be closed before the second run, which writes the same file. That run's
  // success shows that the open handle alone caused the refusal.
  CloseHandle(held);
  EXPECT_EQ(ReadFile(path("IN.com")), "another run's file");

  const WindowsProcessResult free = run({"in.txt"});
  EXPECT_EQ(free.exitCode, 0u) << free.standardOutput;
  EXPECT_EQ(ReadFile(path("IN.com")), test_support::ExpectedFile({"new"}));
}

TEST_F(QuilgenExe, FolderNamedLikeTheOutput_Report005) {
  WriteFile(path("in.txt"), "x\r\n");
  fs::create_directory(path("IN.com"));
  const WindowsProcessResult result = run({"in.txt"});
  EXPECT_EQ(result.exitCode, 5u);
  EXPECT_EQ(result.standardOutput, "Runtime error 005 at 0002:0003.\r\n");
}

TEST_F(QuilgenExe, ConsoleWriteFails_Report109OnStandardOutput) {
  WriteFile(path("in.txt"), "x\r\n");
  WindowsProcessOptions options;
  // The banner goes to standard error, so writing to the console fails before IN.com is created.
  // The report can still be read because it goes to standard output; 109 is Windows's number for a
  // broken pipe.
  options.standardError = ErrorStream::ClosedPipe;
  const WindowsProcessResult result = run({"in.txt"}, options);
  EXPECT_EQ(result.exitCode, 109u);
  EXPECT_EQ(result.standardOutput, "Runtime error 109 at 0001:0001.\r\n");
  EXPECT_FALSE(exists("IN.com"));
}

TEST_F(QuilgenExe, InputIsItsOwnOutput_Refused_InputUntouched) {
  const std::string text = "a text that must survive\r\n";
  WriteFile(path("SELF.com"), text);
  // The hard link makes LINKED.com a second name of this file. Input and output then differ in
  // folder and name but share their bytes, so comparing paths alone would not find the clash.
  WriteFile(path("sub/linked.txt"), text);
  ASSERT_TRUE(
      CreateHardLinkA(path("LINKED.com").c_str(), path("sub\\linked.txt").c_str(), nullptr));
  // Windows names are the same whatever their case.
  for (const auto& [input, output] : std::vector<std::pair<std::string, std::string>>{
           {"SELF.com", "SELF.com"}, {"self.COM", "SELF.com"}, {"sub\\linked.txt", "LINKED.com"}}) {
    const WindowsProcessResult result = run({input});
    EXPECT_EQ(result.exitCode, 1u) << input;
    EXPECT_EQ(result.standardError,
              Banner + "Not written: " + output + " is the input file itself.\r\n");
    EXPECT_EQ(ReadFile(path(output)), text);
  }
}

TEST_F(QuilgenExe, TextTooLarge_Refused_NoFileTouched) {
  std::string text;
  // 800 lines of 80 characters and CR LF are 800 * 82 = 65600 bytes, more than the limit of 64768
  // by themselves.
  for (int i = 0; i < 800; ++i) text += std::string(80, 'L') + "\r\n";
  WriteFile(path("big.txt"), text);
  WriteFile(path("BIG.com"), "old");
  const WindowsProcessResult result = run({"big.txt"});
  EXPECT_EQ(result.exitCode, 1u);
  EXPECT_EQ(result.standardError,
            Banner +
                "Text too large: the generated file would be 66150 bytes; the limit is "
                "64768.\r\n");
  // The old content survives only if the size is checked before the output is opened and emptied.
  EXPECT_EQ(ReadFile(path("BIG.com")), "old");
}

}  // namespace
}  // namespace quillet
