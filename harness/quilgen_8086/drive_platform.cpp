/*
 * Gives the generator its platform on a simulated drive, with DOS failures and a Ctrl-Break that
 * come at chosen calls. The file and directory methods first pass through call, which counts the
 * request and may fail it before the drive sees it. Open files are remembered by handle and name
 * so that isSameFile can compare names later. Console and standard output are gathered in strings
 * and bypass the counting, so they neither fail nor bring on the break.
 */
#include "drive_platform.hpp"

#include <algorithm>

#include "common/pc_services.hpp"
#include "generator/core/output_name.hpp"
#include "generator/platform/dos/dos_names.hpp"

namespace quillet::quilgen_8086 {
namespace {

using namespace pc;  // the DOS services, named once in common/pc_services.def
constexpr size_t DirectoryBufferSize = 64;

}  // namespace

DrivePlatform::DrivePlatform(const pcsim::DriveSettings& drive,
                             std::optional<unsigned> breakAfterCall)
    : drive_(drive), failures_(drive.failures), breakAfterCall_(breakAfterCall) {}

// Two counts run here: one for each function, which the failures go by, and one over all functions
// for the break. A failure for call 2 of the read function hits the second read, however many
// opens came between. The break is noted before the failures are looked at, so a failing call can
// raise it too.
bool DrivePlatform::call(uint8_t function, DosError& error) {
  ++callsOf_[function];
  if (breakAfterCall_ && ++calls_ == *breakAfterCall_) breakFlag_ = true;
  for (const pcsim::DosFailure& failure : failures_) {
    if (failure.function == function && failure.call == callsOf_[function]) {
      error = failure.error;
      return false;
    }
  }
  return true;
}

// Longer names are shortened without an error, and the shortened name is also the one remembered
// for isSameFile.
std::string DrivePlatform::cut(const char* name) const {
  std::string text(name);
  text.resize(std::min(text.size(), size_t{dos::MaxDosNameLength}));
  return text;
}

DosError DrivePlatform::open(const char* name, OpenAccess access, FileHandle& handle) {
  DosError error = 0;
  const std::string dosName = cut(name);
  if (!call(DosOpenFile, error)) return error;
  uint16_t opened = 0;
  if (DosError e = drive_.open(dosName, static_cast<uint8_t>(access), opened)) return e;
  uint16_t information = 0;
  // DOS opens a device's name like a file's, so the handle is asked what it is; a device is closed
  // again and reported as not found. A failure of the query itself does not fail the open: the
  // handle is then taken for a file. Query and close count as calls of their own.
  if (call(DosDeviceControl, error) && drive_.deviceInformation(opened, information) == 0 &&
      (information & pcsim::Drive::DeviceInformationIsDevice)) {
    if (call(DosCloseFile, error)) drive_.close(opened);
    return dos_error::FileNotFound;
  }
  handle = opened;
  names_.emplace_back(handle, dosName);
  return dos_error::None;
}

DosError DrivePlatform::create(const char* name, FileHandle& handle) {
  DosError error = 0;
  const std::string dosName = cut(name);
  if (!call(DosCreateFile, error)) return error;
  uint16_t created = 0;
  if (DosError e = drive_.create(dosName, created)) return e;
  handle = created;
  names_.emplace_back(handle, dosName);
  return dos_error::None;
}

DosError DrivePlatform::read(FileHandle handle, uint8_t* buffer, uint16_t count, uint16_t& got) {
  got = 0;
  DosError error = 0;
  if (!call(DosReadFile, error)) return error;
  std::vector<uint8_t> bytes;
  if (DosError e = drive_.read(handle, count, bytes)) return e;
  std::copy(bytes.begin(), bytes.end(), buffer);
  got = static_cast<uint16_t>(bytes.size());
  return dos_error::None;
}

DosError DrivePlatform::write(FileHandle handle, const uint8_t* bytes, uint16_t count,
                              uint16_t& written) {
  written = 0;
  // To DOS a write of no bytes means cutting the file off at the current position, so none is
  // made, and none is counted.
  if (count == 0) return dos_error::None;
  DosError error = 0;
  if (!call(DosWriteFile, error)) return error;
  return drive_.write(handle, std::vector<uint8_t>(bytes, bytes + count), written);
}

DosError DrivePlatform::seekFromStart(FileHandle handle, uint32_t offset) {
  DosError error = 0;
  if (!call(DosSeekFile, error)) return error;
  uint32_t position = 0;
  return drive_.seek(handle, 0, static_cast<int32_t>(offset), position);
}

DosError DrivePlatform::close(FileHandle handle) {
  // Forgotten before the close is tried, and so also when it fails. An entry left behind would be
  // found first if DOS gave the same handle number to another file.
  std::erase_if(names_, [handle](const auto& named) { return named.first == handle; });
  DosError error = 0;
  if (!call(DosCloseFile, error)) return error;
  return drive_.close(handle);
}

// Compares names, not contents; a handle without a remembered name matches nothing. The platform
// itself is passed along, so file services asked for during the comparison count as calls too.
bool DrivePlatform::isSameFile(FileHandle handle, const char* name) {
  for (const auto& [named, path] : names_) {
    if (named != handle) continue;
    const std::string other = cut(name);
    return dos::NameTheSameFile(*this, TextView(path.data(), static_cast<uint16_t>(path.size())),
                                TextView(other.data(), static_cast<uint16_t>(other.size())));
  }
  return false;
}

char DrivePlatform::currentDrive() {
  DosError error = 0;
  (void)call(DosCurrentDrive, error);  // DOS has no way to fail it
  return drive_.letter();
}

DosError DrivePlatform::currentDirectory(char drive, char* buffer, size_t capacity) {
  constexpr DosError InvalidDrive = 15;
  // Refused before call, so a bad letter, lower case included, is not counted.
  if (drive < 'A' || drive > 'Z') return InvalidDrive;
  DosError error = 0;
  if (!call(DosCurrentDirectory, error)) return error;
  std::string path;
  // DOS numbers the drives from 1 here, with 0 for the current one: 'A' is 1, 'C' is 3.
  if (DosError e = drive_.currentDirectory(static_cast<uint8_t>(drive - 'A' + 1), path)) return e;
  path.resize(std::min(path.size(), DirectoryBufferSize));
  // The closing NUL needs room as well: a path of 64 characters wants a capacity of 65. On this
  // and the earlier errors the buffer is left untouched.
  if (path.size() + 1 > capacity) return dos_error::PathNotFound;
  std::copy(path.begin(), path.end(), buffer);
  buffer[path.size()] = '\0';
  return dos_error::None;
}

DosError DrivePlatform::consoleWrite(const char* text, uint16_t length) {
  console_.append(text, length);
  return dos_error::None;
}

DosError DrivePlatform::consoleLineEnd() {
  console_ += "\r\n";
  return dos_error::None;
}

void DrivePlatform::standardOutputChar(char c) {
  standardOutput_ += c;
}

void DrivePlatform::standardOutputLineEnd() {
  standardOutput_ += "\r\n";
}

// Reading the flag clears it, so a break is reported once.
bool DrivePlatform::takeBreak() {
  const bool noted = breakFlag_;
  breakFlag_ = false;
  return noted;
}

void DrivePlatform::endProgram(uint8_t exitCode) {
  // The first exit code stands. This returns to its caller, unlike the DOS service, so a later
  // call must not replace the code.
  if (!exitCode_) exitCode_ = exitCode;
}

}  // namespace quillet::quilgen_8086
