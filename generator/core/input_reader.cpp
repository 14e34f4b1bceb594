/*
 * Serves the input as lines from a block buffer that peek refills whenever position_ reaches end_.
 * A failed read looks like Ctrl-Z to the loops, so they stop without testing for errors; error_
 * keeps the cause until readLine turns it into a status.
 */
#include "generator/core/input_reader.hpp"

namespace quillet {

bool InputReader::open(Platform& platform, TextView name) {
  platform_ = &platform;
  position_ = 0;
  end_ = 0;
  error_ = dos_error::None;
  TextBuffer<MaxTextLength> zeroTerminated;
  zeroTerminated.append(name);
  return platform.open(zeroTerminated.chars, OpenAccess::Read, handle_) == dos_error::None;
}

uint8_t InputReader::peek() {
  if (position_ == end_) {
    uint16_t got = 0;
    const DosError error = platform_->read(handle_, buffer_, BlockSize, got);
    if (error != dos_error::None) {
      error_ = error;
      got = 0;
    }
    position_ = 0;
    end_ = got;
  }
  // The end of the file, or a failed read, is seen as Ctrl-Z.
  return position_ == end_ ? CtrlZ : buffer_[position_];
}

ReadResult InputReader::readLine(Line& line) {
  line.length = 0;
  ReadStatus status = peek() == CtrlZ ? ReadStatus::End : ReadStatus::Line;
  if (error_ != dos_error::None) status = ReadStatus::FailedBeforeLine;
  if (status == ReadStatus::Line) {
    for (uint8_t c = peek(); c != CR && c != CtrlZ && line.length < MaxTextLength; c = peek()) {
      line.chars[line.length++] = c;
      take();
    }
    // Pass over the rest of the line and its end: CR, or CR LF.
    for (uint8_t c = peek(); c != CtrlZ; c = peek()) {
      take();
      if (c == CR) {
        // This peek may load the next block, so a CR LF split between two blocks still counts as
        // one line end.
        if (peek() == LF) take();
        break;
      }
    }
    if (error_ != dos_error::None) status = ReadStatus::FailedInLine;
  }
  const ReadResult result{status, error_};
  error_ = dos_error::None;
  return result;
}

DosError InputReader::rewind() {
  // Emptying the buffer makes the next peek read from the file; otherwise leftover bytes would
  // come before the first line.
  position_ = 0;
  end_ = 0;
  return platform_->seekFromStart(handle_, 0);
}

}  // namespace quillet
