// Writing output through Win32 calls on wide names.
#include <windows.h>

#include <algorithm>
#include <system_error>

#include "files/file_messages.hpp"
#include "files/file_reading.hpp"
#include "files/file_writing.hpp"
#include "files/output_targets.hpp"

namespace quillet::files {

namespace fs = std::filesystem;

// One output between add and commit. A direct target keeps its bytes here until commit; any other
// has them in the temporary file already, and a non-empty name there means the destructor still
// has to delete it.
struct OutputSet::Pending {
  std::string shown;
  fs::path target;
  bool direct = false;
  std::string bytes;  // for a direct target only
  fs::path temporary;
};

namespace {

std::string Reason(DWORD error) {
  return std::system_category().message(static_cast<int>(error));
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const size_t left = bytes.size() - done;
    // WriteFile takes a 32-bit count, so long output goes out in pieces of at most 1 GiB: 2.5 GiB
    // needs at least three calls.
    const DWORD ask = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
    DWORD n = 0;
    if (!WriteFile(file, bytes.data() + done, ask, &n, nullptr)) return false;
    // A successful write of no bytes would repeat for ever, so it ends as a full disk; the error
    // is set here because callers read the reason from GetLastError.
    if (n == 0) {
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    done += n;
  }
  return true;
}

// The temporary files that Ctrl-C, Ctrl-Break or closing the console remove: the
// handler runs on a thread of its own, hence the lock.
CRITICAL_SECTION& TemporariesLock() {
  // Made once by the static's initializer and never freed, so the handler's thread can still lock
  // it while static objects are being destroyed.
  static CRITICAL_SECTION* lock = [] {
    auto* made = new CRITICAL_SECTION;
    InitializeCriticalSection(made);
    return made;
  }();
  return *lock;
}

std::vector<fs::path>& Temporaries() {
  static auto* names = new std::vector<fs::path>();
  return *names;
}

BOOL WINAPI RemoveTemporariesOnBreak(DWORD) {
  EnterCriticalSection(&TemporariesLock());
  for (const fs::path& name : Temporaries()) DeleteFileW(name.c_str());
  Temporaries().clear();
  LeaveCriticalSection(&TemporariesLock());
  return FALSE;  // and on to the default: the process ends
}

void Register(const fs::path& name) {
  // The initializer runs on the first call only, so the handler is installed once, before the
  // first name is listed.
  static const bool installed = SetConsoleCtrlHandler(RemoveTemporariesOnBreak, TRUE);
  (void)installed;
  EnterCriticalSection(&TemporariesLock());
  Temporaries().push_back(name);
  LeaveCriticalSection(&TemporariesLock());
}

void Forget(const fs::path& name) {
  EnterCriticalSection(&TemporariesLock());
  auto& names = Temporaries();
  names.erase(std::remove(names.begin(), names.end(), name), names.end());
  LeaveCriticalSection(&TemporariesLock());
}

}  // namespace

OutputSet::OutputSet() = default;

// Deletes what was not renamed, whether add failed, commit failed or commit was never called.
OutputSet::~OutputSet() {
  for (const auto& file : pending_) {
    if (file->temporary.empty()) continue;
    DeleteFileW(file->temporary.c_str());
    Forget(file->temporary);
  }
}

std::string OutputSet::add(const fs::path& name, std::string_view bytes) {
  const OutputTarget target = FindOutputTarget(name);
  if (!target.error.empty()) return target.error;
  auto file = std::make_unique<Pending>();
  file->shown = name.string();
  file->target = target.path;
  file->direct = target.direct;
  if (file->direct) {
    file->bytes = bytes;
    pending_.push_back(std::move(file));
    return "";
  }
  fs::path folder = target.path.parent_path();
  if (folder.empty()) folder = ".";
  static unsigned count = 0;
  HANDLE handle = INVALID_HANDLE_VALUE;
  // CREATE_NEW refuses a name that exists, and the loop then tries the next count. For notes.com
  // in process 1234 the names could be .notes.com.1234-0, then .notes.com.1234-1. The folder is
  // the target's own, so that commit can rename instead of copying.
  do {
    file->temporary =
        folder / ("." + target.path.filename().string() + "." +
                  std::to_string(GetCurrentProcessId()) + "-" + std::to_string(count++));
    handle = CreateFileW(file->temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  } while (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS);
  if (handle == INVALID_HANDLE_VALUE) return CannotWrite(file->shown, Reason(GetLastError()));
  Register(file->temporary);
  const bool written = WriteAll(handle, bytes) && FlushFileBuffers(handle);
  // Saved at once, since CloseHandle can replace the thread's last error.
  const DWORD error = GetLastError();
  const bool closed = CloseHandle(handle);
  pending_.push_back(std::move(file));  // removed by the destructor on failure
  if (!closed || !written)
    return CannotWrite(name.string(), Reason(written ? GetLastError() : error));
  return "";
}

// Direct targets are written first, so a failure there returns before any temporary file has
// replaced its target. Obsolete files go last, only after every move has succeeded, and a failure
// to delete one is not reported.
std::string OutputSet::commit(const std::vector<fs::path>& obsolete) {
  for (const auto& file : pending_) {
    if (!file->direct) continue;
    const HANDLE handle = CreateFileW(file->target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool written = handle != INVALID_HANDLE_VALUE && WriteAll(handle, file->bytes);
    const DWORD error = GetLastError();
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    if (!written) return CannotWrite(file->shown, Reason(error));
  }
  for (const auto& file : pending_) {
    if (file->direct) continue;
    if (!MoveFileExW(file->temporary.c_str(), file->target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return CannotWrite(file->shown, Reason(GetLastError()));
    }
    Forget(file->temporary);
    // The empty name tells the destructor that nothing is left to delete.
    file->temporary.clear();
  }
  for (const fs::path& earlier : obsolete) DeleteFileW(earlier.c_str());
  return "";
}

// No target is written until every file has been added; an early return destroys the set, and with
// it the temporary files already made.
std::string WriteFilesAtomically(const std::vector<FileWrite>& files) {
  OutputSet set;
  for (const FileWrite& file : files) {
    if (std::string error = set.add(file.target, file.bytes); !error.empty()) return error;
  }
  return set.commit();
}

std::string WriteStandardOutput(std::string_view bytes) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (output == INVALID_HANDLE_VALUE || output == nullptr || !WriteAll(output, bytes)) {
    return CannotWrite(StandardStream, Reason(GetLastError()));
  }
  return "";
}

}  // namespace quillet::files
