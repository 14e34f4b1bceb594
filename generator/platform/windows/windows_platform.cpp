#include "generator/platform/windows/windows_platform.hpp"

#include <string.h>

namespace quillet {
namespace {

volatile LONG breakRequested = 0;

BOOL WINAPI OnControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  InterlockedExchange(&breakRequested, 1);
  return TRUE;
}

// Win32 codes 19 to 31 are DOS's critical errors (13h write-protected, 15h drive
// not ready, 1Dh write fault, 1Eh read fault, ...), which the Generator reports as
// 150 plus the critical error's own code, as QUILGEN.COM does.
constexpr DWORD FirstCriticalError = ERROR_WRITE_PROTECT;
constexpr DWORD LastCriticalError = ERROR_GEN_FAILURE;

// Writes all of bytes, or fails with the DOS error; a write that stores nothing
// is a short write.
DosError WriteAll(HANDLE file, const uint8_t* bytes, size_t count) {
  while (count > 0) {
    const DWORD ask = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
    DWORD n = 0;
    if (!WriteFile(file, bytes, ask, &n, nullptr)) return ToDosError(GetLastError());
    if (n == 0) return dos_error::ShortWrite;
    bytes += n;
    count -= n;
  }
  return dos_error::None;
}

// One read of up to count bytes; got is 0 at the end of the file.
DosError ReadSome(HANDLE file, uint8_t* buffer, size_t count, size_t& got) {
  DWORD n = 0;
  if (!ReadFile(file, buffer, static_cast<DWORD>(count), &n, nullptr)) {
    return ToDosError(GetLastError());
  }
  got = n;
  return dos_error::None;
}

// True when name is the file open as open: the same volume and file index.
bool IsSameFile(HANDLE open, const char* name) {
  // Opened for no access at all: only to ask which file the name is.
  const HANDLE named = CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION a, b;
  const bool same = GetFileInformationByHandle(open, &a) && GetFileInformationByHandle(named, &b) &&
                    a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                    a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
  CloseHandle(named);
  return same;
}

// DOS refuses to write a read-only file, also to a program that Windows (or wine
// run by root) would let write it.
bool IsReadOnlyFile(const char* name) {
  const DWORD attributes = GetFileAttributesA(name);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

DosError ToDosError(DWORD error) {
  if (error >= FirstCriticalError && error <= LastCriticalError) {
    return static_cast<DosError>(dos_error::CriticalBase + (error - FirstCriticalError));
  }
  // DOS's own numbers: 2 file not found, 3 path not found, 4 no free handle,
  // 5 access denied, 6 bad handle, ..., 32 sharing and 33 lock violation.
  if (error < FirstCriticalError || error == ERROR_SHARING_VIOLATION ||
      error == ERROR_LOCK_VIOLATION) {
    return static_cast<DosError>(error);
  }
  switch (error) {
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
      return dos_error::PathNotFound;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      return dos_error::ShortWrite;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return dos_error::BrokenPipe;
    default:
      return dos_error::GeneralFailure;
  }
}

WindowsPlatform::WindowsPlatform() {
  SetConsoleCtrlHandler(OnControl, TRUE);
}

HANDLE WindowsPlatform::win32Handle(FileHandle handle) const {
  if (handle < FirstHandle || handle >= FirstHandle + HandleCount) return nullptr;
  return handles_[handle - FirstHandle];
}

DosError WindowsPlatform::keep(HANDLE file, FileHandle& handle) {
  size_t slot = 0;
  while (slot < HandleCount && handles_[slot] != nullptr) ++slot;
  if (slot == HandleCount) {
    CloseHandle(file);
    return dos_error::NoFreeHandle;
  }
  // NUL, CON, a pipe: not a file.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return dos_error::FileNotFound;
  }
  handles_[slot] = file;
  handle = static_cast<FileHandle>(FirstHandle + slot);
  return dos_error::None;
}

DosError WindowsPlatform::open(const char* name, OpenAccess access, FileHandle& handle) {
  if (const DosError error = buffers_.flush()) return error;
  if (access == OpenAccess::Read) {
    // Shared as DOS's compatibility mode shares a file.
    const HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return ToDosError(GetLastError());
    if (const DosError error = keep(file, handle)) return error;
    buffers_.openedForReading(handle);
    return dos_error::None;
  }
  if (IsReadOnlyFile(name)) return dos_error::AccessDenied;
  // The generated file, opened again to fill in its fields: the held handle's
  // twin, since the file stays closed to every other writer.
  if (heldOutput_ != nullptr && IsSameFile(heldOutput_, name)) {
    HANDLE twin = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), heldOutput_, GetCurrentProcess(), &twin, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
      return ToDosError(GetLastError());
    }
    LARGE_INTEGER start = {};
    if (!SetFilePointerEx(twin, start, nullptr, FILE_BEGIN)) {
      const DWORD error = GetLastError();
      CloseHandle(twin);
      return ToDosError(error);
    }
    return keep(twin, handle);
  }
  const HANDLE file =
      CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return ToDosError(GetLastError());
  return keep(file, handle);
}

