// The console and standard output of a host system, the same on every host: the
// Generator's messages go to standard error, the run-time error report to
// standard output, each line ended as the host ends lines, and a program that
// ends in the middle of a message line ends that line first, since the host's
// prompt, unlike DOS's, starts where the cursor stands.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "generator/core/platform.hpp"

namespace quillet {

// Streams is the host's two standard streams:
//   DosError writeError(const uint8_t* bytes, size_t count)   all of them, or the DOS error
//   DosError writeOutput(const uint8_t* bytes, size_t count)
//   static constexpr const char* LineEnd                      "\n", or "\r\n" on Windows
template <typename Streams>
class HostConsole {
 public:
  explicit HostConsole(Streams streams) : streams_(streams) {}

  DosError write(const char* text, uint16_t length) {
    if (length == 0) return dos_error::None;
    lineOpen_ = true;
    return streams_.writeError(reinterpret_cast<const uint8_t*>(text), length);
  }

  DosError lineEnd() {
    lineOpen_ = false;
    return streams_.writeError(reinterpret_cast<const uint8_t*>(Streams::LineEnd),
                               Length(Streams::LineEnd));
  }

  void outputChar(char c) { (void)streams_.writeOutput(reinterpret_cast<const uint8_t*>(&c), 1); }

  void outputLineEnd() {
    (void)streams_.writeOutput(reinterpret_cast<const uint8_t*>(Streams::LineEnd),
                               Length(Streams::LineEnd));
  }

  // At the end of the program.
  void endOpenLine() {
    if (lineOpen_) (void)lineEnd();
  }

 private:
  static size_t Length(const char* text) {
    size_t length = 0;
    while (text[length] != '\0') ++length;
    return length;
  }

  Streams streams_;
  bool lineOpen_ = false;
};

}  // namespace quillet
