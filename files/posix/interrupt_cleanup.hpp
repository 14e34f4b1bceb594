// The temporary files of a run removed when SIGINT, SIGTERM or SIGHUP ends it,
// and SIGXFSZ ignored so that a file-size limit is a write that fails.
#pragma once
#include <signal.h>

#include <string>

namespace quillet::files::posix {

// Installs the handlers, once.  A signal ignored when the program started (as
// nohup leaves SIGHUP) stays ignored.
void PrepareForWrites();

// A temporary file that the handlers remove; forgotten once renamed or removed.
void RegisterTemporary(const std::string& name);
void ForgetTemporary(const std::string& name);

// SIGINT, SIGTERM and SIGHUP held while it lives: one that comes meanwhile acts
// when it ends.
class HeldSignals {
 public:
  HeldSignals();
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t before_;
};

}  // namespace quillet::files::posix
