/*
 * Starts a program with fork and execve, gathers its output and exit status, and ends it when its
 * time runs out. RunProcess settles the program path, arguments and descriptors first, then forks;
 * the child wires up its streams, folder and user before it becomes the program. The parent hands
 * the reading ends of the pipes to a Collector, which fills the ProcessResult strings and reaps
 * the child. On a missed deadline the same Collector is run again after each signal, so output
 * written during shutdown is kept too.
 */
#include "harness/support/process.hpp"

#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>

#include "harness/support/files.hpp"

extern char** environ;

namespace quillet::test_support {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// How often a run whose output goes to files looks whether the program ended.
constexpr std::chrono::milliseconds PollInterval{5};
// How long a program gets to end after SIGTERM before SIGKILL.
constexpr std::chrono::seconds TermGrace{5};

// Builds the pointer array execve takes, ended by a null; an empty list gives just that null.
std::vector<char*> Pointers(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// True when any user may search every folder down to the program and run it: a
// checkout may lie below a folder of mode 0700.
bool OthersReach(const fs::path& program) {
  const fs::path absolute = fs::absolute(program);
  // The walk starts at the program itself, where S_IXOTH means execute, and climbs through its
  // folders, where the same bit means search. For /a/b/tool it checks tool, b and a; the root is
  // not checked.
  for (fs::path at = absolute; at != at.root_path(); at = at.parent_path()) {
    struct stat status;
    if (stat(at.c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0) return false;
  }
  return true;
}

// A descriptor the child takes as one of its standard streams, or a pipe whose
// reading end the parent drains into a string.
struct Stream {
  int childEnd = -1;
  // -1 when there is nothing for the parent to read, as with a file.
  int parentEnd = -1;
};

Stream OpenFile(const std::string& path, int flags) {
  // The mode counts only when O_CREAT makes the file. O_CLOEXEC keeps this descriptor out of the
  // new program, which gets the dup2 copies instead.
  const int fd = open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  return {fd, -1};
}

Stream OpenPipe() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  return {ends[1], ends[0]};
}

// Reads the pipes into their strings and reaps the child until both are done or
// the deadline passes; true when done.
class Collector {
 public:
  Collector(pid_t child, int outFd, int errFd, ProcessResult& result)
      : child_(child),
        fds_{{outFd, POLLIN, 0}, {errFd, POLLIN, 0}},
        sinks_{&result.standardOutput, &result.standardError} {
    // Counts the pipes still to drain: 0, 1 or 2. A descriptor of -1 is not counted, and poll
    // skips negative entries.
    open_ = (outFd >= 0) + (errFd >= 0);
  }

  bool runUntil(std::optional<Clock::time_point> deadline) {
    for (;;) {
      if (open_ > 0) {
        int timeout = -1;
        if (deadline) {
          // Rounded up, so that 0.3 ms left becomes a wait of 1 ms; rounding down would give 0 and
          // make poll spin until the deadline.
          const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
          if (left.count() <= 0) return false;
          timeout = static_cast<int>(left.count());
        }
        if (poll(fds_, 2, timeout) > 0) drain();
        continue;
      }
      // The child is reaped only after the pipes are closed, so a full pipe cannot block it while
      // the parent waits for its end.
      if (reaped_) return true;
      if (!deadline) {
        if (waitpid(child_, &status_, 0) == child_) reaped_ = true;
        continue;
      }
      const pid_t done = waitpid(child_, &status_, WNOHANG);
      if (done == child_) {
        reaped_ = true;
      } else if (done < 0) {
        throw std::runtime_error("waitpid failed");
      } else if (Clock::now() >= *deadline) {
        return false;
      } else {
        std::this_thread::sleep_for(PollInterval);
      }
    }
  }

  int status() const { return status_; }

 private:
  void drain() {
    char buffer[4096];
    for (int i = 0; i < 2; ++i) {
      if (fds_[i].fd < 0 || fds_[i].revents == 0) continue;
      // One read for each ready pipe: poll promises only that the first will not block. Whatever
      // is left makes the next poll return at once.
      const ssize_t n = read(fds_[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        // The length is passed along, so zero bytes in the output are kept.
        sinks_[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds_[i].fd);
        // At the end of the stream the slot becomes -1, which poll and the check above both skip
        // from then on.
        fds_[i].fd = -1;
        --open_;
      }
    }
  }

  pid_t child_;
  pollfd fds_[2];
  std::string* sinks_[2];
  int open_ = 0;
  bool reaped_ = false;
  // Holds the child's wait status only once runUntil has returned true.
  int status_ = 0;
};

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  const bool unprivileged = options.asUnprivilegedUser && geteuid() == 0;
  std::vector<std::string> arguments = argv;
  // Lives until RunProcess returns, so the copy stays in place for the whole run.
  std::unique_ptr<TemporaryDirectory> programCopy;
  if (unprivileged && !OthersReach(argv.at(0))) {
    programCopy = std::make_unique<TemporaryDirectory>();
    const fs::path copy = fs::path(programCopy->path()) / fs::path(argv[0]).filename();
    fs::copy_file(argv[0], copy);
    fs::permissions(programCopy->path(), fs::perms::owner_all | fs::perms::group_exec |
                                             fs::perms::group_read | fs::perms::others_exec |
                                             fs::perms::others_read);
    arguments[0] = copy.string();
  }

  // Everything the child needs is made before fork: after it, only system calls.
  std::vector<char*> args = Pointers(arguments);
  std::vector<char*> environment =
      Pointers(options.environment.value_or(std::vector<std::string>{}));
  const Stream input = OpenFile(options.standardInput, O_RDONLY);
  const Stream output = options.standardOutputFile.empty()
                            ? OpenPipe()
                            : OpenFile(options.standardOutputFile, O_WRONLY | O_CREAT | O_TRUNC);
  // With a shared stream only output has a reading end, so both streams arrive in standardOutput
  // in the order written.
  const Stream error = options.standardErrorToOutput ? Stream{output.childEnd, -1}
                       : options.standardErrorFile.empty()
                           ? OpenPipe()
                           : OpenFile(options.standardErrorFile, O_WRONLY | O_CREAT | O_TRUNC);

  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    setpgid(0, 0);
    if (dup2(input.childEnd, STDIN_FILENO) < 0 || dup2(output.childEnd, STDOUT_FILENO) < 0 ||
        dup2(error.childEnd, STDERR_FILENO) < 0) {
      _exit(126);
    }
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) _exit(126);
    // The groups go before the user, because after setuid the process no longer has the right to
    // change them.
    if (unprivileged && (setgroups(0, nullptr) != 0 || setgid(UnprivilegedUser) != 0 ||
                         setuid(UnprivilegedUser) != 0)) {
      _exit(126);
    }
    execve(args[0], args.data(), options.environment ? environment.data() : environ);
    // Reached only when execve fails. The caller sees 127 for that and 126 for a failed
    // preparation; _exit skips the exit handlers and stdio buffers inherited from the parent.
    _exit(127);
  }
  setpgid(child, child);  // as the child does, whichever comes first
  close(input.childEnd);
  // While the parent held this writing end, the pipe would never report its end.
  close(output.childEnd);
  // A shared error stream is the same descriptor as output, already closed above.
  if (!options.standardErrorToOutput) close(error.childEnd);

  ProcessResult result;
  Collector collector(child, output.parentEnd, error.parentEnd, result);
  std::optional<Clock::time_point> deadline;
  if (options.timeLimit) deadline = Clock::now() + *options.timeLimit;
  if (!collector.runUntil(deadline)) {
    result.finishedInTime = false;
    // The child is not yet reaped here, so its number cannot have passed to another process group.
    kill(-child, SIGTERM);
    if (!collector.runUntil(Clock::now() + TermGrace)) {
      kill(-child, SIGKILL);
      collector.runUntil(std::nullopt);
    }
  }
  // A program ended by a signal keeps exitCode -1; one that catches SIGTERM and exits still
  // reports its code, with finishedInTime false.
  if (WIFEXITED(collector.status())) result.exitCode = WEXITSTATUS(collector.status());
  return result;
}

}  // namespace quillet::test_support
