#include "harness/dosbox/dosbox_run.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "harness/support/files.hpp"
#include "harness/support/process.hpp"

extern char** environ;

namespace quillet::dosbox {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TemporaryDirectory;
using testing::WriteFile;

// The folders of one run's drives: C in folder/C, D in folder/D.
fs::path DriveFolder(const TemporaryDirectory& folder, char letter) {
  return fs::path(folder.path()) / std::string(1, letter);
}

bool IsShortNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string("_-$~!#&'()@^{}").find(c) != std::string::npos;
}

// NAME or NAME.EXT with 1 to 8 and 0 to 3 characters, in capitals.
bool IsShortName(const std::string& component) {
  const size_t dot = component.find('.');
  const std::string name = component.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : component.substr(dot + 1);
  if (name.empty() || name.size() > 8 || extension.size() > 3) return false;
  if (dot != std::string::npos && extension.empty()) return false;
  for (char c : name + extension) {
    if (!IsShortNameChar(c)) return false;
  }
  return true;
}

struct DrivePath {
  char drive;
  fs::path relative;
};

// "SUB/IN.TXT" on C:, or "D:DATA/IN.TXT".
DrivePath Split(const std::string& name) {
  DrivePath result{'C', {}};
  std::string rest = name;
  if (rest.size() >= 2 && rest[1] == ':' && rest[0] >= 'C' && rest[0] <= 'Z') {
    result.drive = rest[0];
    rest = rest.substr(2);
  }
  if (rest.empty() || rest.back() == '/') {
    throw std::invalid_argument("not a file name: " + name);
  }
  std::stringstream components(rest);
  std::string component;
  while (std::getline(components, component, '/')) {
    if (!IsShortName(component)) {
      throw std::invalid_argument("not a DOS 8.3 name in capitals: " + name);
    }
    result.relative /= component;
  }
  return result;
}

std::string MachineName(VideoCard videoCard) {
  switch (videoCard) {
    case VideoCard::Ega:
      return "ega";
    case VideoCard::Cga:
      return "cga";
    case VideoCard::Hercules:
      return "hercules";
    case VideoCard::Vga:
      break;
  }
  return "svga_s3";
}

std::string Configuration(const TemporaryDirectory& folder, const std::vector<char>& drives,
                          VideoCard videoCard) {
  std::ostringstream conf;
  conf << "[sdl]\noutput=surface\nusescancodes=false\nwaitonerror=false\n"
       << "[dosbox]\nmachine=" << MachineName(videoCard) << "\nmemsize=16\n"
       << "[cpu]\ncore=normal\ncycles=fixed 20000\n"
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
  for (char drive : drives) {
    conf << "mount " << static_cast<char>(drive - 'A' + 'a') << " \""
         << DriveFolder(folder, drive).string() << "\"\n";
  }
  conf << "c:\ncall " << RunnerFolder << "\\RUN.BAT\nexit\n";
  return conf.str();
}

std::string BatchFile(const std::vector<std::string>& lines) {
  std::string batch = "@ECHO OFF\r\n";
  for (const std::string& line : lines) batch += line + "\r\n";
  return batch;
}

std::vector<std::string> Environment(const fs::path& home) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    const std::string name = variable.substr(0, variable.find('='));
    if (name == "HOME" || name == "DISPLAY" || name == "WAYLAND_DISPLAY" ||
        name.rfind("SDL_", 0) == 0 || name.rfind("XDG_", 0) == 0) {
      continue;
    }
    environment.push_back(variable);
  }
  environment.push_back("HOME=" + home.string());
  environment.push_back("SDL_VIDEODRIVER=dummy");
  environment.push_back("SDL_AUDIODRIVER=dummy");
  return environment;
}

void GiveTo(const fs::path& root, uid_t user) {
  if (chown(root.c_str(), user, user) != 0) throw std::runtime_error("chown failed");
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (chown(entry.path().c_str(), user, user) != 0) throw std::runtime_error("chown failed");
  }
}

std::map<std::string, std::string> FilesBelow(const fs::path& root, const std::string& prefix,
                                              const std::optional<fs::path>& skip) {
  std::map<std::string, std::string> files;
  if (!fs::exists(root)) return files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    if (skip && it->path() == *skip) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file()) continue;
    files[prefix + fs::relative(it->path(), root).generic_string()] = ReadFile(it->path().string());
  }
  return files;
}

std::string Executable() {
#ifdef QUILLET_DOSBOX_EXECUTABLE
  return QUILLET_DOSBOX_EXECUTABLE;
#else
  return "/usr/bin/dosbox";
#endif
}

}  // namespace

std::string HelperProgram(const std::string& name) {
  return ReadFile(std::string(QUILLET_DOSBOX_HELPER_DIR) + "/" + name);
}

DosboxResult RunDosbox(const DosboxRequest& request) {
  TemporaryDirectory folder;
  std::vector<char> drives{'C'};
  bool anyReadOnly = false;
  for (const auto& [name, file] : request.files) {
    const DrivePath where = Split(name);
    if (where.relative.begin()->string() == "RUNNER" && where.drive == 'C') {
      throw std::invalid_argument("C:\\RUNNER is the runner's own folder: " + name);
    }
    const fs::path path = DriveFolder(folder, where.drive) / where.relative;
    WriteFile(path.string(), file.bytes);
    if (file.readOnly) {
      fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      anyReadOnly = true;
    }
    if (std::find(drives.begin(), drives.end(), where.drive) == drives.end()) {
      drives.push_back(where.drive);
    }
  }
  const fs::path runner = DriveFolder(folder, 'C') / "RUNNER";
  fs::create_directories(runner);
  for (const std::string& helper : request.helpers) {
    WriteFile((runner / helper).string(), HelperProgram(helper));
  }
  for (const auto& [name, bytes] : request.runnerFiles) {
    if (!IsShortName(name)) throw std::invalid_argument("not a DOS 8.3 name: " + name);
    WriteFile((runner / name).string(), bytes);
  }
  WriteFile((runner / "RUN.BAT").string(), BatchFile(request.batchLines));
  const fs::path home = fs::path(folder.path()) / "home";
  fs::create_directories(home);
  const fs::path configuration = fs::path(folder.path()) / "dosbox.conf";
  WriteFile(configuration.string(), Configuration(folder, drives, request.videoCard));

  testing::ProcessOptions options;
  options.directory = folder.path();
  options.environment = Environment(home);
  options.standardErrorToOutput = true;
  options.timeLimit = request.timeLimit;
  // Root writes read-only files: a read-only file stays so only for another user.
  if (anyReadOnly && geteuid() == 0) {
    GiveTo(folder.path(), testing::UnprivilegedUser);
    options.asUnprivilegedUser = true;
  }
  const testing::ProcessResult process =
      testing::RunProcess({Executable(), "-conf", configuration.string()}, options);

  DosboxResult result;
  result.finishedInTime = process.finishedInTime;
  result.log = process.standardOutput;
  for (char drive : drives) {
    const std::string prefix = drive == 'C' ? "" : std::string(1, drive) + ":";
    const std::optional<fs::path> skip =
        drive == 'C' ? std::optional<fs::path>(runner) : std::nullopt;
    result.files.merge(FilesBelow(DriveFolder(folder, drive), prefix, skip));
  }
  result.runnerFiles = FilesBelow(runner, "", std::nullopt);
  return result;
}

}  // namespace quillet::dosbox
