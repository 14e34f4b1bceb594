// The platform seam: everything the Generator's core asks of the operating system.
//
// The core is freestanding C++ and reaches the outside world only through this
// interface, which has the semantics of the DOS calls it stands for.  Each
// operation that can fail returns a DosError, dos_error::None on success.
//
// Implementations:
//   generator/platform/posix/   the host program, quilgen
//   generator/platform/dos/     the DOS program, QUILGEN.COM
//   generator/platform/windows/ quilgen.exe on Windows
//   generator/platform/memory/  files, console and standard output in memory
//   harness/support/            the tests' in-memory platform, which can fail any operation
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "generator/core/dos_error.hpp"

namespace quillet {

using FileHandle = uint16_t;

// Access codes of DOS function 3Dh.
enum class OpenAccess : uint8_t { Read = 0, ReadWrite = 2 };

// What findExistingName found.
enum class NameMatch : uint8_t { None, One, Several };

// How file names are built on this platform; used only to derive OutputName.
struct PathSyntax {
  char separator;           // '\\' on DOS, '/' on POSIX
  bool driveLetters;        // names may start with "X:"
  char alternateSeparator;  // a second separator the system takes: '/' on DOS
};

class Platform {
 public:
  // Open an existing file (DOS 3Dh).  The name is zero-terminated.
  virtual DosError open(const char* name, OpenAccess access, FileHandle& handle) = 0;
  // Create a file, or empty an existing one, for writing (DOS 3Ch, normal attribute).
  virtual DosError create(const char* name, FileHandle& handle) = 0;
  // Read up to count bytes at the current position (DOS 3Fh); got is 0 at the end.
  virtual DosError read(FileHandle handle, uint8_t* buffer, uint16_t count, uint16_t& got) = 0;
  // Write count bytes at the current position (DOS 40h); written may come up short.
  virtual DosError write(FileHandle handle, const uint8_t* bytes, uint16_t count,
                         uint16_t& written) = 0;
  // Set the position to offset bytes from the start of the file (DOS 42h, mode 0).
  virtual DosError seekFromStart(FileHandle handle, uint32_t offset) = 0;
  // Close a handle (DOS 3Eh).
  virtual DosError close(FileHandle handle) = 0;
  // True when name names the same file as the open handle: the same file itself,
  // not merely the same spelling.
  virtual bool isSameFile(FileHandle handle, const char* name) = 0;
  // DOS names do not tell letter case apart.  On a file system that does, finds the
  // entries of the current directory whose names equal name, which has no
  // directory part, ignoring the case of a to z; when there is one, its name (of
  // name's length) replaces name.  None where the system itself ignores case.
  virtual NameMatch findExistingName(char* name) = 0;

  virtual PathSyntax pathSyntax() = 0;
  // The current drive's letter, 'A' for drive A (DOS 19h); 0 where there are no drives.
  virtual char currentDrive() = 0;
  // The current directory of a drive (DOS 47h), without a leading separator and
  // zero-terminated: "" at the root.  drive is 0 on platforms without drives.
  virtual DosError currentDirectory(char drive, char* buffer, size_t capacity) = 0;

  // The console of the Generator's messages.  Text goes at the cursor and is on the
  // console when the call returns; lineEnd ends the line as the platform does.
  virtual DosError consoleWrite(const char* text, uint16_t length) = 0;
  virtual DosError consoleLineEnd() = 0;
  // One character to standard output (DOS 06h), and the platform's line end there;
  // only the run-time error report uses them.
  virtual void standardOutputChar(char c) = 0;
  virtual void standardOutputLineEnd() = 0;
  // Tests and clears the Ctrl-Break flag; when it was set, the keyboard buffer is
  // emptied where there is one.
  virtual bool takeBreak() = 0;
  // The end of the program: the platform restores what it took over and exits with
  // exitCode.  Closes every open file.  A platform for tests records it and returns.
  virtual void endProgram(uint8_t exitCode) = 0;

 protected:
  ~Platform() = default;
};

}  // namespace quillet
