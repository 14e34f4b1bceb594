// The built quilgen stopped between its two passes over the input (by a preloaded
// library that stops it at the input's rewind), while another program acts: the
// input grows past the limit, or Ctrl-C arrives; and stopped after it reopened its
// output, while another run tries the output's lock.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/file_layout.hpp"
#include "harness/support/expected_console.hpp"
#include "harness/support/files.hpp"

// Forks the built program with the stopping library preloaded, waits until it stops, lets the test
// act, then sends SIGCONT and collects the exit code and both output streams.
// RunStoppedBetweenPasses does this for each test here: the test passes its action as a callable
// and, if need be, the seek to stop at. The child stays stopped while the action runs, so the
// action must not wait for the child to move on.
extern char** environ;

namespace quillet {
namespace {

using test_support::Banner;
using test_support::ReadFile;
using test_support::TemporaryDirectory;
using test_support::WriteFile;

struct Stopped {
  // Stays -1 when waiting fails or a signal kills the child, so it cannot be mistaken for an exit
  // code.
  int exitCode = -1;
  std::string standardOutput;
  std::string standardError;
};

// Runs quilgen in dir with words; when it stops between the passes, between() runs
// and the program goes on.
template <typename Between>
Stopped RunStoppedBetweenPasses(const TemporaryDirectory& dir, const std::string& word,
                                Between between, int seek = 1) {
  const std::string out = dir / "stdout", err = dir / "stderr";
  // The address sanitizer's runtime objects to a library loaded ahead of it, so its link order
  // check is turned off.
  std::vector<std::string> environment{std::string("LD_PRELOAD=") + STOP_AT_SEEK_PATH,
                                       "ASAN_OPTIONS=verify_asan_link_order=0",
                                       "STOP_AT_SEEK=" + std::to_string(seek)};
  // Inherited values of these three are dropped: with two entries of one name, which one counts
  // depends on who reads them.
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string text = *variable;
    if (text.rfind("LD_PRELOAD=", 0) != 0 && text.rfind("ASAN_OPTIONS=", 0) != 0 &&
        text.rfind("STOP_AT_SEEK=", 0) != 0) {
      environment.push_back(text);
    }
  }
  std::vector<char*> envp;
  // envp points into the strings of environment, so that vector must stay unchanged until the
  // execve.
  for (std::string& text : environment) envp.push_back(text.data());
  envp.push_back(nullptr);
  std::string program = QUILGEN_PATH, argument = word;
  char* argv[] = {program.data(), argument.data(), nullptr};

  const pid_t child = fork();
  if (child == 0) {
    // _exit skips the test process's exit handlers and its copied, unflushed buffers. The codes
    // 120 to 122 tell which step failed.
    if (chdir(dir.path().c_str()) != 0) _exit(120);
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(121);
    execve(argv[0], argv, envp.data());
    _exit(122);
  }
  Stopped result;
  int status = 0;
  // WUNTRACED makes waitpid return for a stop as well as an end. If the child ended instead,
  // between() is skipped and status already holds its exit.
  if (waitpid(child, &status, WUNTRACED) != child) return result;
  EXPECT_TRUE(WIFSTOPPED(status)) << "quilgen did not stop between the passes";
  if (WIFSTOPPED(status)) {
    between(child);
    kill(child, SIGCONT);
    if (waitpid(child, &status, 0) != child) return result;
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.standardOutput = ReadFile(out);
  result.standardError = ReadFile(err);
  return result;
}

TEST(BetweenThePasses, InputGrowsPastTheLimit_TooLargeLine_Exit1_NoSuccessClaimed) {
  TemporaryDirectory dir;
  // 700 records of 81 bytes fit; 200 more do not.
  std::string text;
  for (int i = 0; i < 700; ++i) text += std::string(80, 'f') + "\r\n";
  WriteFile(dir / "log.txt", text);
  const Stopped run = RunStoppedBetweenPasses(dir, "log.txt", [&](pid_t) {
    std::string more;
    // A record is a length byte and 80 characters. With the 1350-byte template, 700 records make
    // 58,050 bytes, under the limit of 64,768; 900 make 74,250.
    for (int i = 0; i < 200; ++i) more += std::string(80, 'g') + "\r\n";
    WriteFile(dir / "log.txt", text + more);
  });
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.standardError.find("\nText too large: the generated file would be "),
            std::string::npos)
      << run.standardError;
  EXPECT_EQ(run.standardError.find("Finished."), std::string::npos) << run.standardError;
  EXPECT_LE(std::filesystem::file_size(dir / "LOG.com"), layout::MaxGeneratedFileSize);
}

TEST(BetweenThePasses, CtrlC_OldOutputUntouched_Exit255) {
  TemporaryDirectory dir;
  WriteFile(dir / "in.txt", "text\r\n");
  WriteFile(dir / "IN.com", "the old program");
  // A SIGINT sent to a stopped process stays pending and is delivered once SIGCONT lets it run.
  const Stopped run =
      RunStoppedBetweenPasses(dir, "in.txt", [](pid_t child) { kill(child, SIGINT); });
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_EQ(run.standardError, Banner + "^C\n");
  EXPECT_EQ(ReadFile(dir / "IN.com"), "the old program");
}

TEST(AfterTheReopen, TheOutputIsStillLockedAgainstAnotherRun) {
  TemporaryDirectory dir;
  WriteFile(dir / "in.txt", "text\r\n");
  bool lockedOut = false;
  const Stopped run = RunStoppedBetweenPasses(
      dir, "in.txt",
      [&](pid_t) {
        const int other = open((dir / "IN.com").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(other, 0);
        // flock ties a lock to one open of the file, so this second open competes with the
        // child's. LOCK_NB is essential: a waiting flock would hang, as the child cannot release
        // its lock while stopped.
        lockedOut = flock(other, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        close(other);
      },
      /*seek=*/2);
  EXPECT_TRUE(lockedOut) << "the lock was let go when the output was closed and reopened";
  EXPECT_EQ(run.exitCode, 0) << run.standardError;
}

}  // namespace
}  // namespace quillet
