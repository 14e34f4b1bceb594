// DOS's one disk drive, in memory: the files and folders of DriveSettings, the
// file handles of the running program and the handle calls on them, each failing
// with the error number DOS gives for it.  Names are taken as DOS takes them:
// letters in either case, "/" for "\", a drive letter, "." and "..", and every
// component cut to 8 and 3 characters.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pcsim/machine_types.hpp"

namespace quillet::pcsim {

namespace dos_error {
inline constexpr uint16_t InvalidFunction = 1;
inline constexpr uint16_t FileNotFound = 2;
inline constexpr uint16_t PathNotFound = 3;
inline constexpr uint16_t NoFreeHandle = 4;
inline constexpr uint16_t AccessDenied = 5;
inline constexpr uint16_t InvalidHandle = 6;
inline constexpr uint16_t InvalidAccess = 12;
inline constexpr uint16_t InvalidDrive = 15;
inline constexpr uint16_t FailOnCriticalError = 83;  // the INT 24h handler answered Fail
}  // namespace dos_error

// A call's result: the error number, 0 when it succeeded.
using DosStatus = uint16_t;

class Drive {
 public:
  static constexpr uint16_t FirstFileHandle = 5;  // 0 to 4 are the standard devices
  static constexpr uint16_t Handles = 20;         // a program's handle table
  static constexpr uint16_t DeviceInformationIsDevice = 0x80;
  static constexpr uint16_t DeviceIsNul = 0x04;

  explicit Drive(DriveSettings settings);

  DosStatus create(std::string_view name, uint16_t& handle);
  DosStatus open(std::string_view name, uint8_t access, uint16_t& handle);
  DosStatus close(uint16_t handle);
  // Function 41h: the file goes, its room comes back.  An open handle on it
  // writes into nothing from then on, as DOS's would into freed clusters.
  DosStatus remove(std::string_view name);
  DosStatus read(uint16_t handle, uint16_t count, std::vector<uint8_t>& bytes);
  // An empty write cuts the file at the position, as DOS does.
  DosStatus write(uint16_t handle, const std::vector<uint8_t>& bytes, uint16_t& written);
  DosStatus seek(uint16_t handle, uint8_t origin, int32_t distance, uint32_t& position);
  // The device information word of function 44h, AL 00h.
  DosStatus deviceInformation(uint16_t handle, uint16_t& information) const;
  // Drive 0 is the current drive, 1 drive A; the path without a leading "\".
  DosStatus currentDirectory(uint8_t drive, std::string& path) const;
  char letter() const { return settings_.letter; }
  bool isFileHandle(uint16_t handle) const;

  // The files, in name order.
  std::vector<DriveFile> files() const;

 private:
  struct OpenFile {
    bool used = false;
    bool device = false;
    std::string name;  // the file's full name; empty for a device
    uint32_t position = 0;
    bool readable = false;
    bool writable = false;
  };

  // The full name of the file or device name names, or the error that makes it no
  // name of this drive.
  DosStatus resolve(std::string_view name, std::string& full, bool& device) const;
  DriveFile* find(const std::string& full);
  bool isDirectory(const std::string& full) const;
  DosStatus newHandle(OpenFile file, uint16_t& handle);
  OpenFile* opened(uint16_t handle);

  DriveSettings settings_;
  std::array<OpenFile, Handles> handles_{};
  uint64_t freeBytes_;
};

}  // namespace quillet::pcsim
