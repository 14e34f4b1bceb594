/*
 * Keeps a small file system in maps: files_ holds contents by name, and handles_ holds a name, a
 * position and a write flag for each open file. Reads and writes look the contents up by name each
 * time, so two handles on one file see each other's changes. The operations that can fail first
 * ask planned(), which counts the call and may return an error before anything is changed. Aliases
 * are resolved when a file is opened or created, so handles carry the final name.
 */
#include "harness/support/memory_platform.hpp"

#include <string.h>

#include <stdexcept>

namespace quillet::testing {

void MemoryPlatform::addFile(const std::string& name, Bytes bytes, bool readOnly) {
  // Replaces an entry of the same name. A handle already open on it keeps its position and goes on
  // with the new bytes.
  files_[name] = File{std::move(bytes), readOnly, false};
}

void MemoryPlatform::addDirectory(const std::string& name) {
  files_[name] = File{{}, false, true};
}

void MemoryPlatform::addAlias(const std::string& alias, const std::string& name) {
  aliases_[alias] = name;
}

void MemoryPlatform::useDosNames(char drive, std::map<char, std::string> directories) {
  dosNames_ = true;
  drive_ = drive;
  dosDirectories_ = std::move(directories);
}

void MemoryPlatform::failOn(Operation operation, int nth, DosError error) {
  // The number is compared with a count that starts at 1, and setting the same pair again replaces
  // the error.
  failures_[{operation, nth}] = error;
}

int MemoryPlatform::calls(Operation operation) const {
  const auto found = calls_.find(operation);
  return found == calls_.end() ? 0 : found->second;
}

std::vector<std::string> MemoryPlatform::openFiles() const {
  std::vector<std::string> names;
  for (const auto& [handle, file] : handles_) names.push_back(file.name);
  return names;
}

DosError MemoryPlatform::planned(Operation operation) {
  // Counted before the lookup, so a failed call uses up its number and a retry is the next one.
  const int nth = ++calls_[operation];
  const auto found = failures_.find({operation, nth});
  return found == failures_.end() ? dos_error::None : found->second;
}

std::string MemoryPlatform::resolve(const std::string& name) const {
  const auto found = aliases_.find(name);
  return found == aliases_.end() ? name : found->second;
}

MemoryPlatform::OpenFile* MemoryPlatform::handleOf(FileHandle handle) {
  // A null result means that the handle is not open; callers check it before use.
  const auto found = handles_.find(handle);
  return found == handles_.end() ? nullptr : &found->second;
}

FileHandle MemoryPlatform::newHandle(std::string name, bool writable) {
  // Numbers count upward instead of being taken back from closed files, so a handle used after its
  // close finds no entry.
  const FileHandle handle = nextHandle_++;
  handles_[handle] = OpenFile{std::move(name), 0, writable};
  return handle;
}

DosError MemoryPlatform::open(const char* name, OpenAccess access, FileHandle& handle) {
  if (const DosError error = planned(Operation::Open)) return error;
  const std::string key = resolve(name);
  const auto found = files_.find(key);
  if (found == files_.end()) return dos_error::FileNotFound;
  if (found->second.directory) return dos_error::AccessDenied;
  const bool writable = access == OpenAccess::ReadWrite;
  // A read-only file still opens for reading; only ReadWrite is refused.
  if (writable && found->second.readOnly) return dos_error::AccessDenied;
  handle = newHandle(key, writable);
  return dos_error::None;
}

DosError MemoryPlatform::create(const char* name, FileHandle& handle) {
  if (const DosError error = planned(Operation::Create)) return error;
  const std::string key = resolve(name);
  const auto found = files_.find(key);
  // Checked before the clear below, so a refused create leaves the old contents alone.
  if (found != files_.end() && (found->second.readOnly || found->second.directory)) {
    return dos_error::AccessDenied;
  }
  // The index makes a missing file, and clear empties an existing one.
  files_[key].bytes.clear();
  handle = newHandle(key, true);
  return dos_error::None;
}

DosError MemoryPlatform::read(FileHandle handle, uint8_t* buffer, uint16_t count, uint16_t& got) {
  got = 0;
  if (const DosError error = planned(Operation::Read)) return error;
  OpenFile* open = handleOf(handle);
  if (open == nullptr) return dos_error::BadHandle;
  // Reading stops at the end without an error: at position 8 of 10 bytes, a count of 5 gives got =
  // 2, and the next read gives 0.
  const Bytes& bytes = files_.at(open->name).bytes;
  while (got < count && open->position < bytes.size()) buffer[got++] = bytes[open->position++];
  return dos_error::None;
}

DosError MemoryPlatform::write(FileHandle handle, const uint8_t* bytes, uint16_t count,
                               uint16_t& written) {
  written = 0;
  if (const DosError error = planned(Operation::Write)) return error;
  // The planned short write reports success with written = 0, and neither the file nor the
  // position changes.
  if (calls(Operation::Write) == shortWrite_) return dos_error::None;
  OpenFile* open = handleOf(handle);
  if (open == nullptr || !open->writable) return dos_error::AccessDenied;
  Bytes& file = files_.at(open->name).bytes;
  for (uint16_t i = 0; i < count; ++i) {
    // A position past the end fills the gap with zeros: with 3 bytes and position 5 the file grows
    // to 6, and bytes 3 and 4 are 0.
    if (open->position >= file.size()) file.resize(open->position + 1);
    file[open->position++] = bytes[i];
  }
  written = count;
  return dos_error::None;
}

DosError MemoryPlatform::seekFromStart(FileHandle handle, uint32_t offset) {
  if (const DosError error = planned(Operation::Seek)) return error;
  OpenFile* open = handleOf(handle);
  if (open == nullptr) return dos_error::BadHandle;
  // An offset past the end is accepted and the file does not grow until a write; a read there
  // gives 0 bytes.
  open->position = offset;
  return dos_error::None;
}

DosError MemoryPlatform::close(FileHandle handle) {
  if (const DosError error = planned(Operation::Close)) return error;
  // A close that fails by plan returns above and leaves the handle in place, so openFiles() still
  // lists it.
  if (handles_.erase(handle) == 0) return dos_error::BadHandle;
  return dos_error::None;
}

bool MemoryPlatform::isSameFile(FileHandle handle, const char* name) {
  OpenFile* open = handleOf(handle);
  // The handle's name was resolved when it was opened, so resolving the other one makes an alias
  // and its target compare equal. A name without a file is not the same as any open one.
  return open != nullptr && files_.count(resolve(name)) != 0 && open->name == resolve(name);
}

PathSyntax MemoryPlatform::pathSyntax() {
  return dosNames_ ? PathSyntax{'\\', true, '/'} : PathSyntax{'/', false, '/'};
}

DosError MemoryPlatform::currentDirectory(char drive, char* buffer, size_t capacity) {
  if (currentDirectoryFails_) return dos_error::PathNotFound;
  std::string directory = posixDirectory_;
  if (dosNames_) {
    const auto found = dosDirectories_.find(drive);
    // A drive without an entry in the map acts as one that is not ready.
    if (found == dosDirectories_.end()) return dos_error::DriveNotReady;
    directory = found->second;
  }
  // The copy includes the terminating zero, so a directory of 9 characters needs a capacity of 10.
  if (directory.size() + 1 > capacity) return dos_error::PathNotFound;
  memcpy(buffer, directory.c_str(), directory.size() + 1);
  return dos_error::None;
}

DosError MemoryPlatform::consoleWrite(const char* text, uint16_t length) {
  if (const DosError error = planned(Operation::ConsoleWrite)) return error;
  if (length != 0) console_.append(text, length);
  // Set after the text is stored, so the interrupted write is still complete. A write planned to
  // fail returns earlier and raises no break.
  if (calls(Operation::ConsoleWrite) == breakDuring_) breakFlag_ = true;
  return dos_error::None;
}

DosError MemoryPlatform::consoleLineEnd() {
  if (const DosError error = planned(Operation::ConsoleLineEnd)) return error;
  console_ += '\n';
  return dos_error::None;
}

bool MemoryPlatform::takeBreak() {
  // Reading the flag clears it, so one break is reported once.
  const bool wasSet = breakFlag_;
  breakFlag_ = false;
  return wasSet;
}

void MemoryPlatform::endProgram(uint8_t exitCode) {
  // Throws on a second end and so keeps the first exit code.
  if (exitCode_) throw std::logic_error("the program ended twice");
  exitCode_ = exitCode;
}

}  // namespace quillet::testing
