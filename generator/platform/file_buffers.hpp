// Below the platform seam of a host system: the core writes the generated file one
// byte per write and reads its input in 128-byte blocks, as on DOS; these buffers
// collect the written bytes and write them in large blocks, and read the input
// ahead in large blocks, of which each read takes its share.  The collected bytes
// are written before any other operation on their file, so every byte is in the
// file before it is reopened.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "generator/core/platform.hpp"

namespace quillet {

// System is the host's raw file access, with
//   DosError readSome(FileHandle, uint8_t* buffer, size_t count, size_t& got)
//     one read of up to count bytes; got is 0 at the end of the file
//   DosError writeAll(FileHandle, const uint8_t* bytes, size_t count)
//     all of the bytes, or the DOS error
template <typename System>
class FileBuffers {
 public:
  explicit FileBuffers(System system) : system_(system) {}

  // A file was opened for reading: it is the one read ahead from now on.
  void openedForReading(FileHandle handle) {
    readAheadFile_ = handle;
    readPosition_ = readEnd_ = 0;
  }
  // A file was created: its writes are collected from now on.
  void created(FileHandle handle) {
    bufferedFile_ = handle;
    buffered_ = 0;
  }

  // Writes the collected bytes.
  DosError flush() {
    if (bufferedFile_ == NoFile || buffered_ == 0) return dos_error::None;
    const size_t count = buffered_;
    buffered_ = 0;
    return system_.writeAll(static_cast<FileHandle>(bufferedFile_), buffer_, count);
  }

  DosError read(FileHandle handle, uint8_t* buffer, uint16_t count, uint16_t& got) {
    got = 0;
    if (const DosError error = flushIfBuffered(handle)) return error;
    if (handle != readAheadFile_) {
      size_t n = 0;
      if (const DosError error = system_.readSome(handle, buffer, count, n)) return error;
      got = static_cast<uint16_t>(n);
      return dos_error::None;
    }
    if (readPosition_ == readEnd_) {
      readPosition_ = readEnd_ = 0;
      if (const DosError error =
              system_.readSome(handle, readAhead_, sizeof readAhead_, readEnd_)) {
        return error;
      }
    }
    const size_t share = readEnd_ - readPosition_ < count ? readEnd_ - readPosition_ : count;
    memcpy(buffer, readAhead_ + readPosition_, share);
    readPosition_ += share;
    got = static_cast<uint16_t>(share);
    return dos_error::None;
  }

  DosError write(FileHandle handle, const uint8_t* bytes, uint16_t count, uint16_t& written) {
    written = 0;
    if (handle != bufferedFile_) {
      if (const DosError error = system_.writeAll(handle, bytes, count)) return error;
      written = count;
      return dos_error::None;
    }
    if (buffered_ + count > BufferSize) {
      if (const DosError error = flush()) return error;
    }
    memcpy(buffer_ + buffered_, bytes, count);
    buffered_ += count;
    written = count;
    return dos_error::None;
  }

  // Before the file's position moves: its collected bytes written, what was read
  // ahead dropped.
  DosError beforeSeek(FileHandle handle) {
    if (const DosError error = flushIfBuffered(handle)) return error;
    if (handle == readAheadFile_) readPosition_ = readEnd_ = 0;
    return dos_error::None;
  }

  // Before the file is closed: its collected bytes written, the file forgotten.
  DosError beforeClose(FileHandle handle) {
    const DosError flushed = flushIfBuffered(handle);
    if (handle == bufferedFile_) bufferedFile_ = NoFile;
    if (handle == readAheadFile_) readAheadFile_ = NoFile;
    return flushed;
  }

 private:
  static constexpr uint32_t NoFile = 0x10000;  // no FileHandle has this value
  static constexpr size_t BufferSize = 64 * 1024;

  DosError flushIfBuffered(FileHandle handle) {
    return handle == bufferedFile_ ? flush() : dos_error::None;
  }

  System system_;

  uint32_t bufferedFile_ = NoFile;  // the created file, whose writes are collected
  size_t buffered_ = 0;
  uint8_t buffer_[BufferSize];

  uint32_t readAheadFile_ = NoFile;  // the file opened for reading last
  size_t readPosition_ = 0;
  size_t readEnd_ = 0;
  uint8_t readAhead_[BufferSize];
};

}  // namespace quillet
