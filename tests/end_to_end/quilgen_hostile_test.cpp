// The built quilgen where the system works against it: a held lock, a file-size
// limit, a read-only output as root, a stale output in other letter case.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/support/expected_console.hpp"
#include "harness/support/files.hpp"
#include "harness/support/in_temporary_directory.hpp"
#include "harness/support/process.hpp"

namespace quillet {
namespace {

using test_support::Banner;
using test_support::ProcessOptions;
using test_support::ProcessResult;
using test_support::ReadFile;
using test_support::RunProcess;
using test_support::TemporaryDirectory;
using test_support::WriteFile;

// Prepares an obstacle in a temporary folder, runs the built program there, and checks the exit
// code, what was reported, and what became of the files. Runtime errors are expected on standard
// output, with the error number as the exit code, while a refusal over file names goes to standard
// error with exit code 1. Files that must survive are given recognisable contents beforehand and
// read back afterwards.
class QuilgenHostile : public test_support::InTemporaryDirectory<> {
 protected:
  ProcessResult run(std::vector<std::string> argv) { return RunProcess(argv, inDirectory()); }
};

TEST_F(QuilgenHostile, OutputLockedByAnotherRun_Report032_FileUntouched) {
  WriteFile(path("in.txt"), "new\r\n");
  WriteFile(path("IN.com"), "another run's file");
  const int held = open(path("IN.com").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  // The lock belongs to this open of the file, so quilgen's own open competes with it although
  // this process started quilgen.
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  const ProcessResult locked = run({QUILGEN_PATH, "in.txt"});
  EXPECT_EQ(locked.standardOutput, "Runtime error 032 at 0002:0003.\n");
  EXPECT_EQ(locked.exitCode, 32);
  EXPECT_EQ(locked.standardError, Banner);
  EXPECT_EQ(ReadFile(path("IN.com")), "another run's file");

  // Closing the descriptor releases the lock. The same command then succeeds, which shows that the
  // lock caused the refusal.
  close(held);
  const ProcessResult free = run({QUILGEN_PATH, "in.txt"});
  EXPECT_EQ(free.exitCode, 0) << free.standardOutput;
}

TEST_F(QuilgenHostile, FileSizeLimit_Report101) {
  std::string text;
  // 500 records of 71 bytes and the 1350-byte template come to 36,850 bytes, more than twice the
  // larger reading of the limit.
  for (int i = 0; i < 500; ++i) text += std::string(70, 'l') + "\r\n";
  WriteFile(path("in.txt"), text);
  // ulimit -f 16 is 8 or 16 KiB, whichever block the shell counts in; the file
  // would be over 36 KiB.
  const ProcessResult result =
      run({"/bin/sh", "-c", "ulimit -f 16 && exec \"$0\" in.txt", QUILGEN_PATH});
  // Passing the limit raises SIGXFSZ, which kills a process by default, so a normal exit with 101
  // shows that the write error was reported instead. The address after the segment is left open.
  EXPECT_EQ(result.exitCode, 101);
  EXPECT_EQ(result.standardOutput.rfind("Runtime error 101 at 0002:", 0), 0u)
      << result.standardOutput;
}

TEST_F(QuilgenHostile, OutputWithoutAnyWriteBit_Report005_EvenForRoot) {
  // Run as whoever runs the tests: CI runs them as root, who may write any file.
  WriteFile(path("in.txt"), "x\r\n");
  WriteFile(path("IN.com"), "keep");
  // Root can open a file for writing whatever its mode, so for root the refusal has to come from
  // the mode bits and not from a failed open.
  chmod(path("IN.com").c_str(), 0444);
  const ProcessResult result = run({QUILGEN_PATH, "in.txt"});
  EXPECT_EQ(result.standardOutput, "Runtime error 005 at 0002:0003.\n");
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_EQ(ReadFile(path("IN.com")), "keep");
}

TEST_F(QuilgenHostile, OutputInOtherLetterCase_IsTheFileRewritten) {
  std::filesystem::create_directory(path("docs"));
  WriteFile(path("docs/gpl3.txt"), "new\r\n");
  WriteFile(path("GPL3.COM"), "the stale program");
  // A decoy beside the input: the output belongs in the current directory, so this file must stay
  // as it is.
  WriteFile(path("docs/GPL3.com"), "elsewhere");
  const ProcessResult result = run({QUILGEN_PATH, "docs/gpl3.txt"});
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  EXPECT_FALSE(std::filesystem::exists(path("GPL3.com")));
  // The template's 1350 bytes plus one record, a length byte and the three characters of "new".
  EXPECT_EQ(ReadFile(path("GPL3.COM")).size(), 1350u + 4u);
  EXPECT_EQ(ReadFile(path("docs/GPL3.com")), "elsewhere");
}

// Neither existing file has the exact name GPL3.com, so there is no single one to rewrite. The
// setup needs a file system that tells letter case apart.
TEST_F(QuilgenHostile, SeveralOutputsInOtherLetterCase_Refused_NoneTouched) {
  WriteFile(path("gpl3.txt"), "new\r\n");
  WriteFile(path("GPL3.COM"), "one");
  WriteFile(path("gpl3.com"), "two");
  const ProcessResult result = run({QUILGEN_PATH, "gpl3.txt"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardError,
            Banner +
                "Not written: more than one file here is named GPL3.com in some letter "
                "case.\n");
  EXPECT_EQ(ReadFile(path("GPL3.COM")), "one");
  EXPECT_EQ(ReadFile(path("gpl3.com")), "two");
  EXPECT_FALSE(std::filesystem::exists(path("GPL3.com")));
}

}  // namespace
}  // namespace quillet
