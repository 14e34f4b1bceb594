// The Generator on DOS, as QUILGEN.COM.
//
// - Files go through DOS functions 3Dh, 3Ch, 3Fh, 40h, 42h and 3Eh, one call per
//   operation of the core, with nothing buffered below it.  A name handed to DOS
//   is cut to its first 79 characters.  Only files open: a device (CON, NUL ...)
//   fails as a missing file, as on the host; read as a text, a device would wait
//   for the keyboard or, in DOSBox, never end.
// - A critical error never shows DOS's prompt: the handler answers "fail", and
//   the failed call reports 150 plus the critical-error code.
// - Messages go straight into screen memory (ScreenConsole); only the run-time
//   error report goes to DOS standard output, with DosDirectConsole.
// - Ctrl-Break (BreakInt) sets a flag that the next console write acts upon; a
//   Ctrl-C that DOS detects (ControlCInt) ends the program with exit code 255; a
//   divide error (DivideErrorInt) ends it with the run-time error report, number 200.
// - Every end of the program puts the interrupt vectors back.
#pragma once
#if !defined(QUILLET_DOS)
#error "This header belongs to the DOS build of the Generator."
#endif
#include <stddef.h>
#include <stdint.h>

#include "generator/core/platform.hpp"
#include "generator/platform/dos/dos_names.hpp"
#include "generator/platform/dos/interrupt_vectors.hpp"
#include "generator/platform/dos/screen_console.hpp"

namespace quillet::dos {

class DosPlatform final : public Platform {
 public:
  // The start-up: takes over DivideErrorInt, ControlCInt and CriticalErrorInt.
  void takeOverInterrupts();
  // The console before the first message: the text mode, the message attribute
  // and the Ctrl-Break handler (BreakInt).
  void prepareConsole();

  DosError open(const char* name, OpenAccess access, FileHandle& handle) override;
  DosError create(const char* name, FileHandle& handle) override;
  DosError read(FileHandle handle, uint8_t* buffer, uint16_t count, uint16_t& got) override;
  DosError write(FileHandle handle, const uint8_t* bytes, uint16_t count,
                 uint16_t& written) override;
  DosError seekFromStart(FileHandle handle, uint32_t offset) override;
  DosError close(FileHandle handle) override;
  bool isSameFile(FileHandle handle, const char* name) override;
  // DOS itself takes a name in any letter case for the same file.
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
  // The name each open handle was opened or created with, for isSameFile.
  struct NamedHandle {
    bool used = false;
    FileHandle handle = 0;
    TextBuffer<MaxDosNameLength> name;
  };
  static constexpr uint8_t NamedHandles = 4;

  void remember(FileHandle handle, const TextBuffer<MaxDosNameLength>& name);
  NamedHandle* find(FileHandle handle);

  ScreenConsole console_;
  InterruptVectors vectors_;
  NamedHandle names_[NamedHandles];
};

}  // namespace quillet::dos
