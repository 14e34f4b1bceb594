#include "harness/dosbox/screen_captures.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

#include "harness/dosbox/drive_folders.hpp"
#include "harness/support/files.hpp"
#include "harness/support/process.hpp"
#include "quillet/picture/png_file.hpp"

extern char** environ;

namespace quillet::dosbox {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const std::string Xvfb = QUILLET_XVFB_EXECUTABLE;
const std::string Xdotool = QUILLET_XDOTOOL_EXECUTABLE;

// How often the run looks for a held moment's file or DOSBox's end.
constexpr auto PollInterval = 20ms;
// How often a screen awaited is photographed again.
constexpr auto RetakeInterval = 200ms;
// A screenshot is written at the next frame DOSBox draws, and at once; a
// Ctrl-F5 that brought none by then is typed again.
constexpr auto ScreenshotLimit = 20s;
constexpr auto ScreenshotRetry = 2s;
// A key HOLD.COM did not take by then is typed again.
constexpr auto KeyRetry = 2s;
// How long DOSBox's window may take to show.
constexpr auto FocusLimit = 20s;
// How long a program gets to end after SIGTERM before SIGKILL.
constexpr auto TermGrace = 3s;

std::vector<char*> Pointers(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

std::vector<std::string> ThisEnvironment() {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  return environment;
}

// A program running beside the test, in a process group of its own, its
// standard output and error appended to a log; `passed`, when given, becomes its
// descriptor 3.  The group is ended with it.
class Background {
 public:
  Background(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
             const fs::path& log, int passed = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (passed >= 0) posix_spawn_file_actions_adddup2(&actions, passed, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    for (int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, signal);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    const std::vector<char*> args = Pointers(argv);
    const std::vector<char*> env = Pointers(environment);
    const int error =
        posix_spawn(&pid_, argv[0].c_str(), &actions, &attributes, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) throw std::runtime_error("cannot start " + argv[0]);
  }
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;
  ~Background() { stop(); }

  // True once it has ended (and been reaped).
  bool ended() {
    if (pid_ < 0) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    pid_ = -1;
    return true;
  }

  void stop() {
    if (pid_ < 0) return;
    kill(-pid_, SIGTERM);
    const Clock::time_point deadline = Clock::now() + TermGrace;
    while (!ended() && Clock::now() < deadline) std::this_thread::sleep_for(PollInterval);
    if (pid_ < 0) return;
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

// An X server of its own on the first free display, which it names once it
// listens (-displayfd).
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const fs::path& log) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    // Above 3, so that the child's dup2 to 3 always clears close-on-exec.
    const int passed = fcntl(ends[1], F_DUPFD_CLOEXEC, 10);
    close(ends[1]);
    server_.emplace(std::vector<std::string>{Xvfb, "-displayfd", "3", "-nolisten", "tcp", "-screen",
                                             "0", "1024x768x24"},
                    ThisEnvironment(), log, passed);
    close(passed);
    std::string number;
    const Clock::time_point deadline = Clock::now() + 30s;
    while (number.find('\n') == std::string::npos && Clock::now() < deadline) {
      pollfd wait{ends[0], POLLIN, 0};
      if (poll(&wait, 1, 100) <= 0) continue;
      char buffer[32];
      const ssize_t got = read(ends[0], buffer, sizeof buffer);
      if (got <= 0) break;
      number.append(buffer, static_cast<size_t>(got));
    }
    close(ends[0]);
    if (number.find('\n') == std::string::npos)
      throw std::runtime_error("Xvfb named no display: " + test_support::ReadFile(log.string()));
    name_ = ":" + number.substr(0, number.find('\n'));
  }
  const std::string& name() const { return name_; }

 private:
  std::optional<Background> server_;
  std::string name_;
};

// DOSBox's window on the display: keys typed into it, its screenshots read.
class DosboxWindow {
 public:
  DosboxWindow(const VirtualDisplay& display, fs::path captures)
      : display_(display), captures_(std::move(captures)) {}

  test_support::ProcessResult xdotool(const std::vector<std::string>& words) const {
    std::vector<std::string> argv{Xdotool};
    argv.insert(argv.end(), words.begin(), words.end());
    test_support::ProcessOptions options;
    options.environment = ThisEnvironment();
    std::erase_if(*options.environment,
                  [](const std::string& v) { return v.starts_with("DISPLAY="); });
    options.environment->push_back("DISPLAY=" + display_.name());
    options.timeLimit = 30s;
    test_support::ProcessResult run = test_support::RunProcess(argv, options);
    if (run.exitCode != 0) {
      complaints_ += "xdotool " + words.front() + ": exit " + std::to_string(run.exitCode) + " " +
                     run.standardError;
    }
    return run;
  }

  // What went wrong with xdotool, for the run's log.
  const std::string& complaints() const { return complaints_; }

  // DOSBox's window, found once it shows and given the keyboard; SDL may map
  // it, or another for a video mode, a moment after it is found.
  bool focus() {
    const Clock::time_point deadline = Clock::now() + FocusLimit;
    while (Clock::now() < deadline) {
      const test_support::ProcessResult found =
          xdotool({"search", "--sync", "--onlyvisible", "--name", "DOSBox"});
      const std::string window = found.standardOutput.substr(0, found.standardOutput.find('\n'));
      if (found.exitCode == 0 && !window.empty() &&
          xdotool({"windowfocus", "--sync", window}).exitCode == 0)
        return true;
      std::this_thread::sleep_for(RetakeInterval);
    }
    return false;
  }

  void type(const std::string& key) const { xdotool({"key", key}); }

  // A screenshot: Ctrl-F5, and the new PNG DOSBox writes, once it decodes.  A
  // key DOSBox missed (its window busy being set up) is typed again.
  std::optional<picture::Picture> screenshot() {
    const Clock::time_point deadline = Clock::now() + ScreenshotLimit;
    while (Clock::now() < deadline) {
      markWritten();
      type("ctrl+F5");
      const Clock::time_point retry = std::min(deadline, Clock::now() + ScreenshotRetry);
      while (Clock::now() < retry) {
        std::this_thread::sleep_for(PollInterval);
        if (auto picture = newPicture()) return picture;
      }
      focus();  // the window found anew: SDL may have made another for a video mode
    }
    return std::nullopt;
  }

 private:
  // The screenshots so far, so that only the next one counts.
  void markWritten() {
    if (!fs::exists(captures_)) return;
    for (const fs::directory_entry& entry : fs::directory_iterator(captures_))
      seen_.insert(entry.path().filename().string());
  }

  std::optional<picture::Picture> newPicture() {
    if (!fs::exists(captures_)) return std::nullopt;
    for (const fs::directory_entry& entry : fs::directory_iterator(captures_)) {
      const std::string name = entry.path().filename().string();
      if (entry.path().extension() != ".png" || seen_.contains(name)) continue;
      std::string error;
      if (auto picture = picture::ReadPng(entry.path().string(), error)) {
        seen_.insert(name);
        return picture;
      }
    }
    return std::nullopt;
  }

  const VirtualDisplay& display_;
  fs::path captures_;
  std::set<std::string> seen_;
  mutable std::string complaints_;
};

}  // namespace

CapturedRun RunDosboxCapturing(const DosboxRequest& given,
                               const std::vector<ScreenMoment>& moments) {
  for (const auto& [name, file] : given.files) {
    if (file.readOnly) throw std::invalid_argument("no read-only file in a captured run: " + name);
  }
  DosboxRequest request = given;
  if (std::find(request.helpers.begin(), request.helpers.end(), HoldHelper) ==
      request.helpers.end()) {
    request.helpers.push_back(HoldHelper);
  }
  const Clock::time_point deadline = Clock::now() + request.timeLimit;
  test_support::TemporaryDirectory folder;
  const fs::path root = folder.path();
  const DriveLayout layout = LayOutDrives(root, request);
  const fs::path home = root / "home";
  const fs::path captures = root / "captures";
  fs::create_directories(home);
  const fs::path configuration = root / "dosbox.conf";
  test_support::WriteFile(
      configuration.string(),
      DosboxConfiguration(root.string(), layout.drives, request.videoCard, captures.string()));

  CapturedRun result;
  std::string note;
  const fs::path log = root / "dosbox.log";
  {
    VirtualDisplay display(root / "xvfb.log");
    DosboxWindow window(display, captures);
    Background dosbox({DosboxExecutable(), "-conf", configuration.string()},
                      DosboxEnvironment(home.string(), display.name()), log);
    bool reached = window.focus();
    if (!reached) note = "DOSBox's window was not found\n";
    for (const ScreenMoment& moment : moments) {
      if (!reached) break;
      std::optional<picture::Picture> picture;
      if (!moment.heldBy.empty()) {
        const fs::path sign = DriveFolder(root, 'C') / "RUNNER" / moment.heldBy;
        while (!fs::exists(sign) && !dosbox.ended() && Clock::now() < deadline)
          std::this_thread::sleep_for(PollInterval);
        // DOSBox draws a frame a part at a time, so a screenshot may hold parts
        // drawn before the moment: it has settled when two in a row agree.
        std::optional<picture::Picture> last;
        while (fs::exists(sign) && Clock::now() < deadline) {
          std::optional<picture::Picture> taken = window.screenshot();
          if (!taken) break;
          if (last && *taken == *last) {
            picture = std::move(taken);
            break;
          }
          last = std::move(taken);
        }
        if (!picture && last) {
          note = "the screen of moment " + std::to_string(result.pictures.size()) +
                 " did not settle\n";
          picture = std::move(last);
        }
      } else {
        while (!dosbox.ended()) {
          picture = window.screenshot();
          if (!picture || !moment.awaited || moment.awaited(*picture)) break;
          if (Clock::now() >= deadline) {
            reached = false;  // the difference is the test's to show
            break;
          }
          std::this_thread::sleep_for(RetakeInterval);
        }
      }
      if (!picture) {
        note = "no picture of moment " + std::to_string(result.pictures.size()) +
               (dosbox.ended() ? ": DOSBox had ended\n" : "\n");
        reached = false;
        break;
      }
      result.pictures.push_back(std::move(*picture));
      if (!reached) break;
      window.type(moment.keyAfter);
      if (!moment.heldBy.empty()) {
        // HOLD deletes its file when the key comes; a key DOSBox missed is typed again.
        const fs::path sign = DriveFolder(root, 'C') / "RUNNER" / moment.heldBy;
        Clock::time_point retype = Clock::now() + KeyRetry;
        while (fs::exists(sign) && !dosbox.ended() && Clock::now() < deadline) {
          std::this_thread::sleep_for(PollInterval);
          if (Clock::now() < retype) continue;
          window.focus();
          window.type(moment.keyAfter);
          retype = Clock::now() + KeyRetry;
        }
      }
    }
    while (reached && !dosbox.ended() && Clock::now() < deadline)
      std::this_thread::sleep_for(PollInterval);
    result.run.finishedInTime = reached && dosbox.ended();
    dosbox.stop();
    note += window.complaints();
  }
  result.run.log = note + (fs::exists(log) ? test_support::ReadFile(log.string()) : "");
  CollectDrives(root, layout.drives, result.run);
  return result;
}

}  // namespace quillet::dosbox
