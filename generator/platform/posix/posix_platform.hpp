// The Generator on a POSIX host.
//
// How the DOS behaviour maps onto the host:
// - Messages go to standard error; only the run-time error report goes to standard
//   output.  Line ends are LF.  There is no video mode or message attribute.
// - Names use "/" and have no drive letter.  Only regular files open: a directory,
//   device or missing file fails as DOS would.  A regular file without any write
//   permission bit is DOS's read-only file: writing it is refused with 5, also for
//   root.
// - The created file is locked exclusively (flock) before it is emptied, and stays
//   locked to the end of the run; a file another run holds gives DOS error 32.
// - An entry of the current directory whose name differs from the output name only
//   in the case of a to z is the file DOS would write, so it is the one emptied and
//   rewritten; findExistingName finds it.
// - errno values become DOS error numbers (ToDosError).
// - Ctrl-Break is SIGINT; its handler only sets the flag.
// - Writes to the created file are collected below the seam and the input is read
//   ahead, in large blocks (FileBuffers).
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "generator/core/platform.hpp"
#include "generator/platform/file_buffers.hpp"
#include "generator/platform/host_console.hpp"

namespace quillet {

// The DOS error number for an errno value; reading tells a read fault (161) from a
// write fault (160).
DosError ToDosError(int error, bool reading);

class PosixPlatform final : public Platform {
 public:
  // Installs the Ctrl-Break (SIGINT) handler and ignores SIGPIPE and SIGXFSZ, so
  // that a closed pipe and the file-size limit are failed writes.
  PosixPlatform();
  ~PosixPlatform();
  PosixPlatform(const PosixPlatform&) = delete;
  PosixPlatform& operator=(const PosixPlatform&) = delete;

  DosError open(const char* name, OpenAccess access, FileHandle& handle) override;
  DosError create(const char* name, FileHandle& handle) override;
  DosError read(FileHandle handle, uint8_t* buffer, uint16_t count, uint16_t& got) override;
  DosError write(FileHandle handle, const uint8_t* bytes, uint16_t count,
                 uint16_t& written) override;
  DosError seekFromStart(FileHandle handle, uint32_t offset) override;
  DosError close(FileHandle handle) override;
  bool isSameFile(FileHandle handle, const char* name) override;
  NameMatch findExistingName(char* name) override;

  PathSyntax pathSyntax() override { return PathSyntax{'/', false, '/'}; }
  char currentDrive() override { return 0; }
  DosError currentDirectory(char drive, char* buffer, size_t capacity) override;

  DosError consoleWrite(const char* text, uint16_t length) override;
  DosError consoleLineEnd() override;
  void standardOutputChar(char c) override;
  void standardOutputLineEnd() override;
  bool takeBreak() override;
  [[noreturn]] void endProgram(uint8_t exitCode) override;

 private:
  static constexpr int NoFile = -1;

  // The raw file access below the buffers.
  struct Files {
    DosError readSome(FileHandle handle, uint8_t* buffer, size_t count, size_t& got);
    DosError writeAll(FileHandle handle, const uint8_t* bytes, size_t count);
  };

  FileBuffers<Files> buffers_{Files{}};
  // The standard streams below the console.
  struct Streams {
    static constexpr const char* LineEnd = "\n";
    DosError writeError(const uint8_t* bytes, size_t count);
    DosError writeOutput(const uint8_t* bytes, size_t count);
  };

  HostConsole<Streams> console_{Streams{}};
  int lockHolder_ = NoFile;  // keeps the created file's lock to the end of the run
};

}  // namespace quillet
