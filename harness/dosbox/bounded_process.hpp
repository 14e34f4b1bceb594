// A host program run with a time limit, in a process group of its own so that
// the whole group can be ended.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quillet::dosbox {

struct BoundedProcess {
  std::vector<std::string> argv;         // argv[0] is the program's path
  std::vector<std::string> environment;  // "NAME=value", the whole environment
  std::string outputFile;                // standard output and standard error go here
  std::chrono::milliseconds timeLimit{30000};
  std::optional<uid_t> runAs;  // a user and group to switch to (needs root)
};

struct BoundedOutcome {
  bool finishedInTime = false;
  int exitStatus = -1;  // -1 when it did not exit normally
};

// Runs the program with standard input from /dev/null.  At the time limit the
// group gets SIGTERM, and SIGKILL if it still runs a few seconds later.
BoundedOutcome RunBounded(const BoundedProcess& process);

}  // namespace quillet::dosbox
