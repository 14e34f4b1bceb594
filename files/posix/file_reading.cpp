// Reading input through POSIX calls.
#include "files/file_reading.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/file_messages.hpp"

namespace quillet::files {
namespace {

FileKind KindOf(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return FileKind::Regular;
  if (S_ISDIR(info.st_mode)) return FileKind::Folder;
  if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) return FileKind::Pipe;
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return FileKind::Device;
  return FileKind::Other;
}

// Up to limit bytes from fd to its end; one byte more is the refusal, so that a
// file growing while it is read is refused too.
FileRead ReadToEnd(int fd, const std::string& name, uint64_t limit, uint64_t sizeHint) {
  FileRead result;
  std::string bytes;
  bytes.reserve(sizeHint < limit ? sizeHint : limit);
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.error = CannotRead(name, std::strerror(errno));
      return result;
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<uint64_t>(n) > limit) {
      result.error = RefuseSize(name, limit);
      return result;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  result.bytes = std::move(bytes);
  return result;
}

FileRead ReadStandardInput(uint64_t limit) {
  struct stat info {};
  if (fstat(STDIN_FILENO, &info) != 0)
    return {std::nullopt, CannotRead(StandardStream, std::strerror(errno))};
  const FileKind kind = KindOf(info);
  // A pipe, a terminal or a device is read to its end as well: what it gives is
  // the text, up to the limit.
  if (kind == FileKind::Folder) return {std::nullopt, RefuseKind(StandardStream, kind)};
  if (kind == FileKind::Regular && static_cast<uint64_t>(info.st_size) > limit) {
    return {std::nullopt, RefuseSize(StandardStream, limit)};
  }
  return ReadToEnd(STDIN_FILENO, StandardStream, limit,
                   kind == FileKind::Regular ? static_cast<uint64_t>(info.st_size) : 0);
}

}  // namespace

FileRead ReadInputFile(const std::string& name, uint64_t limit, bool allowStandardInput) {
  if (allowStandardInput && name == StandardStream) return ReadStandardInput(limit);
  // Without blocking: opening a named pipe would wait for a writer.
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return {std::nullopt, CannotRead(name, std::strerror(errno))};
  FileRead result;
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    result.error = CannotRead(name, std::strerror(errno));
  } else if (const std::string refusal = RefuseKind(name, KindOf(info)); !refusal.empty()) {
    result.error = refusal;
  } else if (static_cast<uint64_t>(info.st_size) > limit) {
    result.error = RefuseSize(name, limit);
  } else {
    result = ReadToEnd(fd, name, limit, static_cast<uint64_t>(info.st_size));
  }
  close(fd);
  return result;
}

}  // namespace quillet::files
