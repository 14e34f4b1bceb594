// Writing output through POSIX calls.
#include "files/file_writing.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/file_messages.hpp"
#include "files/file_reading.hpp"
#include "files/output_targets.hpp"
#include "files/posix/interrupt_cleanup.hpp"

namespace quillet::files {

namespace fs = std::filesystem;
using posix::ForgetTemporary;
using posix::HeldSignals;
using posix::RegisterTemporary;

struct OutputSet::Pending {
  std::string shown;      // the name as the user gave it
  fs::path target;        // where the bytes go, links followed
  bool direct = false;    // a device or a pipe, written at commit
  std::string bytes;      // for a direct target only
  std::string temporary;  // the complete temporary file beside target
};

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// The permissions the target has, so that replacing it keeps them (not its
// set-user-ID and the like, which belonged to the old bytes); a new file gets what
// a newly created one gets, 0666 less the umask.
mode_t ModeFor(const fs::path& target) {
  struct stat info {};
  if (stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 0777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

fs::path FolderOf(const fs::path& target) {
  const fs::path folder = target.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// A name beside the target for this process, new for each try: .NAME.PID-N
std::string TemporaryName(const fs::path& target, unsigned attempt) {
  static unsigned counter = 0;
  return (FolderOf(target) / ("." + target.filename().string() + "." + std::to_string(getpid()) +
                              "-" + std::to_string(counter++) + "-" + std::to_string(attempt)))
      .string();
}

// The bytes in a file without a name (O_TMPFILE), linked under a temporary name
// only once complete: a run killed while writing leaves nothing.  Gives the name,
// or "" with errno where the system has no such files.
std::string WriteUnnamed(const fs::path& target, std::string_view bytes, mode_t mode) {
#ifdef O_TMPFILE
  const int fd = open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) return "";
  bool done = fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
  std::string name;
  if (done) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (unsigned attempt = 0; name.empty() && attempt < 100; ++attempt) {
      const std::string candidate = TemporaryName(target, attempt);
      HeldSignals held;  // named and registered at once
      if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        RegisterTemporary(candidate);
        name = candidate;
      } else if (errno != EEXIST) {
        break;
      }
    }
  }
  const int error = errno;
  close(fd);
  errno = error;
  return name;
#else
  (void)target, (void)bytes, (void)mode;
  errno = EOPNOTSUPP;
  return "";
#endif
}

// The bytes in a named temporary file; gives its name, or "" with errno.
std::string WriteNamed(const fs::path& target, std::string_view bytes, mode_t mode) {
  std::string name = (FolderOf(target) / ("." + target.filename().string() + ".XXXXXX")).string();
  int fd = -1;
  {
    HeldSignals held;  // made and registered at once
    fd = mkstemp(name.data());
    if (fd < 0) return "";
    RegisterTemporary(name);
  }
  const bool done = fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
  const int error = errno;
  if (close(fd) != 0 || !done) {
    const int reported = done ? errno : error;
    unlink(name.c_str());
    ForgetTemporary(name);
    errno = reported;
    return "";
  }
  return name;
}

}  // namespace

OutputSet::OutputSet() {
  posix::PrepareForWrites();
}

OutputSet::~OutputSet() {
  for (const auto& file : pending_) {
    if (file->temporary.empty()) continue;
    unlink(file->temporary.c_str());
    ForgetTemporary(file->temporary);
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
  } else {
    const mode_t mode = ModeFor(target.path);
    file->temporary = WriteUnnamed(target.path, bytes, mode);
    // ENOSPC, EFBIG and the like are the write's own failure; other errors say
    // the system or the file system has no files without names.
    if (file->temporary.empty() && (errno == ENOSPC || errno == EFBIG || errno == EDQUOT ||
                                    errno == EIO || errno == EACCES || errno == EROFS)) {
      return CannotWrite(file->shown, std::strerror(errno));
    }
    if (file->temporary.empty()) file->temporary = WriteNamed(target.path, bytes, mode);
    if (file->temporary.empty()) return CannotWrite(file->shown, std::strerror(errno));
  }
  pending_.push_back(std::move(file));
  return "";
}

std::string OutputSet::commit(const std::vector<fs::path>& obsolete) {
  // A pipe may wait for its reader: written before the signals are held, so that
  // Ctrl-C still ends the wait.
  for (const auto& file : pending_) {
    if (!file->direct) continue;
    const int fd = open(file->target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    const bool written = fd >= 0 && WriteAll(fd, file->bytes);
    const int error = errno;
    if (fd >= 0) close(fd);
    if (!written) return CannotWrite(file->shown, std::strerror(error));
  }
  HeldSignals held;
  for (const auto& file : pending_) {
    if (file->direct) continue;
    if (rename(file->temporary.c_str(), file->target.c_str()) != 0) {
      return CannotWrite(file->shown, std::strerror(errno));
    }
    ForgetTemporary(file->temporary);
    file->temporary.clear();
  }
  for (const fs::path& earlier : obsolete) unlink(earlier.c_str());
  return "";
}

std::string WriteFilesAtomically(const std::vector<FileWrite>& files) {
  OutputSet set;
  for (const FileWrite& file : files) {
    if (std::string error = set.add(file.target, file.bytes); !error.empty()) return error;
  }
  return set.commit();
}

std::string WriteStandardOutput(std::string_view bytes) {
  posix::PrepareForWrites();
  if (!WriteAll(STDOUT_FILENO, bytes)) return CannotWrite(StandardStream, std::strerror(errno));
  return "";
}

}  // namespace quillet::files
