/*
 * Reads one regular file into memory up to a limit, and replaces a group of files through
 * temporaries, with POSIX calls. Writing goes in stages whose order matters: settle where each
 * file's bytes go, fill and flush the temporaries, write devices and pipes, and rename last. The
 * target, the direct flag and the temporary name of a file share its index in the input.
 */
#include "quillet/cli/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quillet::cli {
namespace {

constexpr int OpenFlags = O_RDONLY | O_CLOEXEC;

// The bytes are forced out before the rename, so that after a crash the new name does not stand
// for contents that never reached the disk.
bool FlushToDisk(int fd) {
  return fsync(fd) == 0;
}

// mkstemp makes the file for its owner alone: give it the mode a newly created
// file gets, 0666 less the umask.
bool SetNewFileMode(int fd) {
  // umask can only be read by setting it, so the old value is put straight back. With a mask of
  // 022 the mode becomes 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return fchmod(fd, 0666 & ~mask) == 0;
}

bool ReplaceFile(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0;
}

std::string Describe(const std::filesystem::path& path, int error) {
  return "'" + path.string() + "': " + std::strerror(error);
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, and the caller reports errno, so one is supplied.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

FileRead ReadWholeFile(const std::filesystem::path& path, uint64_t limit) {
  FileRead result;
  const int fd = open(path.c_str(), OpenFlags);
  if (fd < 0) {
    result.error = "cannot read " + Describe(path, errno);
    return result;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    result.error = "cannot read '" + path.string() + "': not a regular file";
    close(fd);
    return result;
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.error = "cannot read " + Describe(path, errno);
      close(fd);
      return result;
    }
    if (n == 0) break;
    // Tested before the append, so that bytes never grows past limit. A file of exactly limit
    // bytes is taken.
    if (bytes.size() + static_cast<size_t>(n) > limit) {
      result.error = "'" + path.string() + "' is larger than " + std::to_string(limit) + " bytes";
      close(fd);
      return result;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  // bytes is set only here, after a complete read: an empty file gives an empty string, a failure
  // gives no value.
  result.bytes = std::move(bytes);
  return result;
}

std::string WriteFilesAtomically(const std::vector<FileWrite>& files) {
  // Where each file's bytes go: a link is followed, so that the link stays and the
  // file it names is replaced.  A device or a pipe (/dev/null, /dev/stdout) is
  // written as it is: a rename over it would put a plain file in its place.
  std::vector<std::filesystem::path> targets;
  std::vector<bool> direct;
  for (const FileWrite& file : files) {
    std::error_code error;
    std::filesystem::path target = file.target;
    if (std::filesystem::is_symlink(file.target, error)) {
      const std::filesystem::path resolved = std::filesystem::canonical(file.target, error);
      if (!error) target = resolved;
    }
    const std::filesystem::file_status status = std::filesystem::status(target, error);
    if (std::filesystem::is_directory(status)) {
      return "cannot write '" + file.target.string() + "': it is a folder";
    }
    targets.push_back(target);
    direct.push_back(std::filesystem::exists(status) && !std::filesystem::is_regular_file(status));
  }

  std::vector<std::string> temporaries(files.size());
  auto removeTemporaries = [&] {
    for (const std::string& name : temporaries) {
      if (!name.empty()) unlink(name.c_str());
    }
  };
  for (size_t i = 0; i < files.size(); ++i) {
    if (direct[i]) continue;
    std::filesystem::path folder = targets[i].parent_path();
    if (folder.empty()) folder = ".";
    // Beside the target, because rename cannot cross file systems. mkstemp writes over the six X's
    // in name itself: NOTES.COM might get .NOTES.COM.a1B2c3.
    std::string name = (folder / ("." + targets[i].filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(name.data());
    if (fd < 0) {
      const int error = errno;
      removeTemporaries();
      return "cannot write " + Describe(files[i].target, error);
    }
    temporaries[i] = name;
    const bool written = SetNewFileMode(fd) && WriteAll(fd, files[i].bytes) && FlushToDisk(fd);
    // Kept before close, which may set errno itself.
    const int error = errno;
    if (close(fd) != 0 || !written) {
      removeTemporaries();
      return "cannot write " + Describe(files[i].target, written ? errno : error);
    }
  }
  // Devices come before the renames, so that a failure here still leaves every regular target as
  // it was.
  for (size_t i = 0; i < files.size(); ++i) {
    if (!direct[i]) continue;
    // Without O_CREAT, a target that has vanished since is an error, not a new plain file.
    const int fd = open(targets[i].c_str(), O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && WriteAll(fd, files[i].bytes);
    const int error = errno;
    if (fd >= 0) close(fd);
    if (!written) {
      removeTemporaries();
      return "cannot write " + Describe(files[i].target, error);
    }
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (direct[i]) continue;
    if (!ReplaceFile(temporaries[i], targets[i].string())) {
      const int error = errno;
      // Names already renamed are gone and need no unlink, so only those from i on are removed.
      for (size_t done = 0; done < i; ++done) temporaries[done].clear();
      removeTemporaries();
      return "cannot write " + Describe(files[i].target, error);
    }
  }
  return "";
}

}  // namespace quillet::cli
