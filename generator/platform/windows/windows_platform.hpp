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
// - Ctrl-C and Ctrl-Break reach a console control handler that only sets the flag.
// - Writes to the created file are collected below the seam and written before any
//   other operation on it, so every byte is in the file before it is reopened;
//   the file opened for reading is read ahead in large blocks.  As on POSIX.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <windows.h>

#include "generator/core/platform.hpp"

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
  static constexpr FileHandle NoFile = 0;
  static constexpr size_t BufferSize = 64 * 1024;

  // Opens name with CreateFileA and keeps it in the table if it is a disk file.
  DosError openFile(const char* name, DWORD access, DWORD disposition, FileHandle& handle);
  HANDLE win32Handle(FileHandle handle) const;
  DosError flush();
  DosError flushIfBuffered(FileHandle handle) {
    return handle == bufferedFile_ ? flush() : dos_error::None;
  }

  HANDLE handles_[HandleCount] = {};  // nullptr: a free entry

  FileHandle bufferedFile_ = NoFile;  // the created file, whose writes are collected
  size_t buffered_ = 0;
  uint8_t buffer_[BufferSize];

  FileHandle readAheadFile_ = NoFile;  // the file opened for reading last
  size_t readPosition_ = 0;
  size_t readEnd_ = 0;
  uint8_t readAhead_[BufferSize];
  bool consoleLineOpen_ = false;
};

}  // namespace quillet
