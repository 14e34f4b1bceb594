// InputReader: the input text, one line at a time.
//
// Lines end at CR or CR LF; a lone LF is an ordinary character.  The text ends at
// the first Ctrl-Z byte or at the end of the file.  A line keeps its first 255
// characters; the rest of it, up to its line end, is dropped.  The file is read in
// blocks of 128 bytes.  readLine gives a line, the end of the text or a failed
// read with its DOS error in one result, so no failure goes unseen.
#pragma once
#include <stdint.h>

#include "generator/core/platform.hpp"
#include "generator/core/text.hpp"

namespace quillet {

// What readLine gives.  A read that fails either while looking whether the text
// goes on (FailedBeforeLine) or within the line (FailedInLine); the two are told
// apart because the run-time error report names a different place for each.
enum class ReadStatus : uint8_t { Line, End, FailedBeforeLine, FailedInLine };

struct [[nodiscard]] ReadResult {
  ReadStatus status;
  DosError error;  // dos_error::None unless the read failed
};

class InputReader {
 public:
  static constexpr uint16_t BlockSize = 128;

  // Opens the input read-only, under the given name.  False on any failure.
  bool open(Platform& platform, TextView name);
  // The next line into line, and on to the start of the line after it; or the end
  // of the text, which the text never passes again; or a failed read, after which
  // the reader behaves as at the end.
  ReadResult readLine(Line& line);
  // Back to the start of the file, for a second pass.
  DosError rewind();

  FileHandle handle() const { return handle_; }

 private:
  static constexpr uint8_t CtrlZ = 0x1A;
  static constexpr uint8_t CR = 0x0D;
  static constexpr uint8_t LF = 0x0A;

  // The next character without taking it; Ctrl-Z at the end of the file or after a
  // failed read, whose error is kept for readLine's result.
  uint8_t peek();
  void take() { ++position_; }

  Platform* platform_ = nullptr;
  FileHandle handle_ = 0;
  uint8_t buffer_[BlockSize] = {};
  uint16_t position_ = 0;
  uint16_t end_ = 0;
  DosError error_ = dos_error::None;
};

}  // namespace quillet
