/*
 * Runs one program with a time limit, its input from /dev/null and both output streams in one
 * file. RunBounded forks; the child prepares itself and execs, while the parent polls through
 * WaitUntil, up to the limit and again after SIGTERM. A child that fails to start shows only as
 * exit status 126 (preparation) or 127 (exec).
 */
#include "harness/dosbox/bounded_process.hpp"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace quillet::dosbox {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds PollInterval{5};
// How long a program gets to end after SIGTERM before SIGKILL.
constexpr std::chrono::seconds TermGrace{5};

// The pointers borrow the strings' storage, so the strings must outlive them unchanged; execve
// needs the closing null.
std::vector<char*> Pointers(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Waits for the child until the deadline; true when it ended.
bool WaitUntil(pid_t child, Clock::time_point deadline, int& status) {
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) return true;
    if (done < 0) throw std::runtime_error("waitpid failed");
    // Checked after waitpid, so a child that has already ended counts as finished even past the
    // deadline.
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(PollInterval);
  }
}

}  // namespace

BoundedOutcome RunBounded(const BoundedProcess& process) {
  // Everything the child needs is made before fork: after it, only system calls.
  std::vector<char*> argv = Pointers(process.argv);
  std::vector<char*> environment = Pointers(process.environment);
  const int output =
      open(process.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (output < 0) throw std::runtime_error("cannot write " + process.outputFile);

  const pid_t child = fork();
  if (child < 0) {
    close(output);
    throw std::runtime_error("fork failed");
  }
  if (child == 0) {
    setpgid(0, 0);
    const int input = open("/dev/null", O_RDONLY);
    if (input < 0 || dup2(input, STDIN_FILENO) < 0 || dup2(output, STDOUT_FILENO) < 0 ||
        dup2(output, STDERR_FILENO) < 0) {
      _exit(126);
    }
    // Groups go first and the user last: after setuid the child may no longer change the others.
    if (process.runAs && (setgroups(0, nullptr) != 0 || setgid(*process.runAs) != 0 ||
                          setuid(*process.runAs) != 0)) {
      _exit(126);
    }
    execve(argv[0], argv.data(), environment.data());
    _exit(127);
  }
  close(output);
  setpgid(child, child);  // as the child does, whichever comes first

  BoundedOutcome outcome;
  int status = 0;
  outcome.finishedInTime = WaitUntil(child, Clock::now() + process.timeLimit, status);
  if (!outcome.finishedInTime) {
    // The negative number signals the whole process group, so the program's own children there end
    // too.
    kill(-child, SIGTERM);
    if (!WaitUntil(child, Clock::now() + TermGrace, status)) {
      kill(-child, SIGKILL);
      waitpid(child, &status, 0);
    }
  }
  if (WIFEXITED(status)) outcome.exitStatus = WEXITSTATUS(status);
  return outcome;
}

}  // namespace quillet::dosbox
