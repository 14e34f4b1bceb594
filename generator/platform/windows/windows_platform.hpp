// The Generator on Windows, through Win32 calls alone.
//
// How the DOS behaviour maps onto Windows:
// - Messages go to standard error; only the run-time error report goes to standard
//   output.  Lines end in CR LF, as on DOS.  There is no video mode or message
//   attribute.
// - Names use "\" (and "/") and drive letters, as on DOS.  Only disk files open
//   as input: NUL, CON, a pipe or a directory fails as DOS would.
// - Win32 error numbers below 34 are DOS's own; the Generator reports the
//   critical ones among them (19 to 31) as 150 plus their code, as on DOS.  The
//   others become the DOS error number of the same failure (ToDosError).
// - A FileHandle is an index into a table of the open HANDLEs, which are pointer
//   sized where a FileHandle has 16 bits.
// - The created file stays closed to other writers to the end of the run, so that
//   two runs never write one file at once: the second gets error 32.
// - Ctrl-C and Ctrl-Break reach a console control handler that only sets the flag.
// - Writes to the created file are collected below the seam and the input is read
//   ahead, in large blocks (FileBuffers), as on POSIX.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <windows.h>

#include "generator/core/platform.hpp"
#include "generator/platform/file_buffers.hpp"
#include "generator/platform/host_console.hpp"

namespace quillet {

// The DOS error number for a Win32 error code (GetLastError).
DosError ToDosError(DWORD error);

class WindowsPlatform final : public Platform {
 public:
  // Installs the console control handler of the Ctrl-Break flag.
  WindowsPlatform();

  DosError open(const char* name, OpenAccess access, FileHandle& handle) override;
  DosError create(const char* name, FileHandle& handle) override;
  DosError read(FileHandle handle, uint8_t* buffer, uint16_t count, uint16_t& got) override;
  DosError write(FileHandle handle, const uint8_t* bytes, uint16_t count,
                 uint16_t& written) override;
  DosError seekFromStart(FileHandle handle, uint32_t offset) override;
  DosError close(FileHandle handle) override;
  bool isSameFile(FileHandle handle, const char* name) override;
  // Windows itself ignores the case of names, as DOS does.
  NameMatch findExistingName(char*) override { return NameMatch::None; }

  PathSyntax pathSyntax() override { return PathSyntax{'\\', true, '/'}; }
  char currentDrive() override;
  DosError currentDirectory(char drive, char* buffer, size_t capacity) override;

  DosError consoleWrite(const char* text, uint16_t length) override;
  DosError consoleLineEnd() override;
  void standardOutputChar(char c) override;
  void standardOutputLineEnd() override;
  bool takeBreak() override;
  [[noreturn]] void endProgram(uint8_t exitCode) override;

 private:
  // DOS gives a program's files handle numbers from 5 on, after its five standard
  // handles, 20 in all; so does this table.
  static constexpr FileHandle FirstHandle = 5;
  static constexpr size_t HandleCount = 15;

  // The raw file access below the buffers, through the table.
  struct Files {
    const HANDLE* handles;
    DosError readSome(FileHandle handle, uint8_t* buffer, size_t count, size_t& got);
    DosError writeAll(FileHandle handle, const uint8_t* bytes, size_t count);
  };

  // Keeps an opened file in the table if it is a disk file; closes it otherwise.
  DosError keep(HANDLE file, FileHandle& handle);
  HANDLE win32Handle(FileHandle handle) const;

  HANDLE handles_[HandleCount] = {};  // nullptr: a free entry
  HANDLE heldOutput_ = nullptr;       // the created file, closed to other writers
  FileBuffers<Files> buffers_{Files{handles_}};
  // The standard streams below the console.
  struct Streams {
    static constexpr const char* LineEnd = "\r\n";
    DosError writeError(const uint8_t* bytes, size_t count);
    DosError writeOutput(const uint8_t* bytes, size_t count);
  };

  HostConsole<Streams> console_{Streams{}};
};

}  // namespace quillet
