// MemoryPlatform: the Generator's core run on files, console and standard output
// held in memory the caller owns.
//
// It is freestanding like the core (no heap, no exceptions, freestanding headers
// only), so a WebAssembly build or any other program can run the core without an
// operating system.  Names are simple: POSIX path syntax, no drives, the current
// directory "" (so the generated file's name is the input's name part plus
// ".com", with no directory).  Names are compared byte for byte.
//
// A run in memory gives the bytes, console text and exit code that quilgen gives
// for the same text:
//
//   quillet::MemoryPlatform platform;
//   platform.addFile("notes.txt", text, textSize);           // the input, read-only
//   static uint8_t output[quillet::layout::MaxGeneratedFileSize];
//   platform.setOutputBuffer(output, sizeof output);           // where create puts a new file
//   char console[4096];
//   platform.setConsoleBuffer(console, sizeof console);
//   quillet::TextView words[] = {"notes.txt", "/e"};
//   quillet::RunGenerator(platform, quillet::Words{words, 2});
//   if (platform.ended() && platform.exitCode() == 0) {
//     // platform.outputName() is "NOTES.com"; output[0 .. platform.outputSize())
//     // is the generated program, byte for byte what quilgen writes.
//   }
//
// The output buffer must hold layout::MaxGeneratedFileSize bytes for every text the
// Generator accepts.  A write past the end of a file's buffer stores nothing, as on
// a full disk, and the run ends with run-time error 101.  Console text past the end
// of its buffer is dropped and consoleOverflowed() tells so; the run goes on.
//
// The platform keeps up to MaxFiles files and MaxHandles open handles.  Handles are
// numbered from 5, as DOS numbers them after its own five, and a closed handle's
// number is given out again, lowest first.  Errors are DOS's: 2 for a name that is
// not there, 4 when no handle is free, 5 for a read-only file, a directory, a write
// through a handle opened for reading, or a new file where no buffer is left, 6 for
// a handle that is not open.
//
// Every Platform operation is virtual, so a platform for tests derives from this one
// and makes any of them fail.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "generator/core/platform.hpp"
#include "generator/core/text.hpp"

namespace quillet {

class MemoryPlatform : public Platform {
 public:
  static constexpr int MaxFiles = 16;
  static constexpr int MaxHandles = 16;
  static constexpr FileHandle FirstHandle = 5;  // 0 to 4 are DOS's own

  // A file's bytes as they are now.
  struct FileView {
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
  };

  // --- Setting up.  Each returns false when the table of files is full or the name
  // is longer than 255 characters.
  //
  // A file whose bytes the platform only reads: it can be opened for reading; every
  // write to it, and a create over it, is refused with 5.
  bool addFile(const char* name, const uint8_t* bytes, uint32_t size);
  // A file in a buffer of capacity bytes of which the first size hold its bytes; it
  // can be read, emptied and written up to capacity.  readOnly makes it the
  // read-only file of DOS.
  bool addWritableFile(const char* name, uint8_t* buffer, uint32_t size, uint32_t capacity,
                       bool readOnly = false);
  // A directory of that name: opening or creating it gives 5.
  bool addDirectory(const char* name);
  // The buffer that create gives a name that is not there yet; one file only.
  void setOutputBuffer(uint8_t* buffer, uint32_t capacity);
  // Where console text and standard-output characters go; line ends are "\n".
  void setConsoleBuffer(char* buffer, uint32_t capacity);
  void setStandardOutputBuffer(char* buffer, uint32_t capacity);
  // Ctrl-Break: the next console write acts upon it.
  void pressBreak() { breakFlag_ = true; }

  // --- What a run left.
  bool hasFile(const char* name) const { return find(name) >= 0; }
  // The file's bytes; false when there is no such file.
  bool file(const char* name, FileView& view) const;
  // The file that create put into the output buffer, "" while there is none.
  const char* outputName() const;
  uint32_t outputSize() const;
  // The console text and standard output so far, not zero-terminated.
  const char* consoleChars() const { return console_.buffer; }
  uint32_t consoleLength() const { return console_.length; }
  bool consoleOverflowed() const { return console_.overflowed; }
  const char* standardOutputChars() const { return standardOutput_.buffer; }
  uint32_t standardOutputLength() const { return standardOutput_.length; }
  bool ended() const { return ended_; }
  uint8_t exitCode() const { return exitCode_; }
  // The name of the file open under handle, or nullptr.
  const char* openFileName(FileHandle handle) const;

  // --- Platform.
  DosError open(const char* name, OpenAccess access, FileHandle& handle) override;
  DosError create(const char* name, FileHandle& handle) override;
  DosError read(FileHandle handle, uint8_t* buffer, uint16_t count, uint16_t& got) override;
  DosError write(FileHandle handle, const uint8_t* bytes, uint16_t count,
                 uint16_t& written) override;
  DosError seekFromStart(FileHandle handle, uint32_t offset) override;
  DosError close(FileHandle handle) override;
  bool isSameFile(FileHandle handle, const char* name) override;
  // Names are compared byte for byte, so no other entry is found.
  NameMatch findExistingName(char*) override { return NameMatch::None; }
  PathSyntax pathSyntax() override { return PathSyntax{'/', false, '/'}; }
  char currentDrive() override { return 0; }
  DosError currentDirectory(char drive, char* buffer, size_t capacity) override;
  DosError consoleWrite(const char* text, uint16_t length) override;
  DosError consoleLineEnd() override;
  void standardOutputChar(char c) override { standardOutput_.put(c); }
  void standardOutputLineEnd() override { standardOutput_.put('\n'); }
  bool takeBreak() override;
  // Records the exit code and returns; the handles stay as the run left them.
  void endProgram(uint8_t exitCode) override;

 private:
  struct File {
    bool used = false;
    bool directory = false;
    bool readOnly = false;
    const uint8_t* bytes = nullptr;  // what is read
    uint8_t* writable = nullptr;     // the same bytes where they may be written
    uint32_t size = 0;
    uint32_t capacity = 0;
    char name[MaxTextLength + 1] = {};
  };
  struct OpenFile {
    int file = -1;  // index into files_, -1 when the handle is free
    uint32_t position = 0;
    bool writable = false;
  };
  struct CharSink {
    char* buffer = nullptr;
    uint32_t capacity = 0;
    uint32_t length = 0;
    bool overflowed = false;
    void put(char c);
  };

  int find(const char* name) const;
  int addEntry(const char* name);
  OpenFile* handleOf(FileHandle handle);
  DosError newHandle(int file, bool writable, FileHandle& handle);

  File files_[MaxFiles];
  OpenFile handles_[MaxHandles];
  uint8_t* outputBuffer_ = nullptr;
  uint32_t outputCapacity_ = 0;
  int outputFile_ = -1;
  CharSink console_;
  CharSink standardOutput_;
  bool breakFlag_ = false;
  bool ended_ = false;
  uint8_t exitCode_ = 0;
};

}  // namespace quillet
