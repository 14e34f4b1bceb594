/*
 * Maps the names of a request's files to host paths below one folder a drive, and maps them back
 * after the run. Split checks a name and parts it into drive and relative path, and DriveFolder
 * gives the same place for writing and reading, so "D:DATA/IN.TXT" is stored as root/D/DATA/IN.TXT
 * and comes back under its old name. The drive list LayOutDrives returns has to reach
 * CollectDrives, which looks only into the drives it is given.
 */
#include "harness/dosbox/drive_folders.hpp"

#include <algorithm>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "harness/support/files.hpp"

namespace quillet::dosbox {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::WriteFile;

bool IsShortNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string("_-$~!#&'()@^{}").find(c) != std::string::npos;
}

// NAME or NAME.EXT with 1 to 8 and 0 to 3 characters, in capitals.
bool IsShortName(const std::string& component) {
  // The first dot divides the name, so a second one lands in the extension and fails the character
  // check: "A.B.C" is refused. "." and ".." fail for their empty name, which keeps a path from
  // climbing out of its drive folder.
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
  // A prefix outside C: to Z: is not cut off; in "A:X.TXT" the colon then fails the 8.3 check.
  DrivePath result{'C', {}};
  std::string rest = name;
  if (rest.size() >= 2 && rest[1] == ':' && rest[0] >= 'C' && rest[0] <= 'Z') {
    result.drive = rest[0];
    rest = rest.substr(2);
  }
  // getline yields no empty last component, so "SUB/" would pass as a file SUB without this test.
  // Empty components elsewhere, as in "A//B", are refused by IsShortName. The relative path is
  // therefore never empty, which LayOutDrives relies on when it reads its first component.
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

std::string BatchFile(const std::vector<std::string>& lines) {
  std::string batch = "@ECHO OFF\r\n";
  for (const std::string& line : lines) batch += line + "\r\n";
  return batch;
}

// Keys are the prefix plus the path relative to root, with "/" on every host. A missing root gives
// an empty map, and empty directories leave no trace.
std::map<std::string, std::string> FilesBelow(const fs::path& root, const std::string& prefix,
                                              const std::optional<fs::path>& skip) {
  std::map<std::string, std::string> files;
  if (!fs::exists(root)) return files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    if (skip && it->path() == *skip) {
      // Acts on the next increment only, so it has to be called while the iterator still stands on
      // the skipped folder.
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file()) continue;
    files[prefix + fs::relative(it->path(), root).generic_string()] = ReadFile(it->path().string());
  }
  return files;
}

}  // namespace

fs::path DriveFolder(const fs::path& root, char drive) {
  return root / std::string(1, drive);
}

DriveLayout LayOutDrives(const fs::path& root, const DosboxRequest& request) {
  DriveLayout layout{{'C'}, false};
  for (const auto& [name, file] : request.files) {
    const DrivePath where = Split(name);
    // Only C: is reserved: "D:RUNNER/X.TXT" is allowed, while a plain file "RUNNER" on C: is
    // refused too.
    if (where.relative.begin()->string() == "RUNNER" && where.drive == 'C') {
      throw std::invalid_argument("C:\\RUNNER is the runner's own folder: " + name);
    }
    const fs::path path = DriveFolder(root, where.drive) / where.relative;
    WriteFile(path.string(), file.bytes);
    if (file.readOnly) {
      // Set after writing, since an ordinary user could not write the file once its permissions
      // are replaced by read-only ones.
      fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      layout.anyReadOnly = true;
    }
    if (std::find(layout.drives.begin(), layout.drives.end(), where.drive) == layout.drives.end()) {
      layout.drives.push_back(where.drive);
    }
  }
  const fs::path runner = DriveFolder(root, 'C') / "RUNNER";
  fs::create_directories(runner);
  for (const std::string& helper : request.helpers) {
    WriteFile((runner / helper).string(), HelperProgram(helper));
  }
  for (const auto& [name, bytes] : request.runnerFiles) {
    // This also keeps runner files directly in the folder, as "/" is no short-name character.
    if (!IsShortName(name)) throw std::invalid_argument("not a DOS 8.3 name: " + name);
    WriteFile((runner / name).string(), bytes);
  }
  WriteFile((runner / "RUN.BAT").string(), BatchFile(request.batchLines));
  return layout;
}

void CollectDrives(const fs::path& root, const std::vector<char>& drives, DosboxResult& result) {
  const fs::path runner = DriveFolder(root, 'C') / "RUNNER";
  for (char drive : drives) {
    const std::string prefix = drive == 'C' ? "" : std::string(1, drive) + ":";
    const std::optional<fs::path> skip =
        drive == 'C' ? std::optional<fs::path>(runner) : std::nullopt;
    // merge keeps an entry already present, but the prefixes keep the drives' names apart.
    result.files.merge(FilesBelow(DriveFolder(root, drive), prefix, skip));
  }
  result.runnerFiles = FilesBelow(runner, "", std::nullopt);
}

}  // namespace quillet::dosbox
