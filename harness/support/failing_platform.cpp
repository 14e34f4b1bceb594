/*
 * Lays planned trouble over the MemoryPlatform of the product. An operation that can fail first
 * passes planned(), which counts the call and gives the error set for it, if there is one;
 * otherwise the call goes on to Base. Names given to open, create and isSameFile go through
 * resolve(), so Base sees the target of an alias. The file and text buffers belong to this object,
 * while Base works on pointers into them. Plans are looked up by call number, so they have to be
 * set before that call comes.
 */
#include "harness/support/failing_platform.hpp"

#include <string.h>

#include <algorithm>
#include <stdexcept>

#include "common/file_layout.hpp"

namespace quillet::test_support {
namespace {

using Base = quillet::MemoryPlatform;

// Room behind a file's bytes: more than any generated file.
constexpr uint32_t Room = 2 * layout::MaxGeneratedFileSize;
constexpr uint32_t TextRoom = 1 << 20;

}  // namespace

// Base gets bare pointers; the two unique_ptr members go on owning the memory.
FailingPlatform::FailingPlatform()
    : consoleBuffer_(new char[TextRoom]), standardOutputBuffer_(new char[TextRoom]) {
  setConsoleBuffer(consoleBuffer_.get(), TextRoom);
  setStandardOutputBuffer(standardOutputBuffer_.get(), TextRoom);
}

void FailingPlatform::addFile(const std::string& name, Bytes bytes, bool readOnly) {
  // Taken before the move below, which leaves bytes without its contents.
  const uint32_t size = static_cast<uint32_t>(bytes.size());
  names_.push_back(name);
  // The list leaves its elements in place as it grows, and the resize comes before data() is
  // handed over, so the address Base holds stays good when more files are added.
  Bytes& buffer = storage_.emplace_back(std::move(bytes));
  buffer.resize(size + Room);
  if (!addWritableFile(name.c_str(), buffer.data(), size, size + Room, readOnly)) {
    throw std::logic_error("no room for the file " + name);
  }
}

void FailingPlatform::addDirectory(const std::string& name) {
  names_.push_back(name);
  // Base:: is needed: unqualified, the call would turn the characters back into a std::string and
  // call this method again without end.
  if (!Base::addDirectory(name.c_str())) throw std::logic_error("no room for " + name);
}

void FailingPlatform::addAlias(const std::string& alias, const std::string& name) {
  aliases_[alias] = name;
}

void FailingPlatform::useDosNames(char drive, std::map<char, std::string> directories) {
  dosNames_ = true;
  drive_ = drive;
  dosDirectories_ = std::move(directories);
}

void FailingPlatform::failOn(Operation operation, int nth, DosError error) {
  // A second plan for the same operation and number replaces the first. Counting starts at 1, so a
  // plan for call 0 has no effect.
  failures_[{operation, nth}] = error;
}

void FailingPlatform::appendBeforeSeek(int nth, std::string name, Bytes bytes) {
  // There is room for one plan; a later call replaces it.
  append_ = Append{nth, std::move(name), std::move(bytes)};
}

bool FailingPlatform::hasFile(const std::string& name) const {
  return Base::hasFile(name.c_str());
}

Bytes FailingPlatform::file(const std::string& name) const {
  FileView view;
  if (!Base::file(name.c_str(), view)) throw std::out_of_range("no file " + name);
  return Bytes(view.bytes, view.bytes + view.size);
}

std::string FailingPlatform::console() const {
  return std::string(consoleChars(), consoleLength());
}

std::string FailingPlatform::standardOutput() const {
  return std::string(standardOutputChars(), standardOutputLength());
}

std::optional<uint8_t> FailingPlatform::exitCode() const {
  // Keeps a program that has not ended apart from one that ended with code 0.
  if (!ended()) return std::nullopt;
  return Base::exitCode();
}

int FailingPlatform::calls(Operation operation) const {
  const auto found = calls_.find(operation);
  return found == calls_.end() ? 0 : found->second;
}

std::vector<std::string> FailingPlatform::openFiles() const {
  std::vector<std::string> names;
  for (int i = 0; i < MaxHandles; ++i) {
    if (const char* name = openFileName(static_cast<FileHandle>(FirstHandle + i))) {
      names.emplace_back(name);
    }
  }
  return names;
}

DosError FailingPlatform::planned(Operation operation) {
  // The failing call is counted too: with a failure set for call 2, a retry is call 3 and goes
  // through.
  const int nth = ++calls_[operation];
  const auto found = failures_.find({operation, nth});
  return found == failures_.end() ? dos_error::None : found->second;
}

std::string FailingPlatform::resolve(const std::string& name) const {
  // One step only: with a an alias of b and b an alias of c, a gives b.
  const auto found = aliases_.find(name);
  return found == aliases_.end() ? name : found->second;
}

DosError FailingPlatform::open(const char* name, OpenAccess access, FileHandle& handle) {
  if (const DosError error = planned(Operation::Open)) return error;
  return Base::open(resolve(name).c_str(), access, handle);
}

DosError FailingPlatform::create(const char* name, FileHandle& handle) {
  if (const DosError error = planned(Operation::Create)) return error;
  const std::string key = resolve(name);
  // A new name first gets an empty file, so that its buffer comes from storage_ with the full Room
  // behind it.
  if (!Base::hasFile(key.c_str())) addFile(key, {});
  return Base::create(key.c_str(), handle);
}

DosError FailingPlatform::read(FileHandle handle, uint8_t* buffer, uint16_t count, uint16_t& got) {
  got = 0;
  if (const DosError error = planned(Operation::Read)) return error;
  // planned() has already counted this call, so the numbers match from 1. The break is set before
  // the data is read, and the read still delivers its bytes; a read planned to fail returns above
  // without a break.
  if (calls(Operation::Read) == breakDuringRead_) pressBreak();
  return Base::read(handle, buffer, count, got);
}

DosError FailingPlatform::write(FileHandle handle, const uint8_t* bytes, uint16_t count,
                                uint16_t& written) {
  written = 0;
  if (const DosError error = planned(Operation::Write)) return error;
  // Success with written left at 0 is how a full disk looks to the caller. The unset value 0
  // matches no call, since the count is at least 1 here.
  if (calls(Operation::Write) == shortWrite_) return dos_error::None;
  return Base::write(handle, bytes, count, written);
}

DosError FailingPlatform::seekFromStart(FileHandle handle, uint32_t offset) {
  if (const DosError error = planned(Operation::Seek)) return error;
  // The file is copied, lengthened and added again under the same name. The old buffer stays in
  // storage_, so pointers to it do not dangle. The name in append_ is used as given, without
  // resolve().
  if (calls(Operation::Seek) == append_.nth) {
    FileView view;
    if (!Base::file(append_.name.c_str(), view)) throw std::logic_error("no " + append_.name);
    Bytes grown(view.bytes, view.bytes + view.size);
    grown.insert(grown.end(), append_.bytes.begin(), append_.bytes.end());
    addFile(append_.name, std::move(grown));
  }
  return Base::seekFromStart(handle, offset);
}

DosError FailingPlatform::close(FileHandle handle) {
  if (const DosError error = planned(Operation::Close)) return error;
  return Base::close(handle);
}

bool FailingPlatform::isSameFile(FileHandle handle, const char* name) {
  return Base::isSameFile(handle, resolve(name).c_str());
}

NameMatch FailingPlatform::findExistingName(char* name) {
  if (!caseSensitive_) return NameMatch::None;
  // Takes its text by value, so the names compared stay as they are; only a to z change.
  const auto folded = [](std::string text) {
    for (char& c : text) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return text;
  };
  std::vector<std::string> found;
  for (const std::string& candidate : names_) {
    // names_ can hold a name twice, as after an append before a seek. Without the search in found,
    // one file would count as Several.
    if (Base::hasFile(candidate.c_str()) && folded(candidate) == folded(name) &&
        std::find(found.begin(), found.end(), candidate) == found.end()) {
      found.push_back(candidate);
    }
  }
  if (found.size() > 1) return NameMatch::Several;
  if (found.empty()) return NameMatch::None;
  // No terminator is copied: names equal after folding have the same length, so the one already in
  // the caller's buffer still fits. "notes.txt" becomes "NOTES.TXT", 9 bytes over 9.
  memcpy(name, found[0].c_str(), found[0].size());
  return NameMatch::One;
}

PathSyntax FailingPlatform::pathSyntax() {
  return dosNames_ ? PathSyntax{'\\', true, '/'} : Base::pathSyntax();
}

DosError FailingPlatform::currentDirectory(char drive, char* buffer, size_t capacity) {
  if (currentDirectoryFails_) return dos_error::PathNotFound;
  std::string directory = posixDirectory_;
  if (dosNames_) {
    const auto found = dosDirectories_.find(drive);
    if (found == dosDirectories_.end()) return dos_error::DriveNotReady;
    directory = found->second;
  }
  // The terminating zero needs room too: "home/user" has 9 characters and takes a capacity of 10.
  if (directory.size() + 1 > capacity) return dos_error::PathNotFound;
  memcpy(buffer, directory.c_str(), directory.size() + 1);
  return dos_error::None;
}

DosError FailingPlatform::consoleWrite(const char* text, uint16_t length) {
  if (const DosError error = planned(Operation::ConsoleWrite)) return error;
  const DosError error = Base::consoleWrite(text, length);
  // The text is already written when the break arrives, so it shows on the console even though the
  // program is then interrupted.
  if (calls(Operation::ConsoleWrite) == breakDuring_) pressBreak();
  return error;
}

DosError FailingPlatform::consoleLineEnd() {
  if (const DosError error = planned(Operation::ConsoleLineEnd)) return error;
  return Base::consoleLineEnd();
}

void FailingPlatform::endProgram(uint8_t exitCode) {
  // Base is not asked to end again: a second end is an error in the program under test, and the
  // exception makes it visible.
  if (ended()) throw std::logic_error("the program ended twice");
  Base::endProgram(exitCode);
}

}  // namespace quillet::test_support
