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

bool FlushToDisk(int fd) {
  return fsync(fd) == 0;
}

// mkstemp makes the file for its owner alone: give it the mode a newly created
// file gets, 0666 less the umask.
bool SetNewFileMode(int fd) {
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
    if (bytes.size() + static_cast<size_t>(n) > limit) {
      result.error = "'" + path.string() + "' is larger than " + std::to_string(limit) + " bytes";
      close(fd);
      return result;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  result.bytes = std::move(bytes);
  return result;
}

std::string WriteFilesAtomically(const std::vector<FileWrite>& files) {
  std::vector<std::string> temporaries;
  auto removeTemporaries = [&] {
    for (const std::string& name : temporaries) unlink(name.c_str());
  };
  for (const FileWrite& file : files) {
    std::error_code error;
    if (std::filesystem::is_directory(file.target, error)) {
      return "cannot write '" + file.target.string() + "': it is a folder";
    }
  }
  for (const FileWrite& file : files) {
    std::filesystem::path folder = file.target.parent_path();
    if (folder.empty()) folder = ".";
    std::string name = (folder / ("." + file.target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(name.data());
    if (fd < 0) {
      const int error = errno;
      removeTemporaries();
      return "cannot write " + Describe(file.target, error);
    }
    temporaries.push_back(name);
    const bool written = SetNewFileMode(fd) && WriteAll(fd, file.bytes) && FlushToDisk(fd);
    const int error = errno;
    if (close(fd) != 0 || !written) {
      removeTemporaries();
      return "cannot write " + Describe(file.target, written ? errno : error);
    }
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (!ReplaceFile(temporaries[i], files[i].target.string())) {
      const int error = errno;
      temporaries.erase(temporaries.begin(), temporaries.begin() + static_cast<long>(i));
      removeTemporaries();
      return "cannot write " + Describe(files[i].target, error);
    }
  }
  return "";
}

}  // namespace quillet::cli
