// Reading input through Win32 calls on wide names.
#include <windows.h>

#include <filesystem>
#include <system_error>

#include "files/file_messages.hpp"
#include "files/file_reading.hpp"

namespace quillet::files {
namespace {

std::string Reason(DWORD error) {
  return std::system_category().message(static_cast<int>(error));
}

// Windows reports an opened folder as a disk file too, so its attributes decide. When they can't
// be read, the handle counts as a regular file.
FileKind KindOf(HANDLE file) {
  switch (GetFileType(file)) {
    case FILE_TYPE_DISK: {
      BY_HANDLE_FILE_INFORMATION info{};
      if (GetFileInformationByHandle(file, &info) &&
          (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return FileKind::Folder;
      }
      return FileKind::Regular;
    }
    case FILE_TYPE_PIPE:
      return FileKind::Pipe;
    case FILE_TYPE_CHAR:
      return FileKind::Device;
    default:
      return FileKind::Other;
  }
}

// The limit is tested before each block is appended, so input of unknown length, such as a pipe,
// can't grow the result past it. With a limit of 100,000, a first block of 65,536 bytes leaves
// room for 34,464: exactly that many are accepted, one more is refused.
FileRead ReadToEnd(HANDLE file, const std::string& name, uint64_t limit) {
  FileRead result;
  std::string bytes;
  char buffer[65536];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
      const DWORD error = GetLastError();
      if (error == ERROR_BROKEN_PIPE) break;  // a pipe's writer has closed it: its end
      result.error = CannotRead(name, Reason(error));
      return result;
    }
    if (n == 0) break;
    if (bytes.size() + n > limit) {
      result.error = RefuseSize(name, limit);
      return result;
    }
    bytes.append(buffer, n);
  }
  result.bytes = std::move(bytes);
  return result;
}

}  // namespace

FileRead ReadInputFile(const std::string& name, uint64_t limit, bool allowStandardInput) {
  if (allowStandardInput && name == StandardStream) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input == INVALID_HANDLE_VALUE || input == nullptr) {
      return {std::nullopt, CannotRead(name, Reason(GetLastError()))};
    }
    const FileKind kind = KindOf(input);
    // Only a folder is refused here; pipes, devices and other kinds are read to their end.
    if (kind == FileKind::Folder) return {std::nullopt, RefuseKind(name, kind)};
    return ReadToEnd(input, name, limit);
  }
  const std::filesystem::path path(name);
  // A folder opens only with backup semantics: opened so, it is refused as one.
  const HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {std::nullopt, CannotRead(name, Reason(GetLastError()))};
  FileRead result;
  LARGE_INTEGER size{};
  // The kind is checked before the size. A size that can't be queried is no error: ReadToEnd
  // applies the same limit, which also catches a file that grows after this check.
  if (const std::string refusal = RefuseKind(name, KindOf(file)); !refusal.empty()) {
    result.error = refusal;
  } else if (GetFileSizeEx(file, &size) && static_cast<uint64_t>(size.QuadPart) > limit) {
    result.error = RefuseSize(name, limit);
  } else {
    result = ReadToEnd(file, name, limit);
  }
  // All three branches come here, so the handle is closed once, whether the file was read or
  // refused.
  CloseHandle(file);
  return result;
}

}  // namespace quillet::files
