/*
 * Keeps files and open handles in two fixed tables and serves the core's file and console
 * operations from buffers the caller supplied. A file entry is found by name, a handle refers to
 * it by table index, and reads and writes go through the handle's own position to the entry's
 * shared bytes and size. The setup calls and create both make entries with addEntry. A new file
 * made by create lives in the output buffer, so setOutputBuffer has to come before it.
 */
#include "generator/platform/memory/memory_platform.hpp"

namespace quillet {
namespace {

// The loop runs until both names end, so a shorter name differs at its terminator: "ab" and "abc"
// part at the third step, before either pointer passes its end.
bool SameName(const char* a, const char* b) {
  for (; *a != '\0' || *b != '\0'; ++a, ++b) {
    if (*a != *b) return false;
  }
  return true;
}

// Copies a zero-terminated name into a table entry; false when it is too long.
bool CopyName(const char* name, char (&to)[MaxTextLength + 1]) {
  uint16_t i = 0;
  for (; name[i] != '\0'; ++i) {
    // The terminator is tested first, so a name of exactly MaxTextLength characters still fits,
    // with the last element left for the zero.
    if (i == MaxTextLength) return false;
    to[i] = name[i];
  }
  to[i] = '\0';
  return true;
}

}  // namespace

void MemoryPlatform::CharSink::put(char c) {
  // Once the buffer is full, length stays at capacity and further characters only set the flag.
  // With the default capacity of 0 nothing is stored through the null buffer.
  if (length < capacity) {
    buffer[length++] = c;
  } else {
    overflowed = true;
  }
}

int MemoryPlatform::find(const char* name) const {
  for (int i = 0; i < MaxFiles; ++i) {
    if (files_[i].used && SameName(files_[i].name, name)) return i;
  }
  return -1;
}

// Picks the entry that already has this name, else the first unused one, and returns -1 when there
// is neither. Adding a name again therefore resets its entry instead of making a duplicate.
int MemoryPlatform::addEntry(const char* name) {
  int index = find(name);
  for (int i = 0; index < 0 && i < MaxFiles; ++i) {
    if (!files_[i].used) index = i;
  }
  if (index < 0) return -1;
  File& file = files_[index];
  // This comes before used is set, so a name that is too long leaves a free entry free.
  if (!CopyName(name, file.name)) return -1;
  // An entry added over the generated file no longer stands for the output buffer, so create may
  // give that buffer to a new name again.
  if (index == outputFile_) outputFile_ = -1;
  file.used = true;
  file.directory = false;
  file.readOnly = false;
  file.bytes = nullptr;
  file.writable = nullptr;
  file.size = 0;
  file.capacity = 0;
  return index;
}

bool MemoryPlatform::addFile(const char* name, const uint8_t* bytes, uint32_t size) {
  const int index = addEntry(name);
  if (index < 0) return false;
  files_[index].bytes = bytes;
  files_[index].size = size;
  files_[index].capacity = size;
  return true;
}

bool MemoryPlatform::addWritableFile(const char* name, uint8_t* buffer, uint32_t size,
                                     uint32_t capacity, bool readOnly) {
  const int index = addEntry(name);
  if (index < 0) return false;
  File& file = files_[index];
  file.bytes = buffer;
  file.writable = buffer;
  file.size = size;
  file.capacity = capacity;
  file.readOnly = readOnly;
  return true;
}

bool MemoryPlatform::addDirectory(const char* name) {
  const int index = addEntry(name);
  if (index < 0) return false;
  files_[index].directory = true;
  return true;
}

void MemoryPlatform::setOutputBuffer(uint8_t* buffer, uint32_t capacity) {
  outputBuffer_ = buffer;
  outputCapacity_ = capacity;
}

void MemoryPlatform::setConsoleBuffer(char* buffer, uint32_t capacity) {
  console_ = CharSink{buffer, capacity, 0, false};
}

void MemoryPlatform::setStandardOutputBuffer(char* buffer, uint32_t capacity) {
  standardOutput_ = CharSink{buffer, capacity, 0, false};
}

bool MemoryPlatform::file(const char* name, FileView& view) const {
  const int index = find(name);
  if (index < 0) return false;
  view = FileView{files_[index].bytes, files_[index].size};
  return true;
}

const char* MemoryPlatform::outputName() const {
  return outputFile_ < 0 ? "" : files_[outputFile_].name;
}

uint32_t MemoryPlatform::outputSize() const {
  return outputFile_ < 0 ? 0 : files_[outputFile_].size;
}

const char* MemoryPlatform::openFileName(FileHandle handle) const {
  const int slot = handle - FirstHandle;
  if (handle < FirstHandle || slot >= MaxHandles || handles_[slot].file < 0) return nullptr;
  return files_[handles_[slot].file].name;
}

// Handles 5 to 20 map to slots 0 to 15. The lower bound is tested before the table is indexed,
// because a handle below 5 gives a negative slot.
MemoryPlatform::OpenFile* MemoryPlatform::handleOf(FileHandle handle) {
  const int slot = handle - FirstHandle;
  if (handle < FirstHandle || slot >= MaxHandles || handles_[slot].file < 0) return nullptr;
  return &handles_[slot];
}

DosError MemoryPlatform::newHandle(int file, bool writable, FileHandle& handle) {
  for (int slot = 0; slot < MaxHandles; ++slot) {
    if (handles_[slot].file < 0) {
      // The position starts at 0 for each handle, so two handles on one file move independently.
      handles_[slot] = OpenFile{file, 0, writable};
      handle = static_cast<FileHandle>(FirstHandle + slot);
      return dos_error::None;
    }
  }
  return dos_error::NoFreeHandle;
}

DosError MemoryPlatform::open(const char* name, OpenAccess access, FileHandle& handle) {
  const int index = find(name);
  if (index < 0) return dos_error::FileNotFound;
  const File& file = files_[index];
  if (file.directory) return dos_error::AccessDenied;
  const bool writable = access == OpenAccess::ReadWrite;
  // A file from addFile has readOnly false but no writable pointer, so both are tested.
  if (writable && (file.readOnly || file.writable == nullptr)) return dos_error::AccessDenied;
  return newHandle(index, writable, handle);
}

DosError MemoryPlatform::create(const char* name, FileHandle& handle) {
  int index = find(name);
  if (index >= 0) {
    const File& file = files_[index];
    if (file.directory || file.readOnly || file.writable == nullptr) return dos_error::AccessDenied;
  } else {
    // A new file takes the output buffer, which holds one file only.
    if (outputBuffer_ == nullptr || outputFile_ >= 0) return dos_error::AccessDenied;
    index = addEntry(name);
    if (index < 0) return dos_error::AccessDenied;
    files_[index].bytes = outputBuffer_;
    files_[index].writable = outputBuffer_;
    files_[index].capacity = outputCapacity_;
    outputFile_ = index;
  }
  const DosError error = newHandle(index, true, handle);
  // The file is emptied only once a handle was found, so an existing file keeps its size when
  // create fails with NoFreeHandle.
  if (error == dos_error::None) files_[index].size = 0;
  return error;
}

DosError MemoryPlatform::read(FileHandle handle, uint8_t* buffer, uint16_t count, uint16_t& got) {
  got = 0;
  OpenFile* open = handleOf(handle);
  if (open == nullptr) return dos_error::BadHandle;
  // With the position at or behind the end nothing is copied, and got stays 0 without an error.
  const File& file = files_[open->file];
  while (got < count && open->position < file.size) buffer[got++] = file.bytes[open->position++];
  return dos_error::None;
}

DosError MemoryPlatform::write(FileHandle handle, const uint8_t* bytes, uint16_t count,
                               uint16_t& written) {
  written = 0;
  OpenFile* open = handleOf(handle);
  if (open == nullptr) return dos_error::BadHandle;
  if (!open->writable) return dos_error::AccessDenied;
  File& file = files_[open->file];
  // A write behind the end fills the gap with zeros, as DOS extends a file.
  while (file.size < open->position && file.size < file.capacity) file.writable[file.size++] = 0;
  // A full buffer ends the loop with written below count and still no error, so the caller has to
  // compare the two. With capacity 10, position 8 and count 4, two bytes are stored and written is
  // 2.
  while (written < count && open->position < file.capacity) {
    file.writable[open->position++] = bytes[written++];
    if (open->position > file.size) file.size = open->position;
  }
  return dos_error::None;
}

DosError MemoryPlatform::seekFromStart(FileHandle handle, uint32_t offset) {
  OpenFile* open = handleOf(handle);
  if (open == nullptr) return dos_error::BadHandle;
  // Any offset is accepted, even one behind the end; the file's size changes only if a write
  // follows.
  open->position = offset;
  return dos_error::None;
}

DosError MemoryPlatform::close(FileHandle handle) {
  OpenFile* open = handleOf(handle);
  if (open == nullptr) return dos_error::BadHandle;
  // A negative index is what marks the slot free for newHandle; the file entry and its bytes stay.
  open->file = -1;
  return dos_error::None;
}

bool MemoryPlatform::isSameFile(FileHandle handle, const char* name) {
  const OpenFile* open = handleOf(handle);
  // An unknown name gives -1, which an open handle never holds, so it matches no file.
  return open != nullptr && open->file == find(name);
}

DosError MemoryPlatform::currentDirectory(char, char* buffer, size_t capacity) {
  // Even the empty directory name needs one byte for its terminator.
  if (capacity == 0) return dos_error::PathNotFound;
  buffer[0] = '\0';
  return dos_error::None;
}

DosError MemoryPlatform::consoleWrite(const char* text, uint16_t length) {
  for (uint16_t i = 0; i < length; ++i) console_.put(text[i]);
  return dos_error::None;
}

DosError MemoryPlatform::consoleLineEnd() {
  console_.put('\n');
  return dos_error::None;
}

bool MemoryPlatform::takeBreak() {
  const bool wasSet = breakFlag_;
  // Cleared as it is read, so one press is reported once.
  breakFlag_ = false;
  return wasSet;
}

void MemoryPlatform::endProgram(uint8_t exitCode) {
  ended_ = true;
  exitCode_ = exitCode;
}

}  // namespace quillet
