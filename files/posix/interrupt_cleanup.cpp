#include "files/posix/interrupt_cleanup.hpp"

#include <unistd.h>

#include <algorithm>
#include <vector>

namespace quillet::files::posix {
namespace {

constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Changed only with the signals held, so that the handler never sees it half
// changed; never freed, so that it outlives every static destructor.
std::vector<std::string>& Temporaries() {
  static auto* names = new std::vector<std::string>();
  return *names;
}

// Only async-signal-safe calls: unlink, then the signal's own default action,
// so that the shell sees the program ended by it.
void RemoveTemporariesAndEnd(int signal) {
  for (const std::string& name : Temporaries()) unlink(name.c_str());
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  raise(signal);
}

sigset_t EndingSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : EndingSignals) sigaddset(&set, signal);
  return set;
}

}  // namespace

void PrepareForWrites() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  Temporaries().reserve(64);
  signal(SIGXFSZ, SIG_IGN);
  for (int number : EndingSignals) {
    struct sigaction before {};
    sigaction(number, nullptr, &before);
    if (before.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndEnd;
    action.sa_mask = EndingSignalSet();
    sigaction(number, &action, nullptr);
  }
}

void RegisterTemporary(const std::string& name) {
  HeldSignals held;
  Temporaries().push_back(name);
}

void ForgetTemporary(const std::string& name) {
  HeldSignals held;
  std::vector<std::string>& names = Temporaries();
  const auto found = std::find(names.begin(), names.end(), name);
  if (found != names.end()) names.erase(found);
}

HeldSignals::HeldSignals() {
  const sigset_t set = EndingSignalSet();
  sigprocmask(SIG_BLOCK, &set, &before_);
}

HeldSignals::~HeldSignals() {
  sigprocmask(SIG_SETMASK, &before_, nullptr);
}

}  // namespace quillet::files::posix
