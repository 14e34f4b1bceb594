// The files quillet reads and writes: file_io.cpp through POSIX calls,
// file_io_windows.cpp through Win32 calls.
#pragma once
#include <stdint.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillet::cli {

// The whole file, at most limit bytes; an error line when it cannot be read or
// is larger.
struct FileRead {
  std::optional<std::string> bytes;
  std::string error;
};
FileRead ReadWholeFile(const std::filesystem::path& path, uint64_t limit);

struct FileWrite {
  std::filesystem::path target;
  std::string bytes;
};

// Writes every file to a temporary name beside its target, and only when all are
// complete renames each over its target, so that a failure leaves every existing
// file untouched and no partial file behind.  A link's file is replaced and the
// link kept; a device or pipe is written as it is.  Gives an error line, or "".
std::string WriteFilesAtomically(const std::vector<FileWrite>& files);

}  // namespace quillet::cli
