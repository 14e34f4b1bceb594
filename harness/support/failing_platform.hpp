// The failure-injecting platform of the Generator's tests: the product's MemoryPlatform
// with files of any number and size held in vectors, any operation made to fail on
// its n-th call, DOS names, links and console text as strings.
#pragma once
#include <stdint.h>

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "generator/platform/memory/memory_platform.hpp"

namespace quillet::test_support {

using Bytes = std::vector<uint8_t>;

inline Bytes ToBytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

enum class Operation { Open, Create, Read, Write, Seek, Close, ConsoleWrite, ConsoleLineEnd };

class FailingPlatform final : public quillet::MemoryPlatform {
 public:
  FailingPlatform();

  // --- Setting up.
  void addFile(const std::string& name, Bytes bytes, bool readOnly = false);
  void addDirectory(const std::string& name);
  // Makes alias another name of the same file, as a link would.
  void addAlias(const std::string& alias, const std::string& name);
  // DOS names ("C:", "\") instead of POSIX ones; the current directory per drive.
  void useDosNames(char drive, std::map<char, std::string> directories);
  void setCurrentDirectory(std::string directory) { posixDirectory_ = std::move(directory); }
  void failCurrentDirectory() { currentDirectoryFails_ = true; }
  // Names that differ only in the case of a to z name other files, as on POSIX:
  // findExistingName finds them.
  void tellLetterCaseApart() { caseSensitive_ = true; }

  // The n-th call (from 1) of the operation fails with error.
  void failOn(Operation operation, int nth, DosError error);
  // The n-th write stores nothing, without an error.
  void shortWriteOn(int nth) { shortWrite_ = nth; }
  // Ctrl-Break arrives during the n-th console write.
  void breakDuringConsoleWrite(int nth) { breakDuring_ = nth; }
  // Ctrl-Break arrives during the n-th read.
  void breakDuringRead(int nth) { breakDuringRead_ = nth; }
  // Before the n-th seek, bytes are appended to the file name, as another program
  // writing it would.
  void appendBeforeSeek(int nth, std::string name, Bytes bytes);

  // --- What a run left.
  bool hasFile(const std::string& name) const;
  Bytes file(const std::string& name) const;
  // Everything written to the console, line ends as "\n".
  std::string console() const;
  // Everything written to standard output, line ends as "\n".
  std::string standardOutput() const;
  std::optional<uint8_t> exitCode() const;
  int calls(Operation operation) const;
  // Names of the files still open at the end of the program.
  std::vector<std::string> openFiles() const;

  // --- Platform.
  DosError open(const char* name, OpenAccess access, FileHandle& handle) override;
  DosError create(const char* name, FileHandle& handle) override;
  DosError read(FileHandle handle, uint8_t* buffer, uint16_t count, uint16_t& got) override;
  DosError write(FileHandle handle, const uint8_t* bytes, uint16_t count,
                 uint16_t& written) override;
  DosError seekFromStart(FileHandle handle, uint32_t offset) override;
  DosError close(FileHandle handle) override;
  bool isSameFile(FileHandle handle, const char* name) override;
  NameMatch findExistingName(char* name) override;
  PathSyntax pathSyntax() override;
  char currentDrive() override { return dosNames_ ? drive_ : 0; }
  DosError currentDirectory(char drive, char* buffer, size_t capacity) override;
  DosError consoleWrite(const char* text, uint16_t length) override;
  DosError consoleLineEnd() override;
  void endProgram(uint8_t exitCode) override;

 private:
  // The error planned for this call of the operation, counting the call.
  DosError planned(Operation operation);
  std::string resolve(const std::string& name) const;

  // Each file's buffer, with room for every write a run makes.
  std::list<Bytes> storage_;
  std::map<std::string, std::string> aliases_;
  std::map<Operation, int> calls_;
  std::map<std::pair<Operation, int>, DosError> failures_;
  int shortWrite_ = 0;
  int breakDuring_ = 0;
  int breakDuringRead_ = 0;
  struct Append {
    int nth = 0;
    std::string name;
    Bytes bytes;
  };
  Append append_;
  bool dosNames_ = false;
  char drive_ = 'C';
  std::map<char, std::string> dosDirectories_;
  std::string posixDirectory_ = "home/user";
  bool currentDirectoryFails_ = false;
  bool caseSensitive_ = false;
  std::vector<std::string> names_;  // every name a file was added or created under
  std::unique_ptr<char[]> consoleBuffer_;
  std::unique_ptr<char[]> standardOutputBuffer_;
};

}  // namespace quillet::test_support
