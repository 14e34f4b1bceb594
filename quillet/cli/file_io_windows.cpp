// The files quillet reads and writes, on Windows: Win32 calls on wide names.
#include <windows.h>

#include <system_error>

#include "quillet/cli/file_io.hpp"

namespace quillet::cli {
namespace {

std::string Describe(const std::filesystem::path& path, DWORD error) {
  return "'" + path.string() + "': " + std::system_category().message(static_cast<int>(error));
}

bool WriteAll(HANDLE file, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const size_t left = bytes.size() - done;
    // WriteFile takes a 32-bit count, so a long string goes out in pieces of at most 1 GiB:
    // 0x50000000 bytes are asked for as 0x40000000, then 0x10000000.
    const DWORD ask = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
    DWORD n = 0;
    if (!WriteFile(file, bytes.data() + done, ask, &n, nullptr)) return false;
    // A success that wrote nothing would repeat for ever; the error is set because the callers
    // report GetLastError.
    if (n == 0) {
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    done += n;
  }
  return true;
}

}  // namespace

FileRead ReadWholeFile(const std::filesystem::path& path, uint64_t limit) {
  FileRead result;
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    result.error = "cannot read " + Describe(path, GetLastError());
    return result;
  }
  if (GetFileType(file) != FILE_TYPE_DISK) {
    result.error = "cannot read '" + path.string() + "': not a regular file";
    CloseHandle(file);
    return result;
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
      result.error = "cannot read " + Describe(path, GetLastError());
      CloseHandle(file);
      return result;
    }
    if (n == 0) break;
    // Tested before the append, so a file of exactly limit bytes still passes.
    if (bytes.size() + n > limit) {
      result.error = "'" + path.string() + "' is larger than " + std::to_string(limit) + " bytes";
      CloseHandle(file);
      return result;
    }
    bytes.append(buffer, n);
  }
  CloseHandle(file);
  result.bytes = std::move(bytes);
  return result;
}

// Fills and flushes a temporary for every file first, then moves them over their targets in the
// same order. A file adds its one name or the function returns, so temporaries[i] belongs to
// files[i].
std::string WriteFilesAtomically(const std::vector<FileWrite>& files) {
  std::vector<std::filesystem::path> temporaries;
  auto removeTemporaries = [&] {
    for (const std::filesystem::path& name : temporaries) DeleteFileW(name.c_str());
  };
  // Runs on over all files and tries: process 1234 makes .A.COM.1234-0, then .B.COM.1234-1.
  unsigned count = 0;
  for (const FileWrite& file : files) {
    std::filesystem::path folder = file.target.parent_path();
    if (folder.empty()) folder = ".";
    // A name of this process beside the target, new for each try.
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::filesystem::path name;
    do {
      name = folder / ("." + file.target.filename().string() + "." +
                       std::to_string(GetCurrentProcessId()) + "-" + std::to_string(count++));
      // CREATE_NEW refuses a name that is taken, which sends the loop to the next number; any
      // other error ends it.
      handle = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    } while (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      removeTemporaries();
      return "cannot write " + Describe(file.target, error);
    }
    // Recorded before the write, so that a failed write removes this one too.
    temporaries.push_back(name);
    const bool written = WriteAll(handle, file.bytes) && FlushFileBuffers(handle);
    const DWORD error = GetLastError();
    // CloseHandle stands first so that it runs after a failed write as well: opened without
    // sharing, the file could not be deleted while the handle is open.
    if (!CloseHandle(handle) || !written) {
      removeTemporaries();
      return "cannot write " + Describe(file.target, written ? GetLastError() : error);
    }
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (!MoveFileExW(temporaries[i].c_str(), files[i].target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      const DWORD error = GetLastError();
      // The first i names have been moved away, so only the rest are deleted: with i = 1 of 3, the
      // second and third.
      temporaries.erase(temporaries.begin(), temporaries.begin() + static_cast<long>(i));
      removeTemporaries();
      return "cannot write " + Describe(files[i].target, error);
    }
  }
  return "";
}

}  // namespace quillet::cli