DosError WindowsPlatform::create(const char* name, FileHandle& handle) {
  if (const DosError error = buffers_.flush()) return error;
  if (IsReadOnlyFile(name)) return dos_error::AccessDenied;
  // Closed to other writers, so that another run cannot write the same file at
  // the same time: its create fails with 32 (sharing violation) before it empties
  // the file.  The held twin keeps it so from the close to the end of the run.
  const HANDLE file = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return ToDosError(GetLastError());
  if (const DosError error = keep(file, handle)) return error;
  if (heldOutput_ != nullptr) CloseHandle(heldOutput_);
  heldOutput_ = nullptr;
  DuplicateHandle(GetCurrentProcess(), file, GetCurrentProcess(), &heldOutput_, 0, FALSE,
                  DUPLICATE_SAME_ACCESS);
  buffers_.created(handle);
  return dos_error::None;
}

DosError WindowsPlatform::read(FileHandle handle, uint8_t* buffer, uint16_t count, uint16_t& got) {
  got = 0;
  if (win32Handle(handle) == nullptr) return dos_error::BadHandle;
  return buffers_.read(handle, buffer, count, got);
}

DosError WindowsPlatform::write(FileHandle handle, const uint8_t* bytes, uint16_t count,
                                uint16_t& written) {
  written = 0;
  if (win32Handle(handle) == nullptr) return dos_error::BadHandle;
  return buffers_.write(handle, bytes, count, written);
}

DosError WindowsPlatform::Files::readSome(FileHandle handle, uint8_t* buffer, size_t count,
                                          size_t& got) {
  return ReadSome(handles[handle - FirstHandle], buffer, count, got);
}

DosError WindowsPlatform::Files::writeAll(FileHandle handle, const uint8_t* bytes, size_t count) {
  return WriteAll(handles[handle - FirstHandle], bytes, count);
}

DosError WindowsPlatform::seekFromStart(FileHandle handle, uint32_t offset) {
  const HANDLE file = win32Handle(handle);
  if (file == nullptr) return dos_error::BadHandle;
  if (const DosError error = buffers_.beforeSeek(handle)) return error;
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  if (!SetFilePointerEx(file, distance, nullptr, FILE_BEGIN)) {
    return ToDosError(GetLastError());
  }
  return dos_error::None;
}

DosError WindowsPlatform::close(FileHandle handle) {
  const HANDLE file = win32Handle(handle);
  if (file == nullptr) return dos_error::BadHandle;
  const DosError flushed = buffers_.beforeClose(handle);
  handles_[handle - FirstHandle] = nullptr;
  if (!CloseHandle(file)) return flushed ? flushed : ToDosError(GetLastError());
  return flushed;
}

bool WindowsPlatform::isSameFile(FileHandle handle, const char* name) {
  const HANDLE open = win32Handle(handle);
  return open != nullptr && IsSameFile(open, name);
}

char WindowsPlatform::currentDrive() {
  char path[MAX_PATH + 1];
  const DWORD length = GetCurrentDirectoryA(sizeof path, path);
  if (length < 2 || length > MAX_PATH || path[1] != ':') return 0;  // a network share
  return path[0] >= 'a' && path[0] <= 'z' ? static_cast<char>(path[0] - 'a' + 'A') : path[0];
}

DosError WindowsPlatform::currentDirectory(char drive, char* buffer, size_t capacity) {
  // Windows keeps a current directory for each drive, as DOS does; "X:" names it.
  const char driveOnly[3] = {drive, ':', '\0'};
  char path[MAX_PATH + 1];
  const DWORD length = drive == 0 ? GetCurrentDirectoryA(sizeof path, path)
                                  : GetFullPathNameA(driveOnly, sizeof path, path, nullptr);
  if (length == 0) return ToDosError(GetLastError());
  if (length > MAX_PATH) return dos_error::PathNotFound;
  // Without "X:\" or the "\\" of a network share in front.
  const char* relative = path;
  if (length >= 2 && path[1] == ':') relative += 2;
  while (*relative == '\\') ++relative;
  const size_t rest = strlen(relative);
  if (rest + 1 > capacity) return dos_error::PathNotFound;
  memcpy(buffer, relative, rest + 1);
  return dos_error::None;
}

DosError WindowsPlatform::Streams::writeError(const uint8_t* bytes, size_t count) {
  return WriteAll(GetStdHandle(STD_ERROR_HANDLE), bytes, count);
}

DosError WindowsPlatform::Streams::writeOutput(const uint8_t* bytes, size_t count) {
  return WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), bytes, count);
}

DosError WindowsPlatform::consoleWrite(const char* text, uint16_t length) {
  return console_.write(text, length);
}

DosError WindowsPlatform::consoleLineEnd() {
  return console_.lineEnd();
}

void WindowsPlatform::standardOutputChar(char c) {
  console_.outputChar(c);
}

void WindowsPlatform::standardOutputLineEnd() {
  console_.outputLineEnd();
}

bool WindowsPlatform::takeBreak() {
  return InterlockedExchange(&breakRequested, 0) != 0;
}

void WindowsPlatform::endProgram(uint8_t exitCode) {
  // As DOS closes the files of a program that ends, whatever ended it.
  (void)buffers_.flush();
  console_.endOpenLine();
  for (HANDLE& file : handles_) {
    if (file != nullptr) CloseHandle(file);
    file = nullptr;
  }
  if (heldOutput_ != nullptr) CloseHandle(heldOutput_);
  ExitProcess(exitCode);
}

}  // namespace quillet
