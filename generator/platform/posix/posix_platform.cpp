#include "generator/platform/posix/posix_platform.hpp"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {
namespace {

volatile sig_atomic_t breakRequested = 0;

void OnInterrupt(int) {
  breakRequested = 1;
}

// Writes all of bytes, or fails with the DOS error; a write that stores nothing
// is a short write.
DosError WriteAll(int fd, const uint8_t* bytes, size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ToDosError(errno, false);
    if (n == 0) return dos_error::ShortWrite;
    bytes += n;
    count -= static_cast<size_t>(n);
  }
  return dos_error::None;
}

// One read of up to count bytes; got is 0 at the end of the file.
DosError ReadSome(int fd, uint8_t* buffer, size_t count, size_t& got) {
  ssize_t n;
  do {
    n = ::read(fd, buffer, count);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return ToDosError(errno, true);
  got = static_cast<size_t>(n);
  return dos_error::None;
}

// Opens without waiting for a FIFO's other end, then keeps only regular files.
DosError OpenRegular(const char* name, int flags, mode_t mode, FileHandle& handle) {
  const int fd = ::open(name, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) return ToDosError(errno, false);
  struct stat info = {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    const bool directory = S_ISDIR(info.st_mode);
    ::close(fd);
    return directory ? dos_error::AccessDenied : dos_error::FileNotFound;
  }
  handle = static_cast<FileHandle>(fd);
  return dos_error::None;
}

bool SameIgnoringCase(const char* a, const char* b) {
  const auto capital = [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (capital(*a) != capital(*b)) return false;
  }
  return *a == *b;
}

// DOS's read-only file: a regular file without any write permission bit.  DOS
// refuses to write it whoever asks, so it is refused here for root as well.
bool IsReadOnlyFile(const struct stat& info) {
  return S_ISREG(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// A file system or device without locks: the output is written unlocked there, as
// before there were locks.
bool LocksUnsupported(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL;
}

// Opens an existing file for writing without emptying it, or else makes a new one;
// existing tells which.
int OpenForWriting(const char* name, bool& existing) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = ::open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT) {
      existing = true;
      return fd;
    }
    const int created = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (created >= 0 || errno != EEXIST) {
      existing = false;
      return created;
    }
    // Another program made it in between: open that one.
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

DosError ToDosError(int error, bool reading) {
  switch (error) {
    case 0:
      return dos_error::None;
    case ENOENT:
      return dos_error::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return dos_error::PathNotFound;
    case EMFILE:
    case ENFILE:
      return dos_error::NoFreeHandle;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      return dos_error::AccessDenied;
    case EBADF:
      return dos_error::BadHandle;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return dos_error::ShortWrite;
    case EROFS:
      return dos_error::WriteProtected;
    case ENXIO:
    case ENODEV:
      return dos_error::DriveNotReady;
    case EIO:
      return reading ? dos_error::ReadFault : dos_error::WriteFault;
    case EPIPE:
      return dos_error::BrokenPipe;
    default:
      return dos_error::GeneralFailure;
  }
}

PosixPlatform::PosixPlatform() {
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = OnInterrupt;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  // A closed pipe on the console is a failed write (error 109), not the end.
  signal(SIGPIPE, SIG_IGN);
  // A write past the file-size limit is a short write (error 101), not the end.
  signal(SIGXFSZ, SIG_IGN);
}

PosixPlatform::~PosixPlatform() {
  if (lockHolder_ != NoFile) ::close(lockHolder_);
}

DosError PosixPlatform::open(const char* name, OpenAccess access, FileHandle& handle) {
  if (const DosError error = buffers_.flush()) return error;
  const bool reading = access == OpenAccess::Read;
  if (const DosError error = OpenRegular(name, reading ? O_RDONLY : O_RDWR, 0, handle)) {
    return error;
  }
  struct stat info = {};
  if (!reading && (fstat(handle, &info) != 0 || IsReadOnlyFile(info))) {
    ::close(handle);
    return dos_error::AccessDenied;
  }
  if (reading) buffers_.openedForReading(handle);
  return dos_error::None;
}

DosError PosixPlatform::create(const char* name, FileHandle& handle) {
  if (const DosError error = buffers_.flush()) return error;
  // The file is emptied only once it may be: not read-only, and locked against
  // another run writing it at the same time.
  bool existing = false;
  const int fd = OpenForWriting(name, existing);
  if (fd < 0) return ToDosError(errno, false);
  struct stat info = {};
  DosError error = dos_error::None;
  if (fstat(fd, &info) != 0) {
    error = ToDosError(errno, false);
  } else if (existing && IsReadOnlyFile(info)) {
    error = dos_error::AccessDenied;
  } else if (flock(fd, LOCK_EX | LOCK_NB) != 0 && !LocksUnsupported(errno)) {
    error = errno == EWOULDBLOCK ? dos_error::SharingViolation : ToDosError(errno, false);
  } else if (S_ISREG(info.st_mode) && ftruncate(fd, 0) != 0) {
    error = ToDosError(errno, false);
  }
  if (error != dos_error::None) {
    ::close(fd);
    return error;
  }
  // The lock belongs to the open file, which this second descriptor keeps open to
  // the end of the run: closing the handle and reopening the file by name for the
  // fields leaves it in place.
  if (lockHolder_ != NoFile) ::close(lockHolder_);
  lockHolder_ = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  handle = static_cast<FileHandle>(fd);
  buffers_.created(handle);
  return dos_error::None;
}

DosError PosixPlatform::read(FileHandle handle, uint8_t* buffer, uint16_t count, uint16_t& got) {
  return buffers_.read(handle, buffer, count, got);
}

DosError PosixPlatform::write(FileHandle handle, const uint8_t* bytes, uint16_t count,
                              uint16_t& written) {
  return buffers_.write(handle, bytes, count, written);
}

DosError PosixPlatform::Files::readSome(FileHandle handle, uint8_t* buffer, size_t count,
                                        size_t& got) {
  return ReadSome(handle, buffer, count, got);
}

DosError PosixPlatform::Files::writeAll(FileHandle handle, const uint8_t* bytes, size_t count) {
  const DosError error = WriteAll(handle, bytes, count);
  // DOS refuses a write through a handle opened for reading with 5.
  const bool readOnlyHandle =
      error == dos_error::BadHandle && (fcntl(handle, F_GETFL) & O_ACCMODE) == O_RDONLY;
  return readOnlyHandle ? dos_error::AccessDenied : error;
}

DosError PosixPlatform::seekFromStart(FileHandle handle, uint32_t offset) {
  if (const DosError error = buffers_.beforeSeek(handle)) return error;
  if (lseek(handle, static_cast<off_t>(offset), SEEK_SET) < 0) return ToDosError(errno, false);
  return dos_error::None;
}

DosError PosixPlatform::close(FileHandle handle) {
  const DosError flushed = buffers_.beforeClose(handle);
  if (::close(handle) != 0 && errno != EINTR) {
    return flushed ? flushed : ToDosError(errno, false);
  }
  return flushed;
}

bool PosixPlatform::isSameFile(FileHandle handle, const char* name) {
  struct stat open, named;
  if (fstat(handle, &open) != 0 || stat(name, &named) != 0) return false;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

NameMatch PosixPlatform::findExistingName(char* name) {
  DIR* directory = opendir(".");
  if (directory == nullptr) return NameMatch::None;
  NameMatch match = NameMatch::None;
  char found[NAME_MAX + 1] = {};
  while (const dirent* entry = readdir(directory)) {
    if (!SameIgnoringCase(entry->d_name, name)) continue;
    if (match == NameMatch::One) {
      match = NameMatch::Several;
      break;
    }
    match = NameMatch::One;
    memcpy(found, entry->d_name, strlen(name));  // a match is as long as name
  }
  closedir(directory);
  if (match == NameMatch::One) memcpy(name, found, strlen(name));
  return match;
}

DosError PosixPlatform::currentDirectory(char, char* buffer, size_t capacity) {
  char path[PATH_MAX];
  if (getcwd(path, sizeof path) == nullptr) return ToDosError(errno, false);
  const char* relative = path[0] == '/' ? path + 1 : path;
  const size_t length = strlen(relative);
  if (length + 1 > capacity) return dos_error::PathNotFound;
  memcpy(buffer, relative, length + 1);
  return dos_error::None;
}

DosError PosixPlatform::Streams::writeError(const uint8_t* bytes, size_t count) {
  return WriteAll(STDERR_FILENO, bytes, count);
}

DosError PosixPlatform::Streams::writeOutput(const uint8_t* bytes, size_t count) {
  return WriteAll(STDOUT_FILENO, bytes, count);
}

DosError PosixPlatform::consoleWrite(const char* text, uint16_t length) {
  return console_.write(text, length);
}

DosError PosixPlatform::consoleLineEnd() {
  return console_.lineEnd();
}

void PosixPlatform::standardOutputChar(char c) {
  console_.outputChar(c);
}

void PosixPlatform::standardOutputLineEnd() {
  console_.outputLineEnd();
}

bool PosixPlatform::takeBreak() {
  if (!breakRequested) return false;
  breakRequested = 0;
  return true;
}

void PosixPlatform::endProgram(uint8_t exitCode) {
  // As DOS closes the files of a program that ends, whatever ended it.
  (void)buffers_.flush();
  console_.endOpenLine();
  exit(exitCode);
}

}  // namespace quillet
