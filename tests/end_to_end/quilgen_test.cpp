// The built quilgen as a user runs it: a whole process in a temporary directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/support/expected_console.hpp"
#include "harness/support/files.hpp"
#include "harness/support/in_temporary_directory.hpp"
#include "harness/support/process.hpp"
#include "tests/end_to_end/quilgen_cases.hpp"

namespace quillet {
namespace {

using test_support::ProcessOptions;
using test_support::ProcessResult;
using test_support::ReadFile;
using test_support::RunProcess;
using test_support::TemporaryDirectory;
using test_support::WriteFile;

using test_support::Banner;
using test_support::ExitCase;

// Starts the built program in a fresh temporary directory and compares its exit code, both output
// streams and the generated file with exact expectations. Tests write their inputs with path(),
// call run() with the words after the program name, and build the expected file with expected().
// The tests of refusals and failures also look at the output's name afterwards, to see that an
// older file kept its contents or that none was created. QuilgenExits puts the command lines
// shared by the platforms through the same fixture.
class Quilgen : public test_support::InTemporaryDirectory<> {
 protected:
  ProcessResult run(const std::vector<std::string>& words, ProcessOptions options = {}) {
    std::vector<std::string> argv{QUILGEN_PATH};
    argv.insert(argv.end(), words.begin(), words.end());
    // A directory set by the caller wins. options is a copy, so filling in the default does not
    // reach the caller.
    if (options.directory.empty()) options.directory = dir_.path();
    return RunProcess(argv, options);
  }

