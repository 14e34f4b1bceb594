/*
 * Prepares a folder for one DOS run, starts DOSBox on it and reads back what it left. RunDosbox
 * sets the order: the drives are laid out first, because the configuration mounts the drives of
 * that layout; home folder and configuration follow, then any change of owner, the process itself
 * and the collecting of the drives. Configuration, environment and program path come from
 * functions that keep no state between calls, so another runner can combine them around its own
 * way of starting the emulator.
 */
#include "harness/dosbox/dosbox_run.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "harness/dosbox/drive_folders.hpp"
#include "harness/support/files.hpp"
#include "harness/support/process.hpp"

// POSIX leaves the declaration of this null-terminated array of "NAME=value" strings to the
// program.
extern char** environ;

namespace quillet::dosbox {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::TemporaryDirectory;
using test_support::WriteFile;

}  // namespace

std::string DosboxConfiguration(const std::string& root, const std::vector<char>& drives,
                                VideoCard videoCard, const std::string& captures) {
  if (videoCard == VideoCard::Mda) throw std::invalid_argument("DOSBox 0.74 has no MDA machine");
  std::ostringstream conf;
  // The captures setting belongs to [dosbox], so it has to be written before another section
  // header follows.
  conf << "[sdl]\noutput=surface\nusescancodes=false\nwaitonerror=false\n"
       << "[dosbox]\nmachine=" << MachineName(videoCard) << "\nmemsize=16\n";
  // The screenshots: the emulated screen's own pixels, every frame drawn.
  if (!captures.empty())
    conf << "captures=" << captures << "\n[render]\nframeskip=0\naspect=false\nscaler=none\n";
  // A fixed cycle count keeps the emulated speed from adapting to the host. [autoexec] must stay
  // the last section, since the mounts and commands written below become its lines.
  conf << "[cpu]\ncore=normal\ncycles=fixed 20000\n"
       << "[mixer]\nnosound=true\n"
       << "[midi]\nmpu401=none\nmididevice=none\n"
       << "[sblaster]\nsbtype=none\n"
       << "[gus]\ngus=false\n"
       << "[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n"
       << "[joystick]\njoysticktype=none\n"
       << "[serial]\nserial1=disabled\nserial2=disabled\nserial3=disabled\nserial4=disabled\n"
       << "[ipx]\nipx=false\n"
       << "[dos]\nkeyboardlayout=none\n"
       << "[autoexec]\n";
  // Expects capital letters: 'D' gives 'D' - 'A' + 'a' = 'd' and the line mount d "<root>/D". The
  // quotes keep a root with spaces in one argument.
  for (char drive : drives) {
    conf << "mount " << static_cast<char>(drive - 'A' + 'a') << " \""
         << DriveFolder(root, drive).string() << "\"\n";
  }
  // Without "call" the shell would not come back from RUN.BAT to reach "exit", and DOSBox would
  // stay open until the time limit.
  conf << "c:\ncall " << RunnerFolder << "\\RUN.BAT\nexit\n";
  return conf.str();
}

// Copies this process's environment without the variables that steer home, display and SDL, then
// adds its own values, so that no name set here appears twice.
std::vector<std::string> DosboxEnvironment(const std::string& home, const std::string& display) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    const std::string name = variable.substr(0, variable.find('='));
    // rfind with position 0 tests for a prefix only. The XDG_ variables go too, because they can
    // name configuration folders outside the new HOME.
    if (name == "HOME" || name == "DISPLAY" || name == "WAYLAND_DISPLAY" ||
        name.rfind("SDL_", 0) == 0 || name.rfind("XDG_", 0) == 0) {
      continue;
    }
    environment.push_back(variable);
  }
  environment.push_back("HOME=" + home);
  // With a display named, SDL_VIDEODRIVER stays unset and SDL chooses its video driver itself.
  if (display.empty()) {
    environment.push_back("SDL_VIDEODRIVER=dummy");
  } else {
    environment.push_back("DISPLAY=" + display);
  }
  environment.push_back("SDL_AUDIODRIVER=dummy");
  return environment;
}

namespace {

// The root needs its own chown, since the iterator yields only what lies below it. The user's
// number serves as the group's number as well.
void GiveTo(const fs::path& root, uid_t user) {
  if (chown(root.c_str(), user, user) != 0) throw std::runtime_error("chown failed");
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (chown(entry.path().c_str(), user, user) != 0) throw std::runtime_error("chown failed");
  }
}

}  // namespace

std::string DosboxExecutable() {
#ifdef QUILLET_DOSBOX_EXECUTABLE
  return QUILLET_DOSBOX_EXECUTABLE;
#else
  return "/usr/bin/dosbox";
#endif
}

// There is no default case, so a compiler can warn about an enumerator left out; Vga leaves the
// switch for the return at the end.
std::string MachineName(VideoCard videoCard) {
  switch (videoCard) {
    case VideoCard::PlainVga:
      return "vgaonly";
    case VideoCard::Ega:
      return "ega";
    case VideoCard::Cga:
      return "cga";
    case VideoCard::Hercules:
      return "hercules";
    case VideoCard::Mda:
      return "mda";
    case VideoCard::Vga:
      break;
  }
  return "svga_s3";
}

std::string HelperProgram(const std::string& name) {
  return ReadFile(std::string(QUILLET_DOSBOX_HELPER_DIR) + "/" + name);
}

DosboxResult RunDosbox(const DosboxRequest& request) {
  TemporaryDirectory folder;
  // Drive folders have one-letter names, so "home" and "dosbox.conf" can lie beside them in the
  // same root.
  const DriveLayout layout = LayOutDrives(folder.path(), request);
  const fs::path home = fs::path(folder.path()) / "home";
  fs::create_directories(home);
  const fs::path configuration = fs::path(folder.path()) / "dosbox.conf";
  WriteFile(configuration.string(),
            DosboxConfiguration(folder.path(), layout.drives, request.videoCard));

  test_support::ProcessOptions options;
  options.directory = folder.path();
  options.environment = DosboxEnvironment(home.string());
  options.standardErrorToOutput = true;
  options.timeLimit = request.timeLimit;
  // Root writes read-only files: a read-only file stays so only for another user.
  if (layout.anyReadOnly && geteuid() == 0) {
    // Must come after the last file is written, so that the home folder and configuration change
    // owner too and the other user can write there.
    GiveTo(folder.path(), test_support::UnprivilegedUser);
    options.asUnprivilegedUser = true;
  }
  const test_support::ProcessResult process =
      test_support::RunProcess({DosboxExecutable(), "-conf", configuration.string()}, options);

  DosboxResult result;
  result.finishedInTime = process.finishedInTime;
  result.log = process.standardOutput;
  // Done after a timeout as well: the result then holds whatever files the run got to write, with
  // finishedInTime false.
  CollectDrives(folder.path(), layout.drives, result);
  return result;
}

}  // namespace quillet::dosbox
