// The Generator's core on the emulated PC's drive: a Platform whose files are a
// pcsim::Drive, answered call by call as the DOS platform of QUILGEN.COM asks
// DOS (a name cut to 79 characters, a device opened as a missing file, the
// same-file check on the names folded as DOS stores them), so that the core and
// QUILGEN.COM run on the emulated PC can be held against each other on the same
// drive, failures on purpose included.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dos/drive.hpp"
#include "generator/core/platform.hpp"
#include "pcsim/machine_types.hpp"

namespace quillet::quilgen_8086 {

class DrivePlatform final : public Platform {
 public:
  // breakAfterCall: Ctrl-Break arrives after that many DOS calls (counted from 1).
  explicit DrivePlatform(const pcsim::DriveSettings& drive,
                         std::optional<unsigned> breakAfterCall = std::nullopt);

  DosError open(const char* name, OpenAccess access, FileHandle& handle) override;
  DosError create(const char* name, FileHandle& handle) override;
  DosError read(FileHandle handle, uint8_t* buffer, uint16_t count, uint16_t& got) override;
  DosError write(FileHandle handle, const uint8_t* bytes, uint16_t count,
                 uint16_t& written) override;
  DosError seekFromStart(FileHandle handle, uint32_t offset) override;
  DosError close(FileHandle handle) override;
  bool isSameFile(FileHandle handle, const char* name) override;
  NameMatch findExistingName(char*) override { return NameMatch::None; }
  PathSyntax pathSyntax() override { return PathSyntax{'\\', true, '/'}; }
  char currentDrive() override;
  DosError currentDirectory(char drive, char* buffer, size_t capacity) override;
  DosError consoleWrite(const char* text, uint16_t length) override;
  DosError consoleLineEnd() override;
  void standardOutputChar(char c) override;
  void standardOutputLineEnd() override;
  bool takeBreak() override;
  void endProgram(uint8_t exitCode) override;

  const std::string& console() const { return console_; }
  const std::string& standardOutput() const { return standardOutput_; }
  std::optional<uint8_t> exitCode() const { return exitCode_; }
  std::vector<pcsim::DriveFile> files() const { return drive_.files(); }

 private:
  // One DOS call of the function: false, with the error, when it is to fail.
  bool call(uint8_t function, DosError& error);
  std::string cut(const char* name) const;

  pcsim::Drive drive_;
  std::vector<pcsim::DosFailure> failures_;
  unsigned callsOf_[256] = {};
  unsigned calls_ = 0;
  std::optional<unsigned> breakAfterCall_;
  bool breakFlag_ = false;
  std::vector<std::pair<FileHandle, std::string>> names_;
  std::string console_;
  std::string standardOutput_;
  std::optional<uint8_t> exitCode_;
};

}  // namespace quillet::quilgen_8086