  static std::string expected(const std::vector<std::string>& lines, uint8_t colorByte = 0x1F) {
    return test_support::ExpectedFile(lines, colorByte);
  }
};

TEST_F(Quilgen, Converts_FileInCurrentDirectory_MessagesOnStandardError) {
  std::filesystem::create_directory(path("docs"));
  WriteFile(path("docs/readme.txt"), "Hello\r\n\tworld\r\n");
  const ProcessResult result = run({"docs/readme.txt", "/e", "$4E"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput, "");
  // The last message has no line end of its own; the host ends the line.
  EXPECT_EQ(result.standardError, Banner + "\nWorking.   Finished.\n");
  // The output lands in the current directory, not in docs, under the upper-cased base name. The
  // leading tab has become seven blanks, and $4E is stored as the colour byte 0x4E.
  EXPECT_EQ(ReadFile(path("README.com")), expected({"Hello", "       world"}, 0x4E));
}

// The blank reaches quilgen inside a single argument, so the refusal is about the derived output
// name and not about a second parameter.
TEST_F(Quilgen, NameWithBlanks_IsOneWord_AndNoNameDosTakes) {
  WriteFile(path("my notes.txt"), "x\r\n");
  const ProcessResult result = run({"my notes.txt"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardError,
            Banner + "Not written: \"MY NOTES.com\" is not a file name DOS takes.\n");
  EXPECT_FALSE(exists("MY NOTES.com"));
}

TEST_F(Quilgen, ExistingOutput_IsEmptiedAndRewritten) {
  WriteFile(path("a.txt"), "short\r\n");
  // Far longer than the new file of 1356 bytes, so any old bytes left behind the new end would
  // fail the comparison.
  WriteFile(path("A.com"), std::string(100000, 'z'));
  EXPECT_EQ(run({"a.txt"}).exitCode, 0);
  EXPECT_EQ(ReadFile(path("A.com")), expected({"short"}));
}

// Quilgen already brings in the GoogleTest fixture base, so the parameter comes from
// WithParamInterface; TestWithParam would add that base a second time.
class QuilgenExits : public Quilgen, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(QuilgenExits, ExitCodeAndConsole) {
  // Both entries exist for each case, so a case that names neither still shows that in.txt was not
  // converted.
  std::filesystem::create_directory(path("folder"));
  WriteFile(path("in.txt"), "x\r\n");
  const ProcessResult result = run(GetParam().words);
  EXPECT_EQ(result.exitCode, GetParam().exitCode);
  EXPECT_EQ(result.standardError, Banner + GetParam().console);
  EXPECT_EQ(result.standardOutput, "");
  EXPECT_FALSE(exists("IN.com"));
}

// The cases of every host, and a device as input.
std::vector<ExitCase> PosixExitCases() {
  std::vector<ExitCase> cases = test_support::ExitCases;
  cases.push_back({{"/dev/null"}, 2, "File Not Found\n   Finished.\n"});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Words, QuilgenExits, ::testing::ValuesIn(PosixExitCases()));

// Opening a FIFO for reading normally blocks until a writer appears, and none does here. The
// program must give the exit code of a missing file without hanging.
TEST_F(Quilgen, FifoInput_IsNotAFile_NoWait) {
  ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
  const ProcessResult result = run({"pipe"});
  EXPECT_EQ(result.exitCode, 2);
}

TEST_F(Quilgen, ReadOnlyOutput_Report005OnStandardOutput_Exit5) {
  WriteFile(path("in.txt"), "x\r\n");
  WriteFile(path("IN.com"), "keep");
  chmod(path("IN.com").c_str(), 0444);
  // The folder is opened to everyone so that the unprivileged user can work in it; the file's own
  // mode is then what stands in the way.
  chmod(dir_.path().c_str(), 0777);
  ProcessOptions options;
  options.asUnprivilegedUser = true;  // root writes read-only files
  const ProcessResult result = run({"in.txt"}, options);
  EXPECT_EQ(result.standardOutput, "Runtime error 005 at 0002:0003.\n");
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_EQ(result.standardError, Banner);
  EXPECT_EQ(ReadFile(path("IN.com")), "keep");
}

TEST_F(Quilgen, DirectoryNamedLikeTheOutput_Report005) {
  WriteFile(path("in.txt"), "x\r\n");
  std::filesystem::create_directory(path("IN.com"));
  const ProcessResult result = run({"in.txt"});
  EXPECT_EQ(result.standardOutput, "Runtime error 005 at 0002:0003.\n");
  EXPECT_EQ(result.exitCode, 5);
}

TEST_F(Quilgen, FullDisk_Report101_FileKeepsNothingMore) {
  WriteFile(path("in.txt"), "x\r\n");
  // Opening /dev/full succeeds and writing to it fails with "no space left", so the run gets past
  // creating its output before it fails.
  std::filesystem::create_symlink("/dev/full", path("IN.com"));
  const ProcessResult result = run({"in.txt"});
  EXPECT_EQ(result.exitCode, 101);
  // Writes are buffered below the core, so the failure shows at the close that
  // flushes them, before the file is reopened.
  EXPECT_EQ(result.standardOutput, "Runtime error 101 at 0002:000A.\n");
  EXPECT_EQ(result.standardError, Banner + "\nWorking.\n");
}

TEST_F(Quilgen, ConsoleWriteFails_ReportOnStandardOutput) {
  WriteFile(path("in.txt"), "x\r\n");
  ProcessOptions options;
  // Standard error is the stream that fails here, so the report can be seen on standard output
  // alone. The program must stop before it creates IN.com.
  options.standardErrorFile = "/dev/full";
  const ProcessResult result = run({"in.txt"}, options);
  EXPECT_EQ(result.standardOutput, "Runtime error 101 at 0001:0001.\n");
  EXPECT_EQ(result.exitCode, 101);
  EXPECT_FALSE(exists("IN.com"));
}

TEST_F(Quilgen, InputIsItsOwnOutput_Refused_InputUntouched) {
  const std::string text = "a text that must survive\r\n";
  WriteFile(path("SELF.com"), text);
  std::filesystem::create_directory(path("sub"));
  WriteFile(path("sub/linked.txt"), text);
  // The hard link gives the input a second name in another folder. Comparing paths would miss it,
  // and emptying the output would then destroy the input.
  std::filesystem::create_hard_link(path("sub/linked.txt"), path("LINKED.com"));
  for (const auto& [input, output] : std::vector<std::pair<std::string, std::string>>{
           {"SELF.com", "SELF.com"}, {"sub/linked.txt", "LINKED.com"}}) {
    const ProcessResult result = run({input});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError,
              Banner + "Not written: " + output + " is the input file itself.\n");
    EXPECT_EQ(ReadFile(path(output)), text);
  }
}

TEST_F(Quilgen, TextTooLarge_Refused_NoFileTouched) {
  std::string text;
  // 800 records of 81 bytes are 64,800; with the 1350-byte template that makes the 66,150 in the
  // message, 1,382 over the limit. BIG.com must survive, so the size has to be known before the
  // output is emptied.
  for (int i = 0; i < 800; ++i) text += std::string(80, 'L') + "\r\n";
  WriteFile(path("big.txt"), text);
  WriteFile(path("BIG.com"), "old");
  const ProcessResult result = run({"big.txt"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardError,
            Banner +
                "Text too large: the generated file would be 66150 bytes; the limit is "
                "64768.\n");
  EXPECT_EQ(ReadFile(path("BIG.com")), "old");
}

}  // namespace
}  // namespace quillet
