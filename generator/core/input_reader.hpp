// InputReader: the input text, one line at a time.
//
// Lines end at CR or CR LF; a lone LF is an ordinary character.  The text ends at
// the first Ctrl-Z byte or at the end of the file.  A line keeps its first 255
// characters; the rest of it, up to its line end, is dropped.  The file is read in
// blocks of 128 bytes.  A failed read looks like the end of the text and leaves its
// DOS error for the caller, who tests takeError() after every call.
#pragma once
#include <stdint.h>

#include "generator/core/platform.hpp"
#include "generator/core/text.hpp"

namespace quillet {

class InputReader {
 public:
  static constexpr uint16_t BlockSize = 128;

  // OpenInput: read-only, under the given name.  False on any failure.
  bool open(Platform& platform, TextView name);
  // AtEndOfText: consumes nothing, but may read the next block.
  bool atEndOfText();
  // ReadLine: the next line; moves to the start of the line after it.
  void readLine(Line& line);
  // Back to the start of the file, for a second pass.
  DosError rewind();

  // The DOS error of the last failed read, or none; cleared by the call.
  DosError takeError();

  FileHandle handle() const { return handle_; }

 private:
  static constexpr uint8_t CtrlZ = 0x1A;
  static constexpr uint8_t CR = 0x0D;
  static constexpr uint8_t LF = 0x0A;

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
