// A Generator run's voice and its ways of ending.
//
// Every console write and every tested file operation goes through the Session.
// When one fails, the Session writes the run-time error report and records the
// exit code; the call returns false and the caller returns at once, so the run
// unwinds without doing anything more.  Ctrl-Break is acted upon right after the
// next console write.
#pragma once
#include <stdint.h>

#include "generator/core/error_places.hpp"
#include "generator/core/platform.hpp"
#include "generator/core/text.hpp"

namespace quillet {

class Session {
 public:
  explicit Session(Platform& platform) : platform_(platform) {}

  Platform& platform() { return platform_; }

  // The text, without a line end.
  [[nodiscard]] bool consoleWrite(TextView text, Place place);
  // The text and a line end; without text an empty line.
  [[nodiscard]] bool consoleWriteLine(TextView text, Place place);
  [[nodiscard]] bool consoleWriteLine(Place place) { return consoleWriteLine(TextView(), place); }

  // Acts upon a Ctrl-Break noted since the last console write: "^C" and the end of
  // the run.  False when it did.
  [[nodiscard]] bool actOnBreak();

  // A refusal: the message as one line, then the end of the run with the exit code
  // of a refused argument or text.  Returns false.
  bool refuse(TextView message, Place place);

  // The test after a file operation: false once the report has been written.
  [[nodiscard]] bool check(DosError error, Place place);

  // The run ends with exitCode.  Returns false, the value of a step
  // that does not go on.
  bool stop(uint8_t exitCode);
  // The run-time error report, and error as the exit code.
  bool stopWithRunError(DosError error, Place place);

  bool stopped() const { return stopped_; }
  uint8_t exitCode() const { return exitCode_; }

 private:
  [[nodiscard]] bool afterConsoleWrite(DosError error, Place place);
  void reportChar(char c) { platform_.standardOutputChar(c); }
  void reportText(TextView text);
  void reportHexWord(uint16_t word);

  Platform& platform_;
  bool stopped_ = false;
  uint8_t exitCode_ = 0;
};

}  // namespace quillet
