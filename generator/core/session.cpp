#include "generator/core/session.hpp"

#include "generator/core/exit_codes.hpp"
#include "generator/core/messages.hpp"

namespace quillet {

bool Session::consoleWrite(TextView text, Place place) {
  return afterConsoleWrite(platform_.consoleWrite(text.chars, text.length), place);
}

bool Session::consoleWriteLine(TextView text, Place place) {
  DosError error = platform_.consoleWrite(text.chars, text.length);
  if (error == dos_error::None) error = platform_.consoleLineEnd();
  return afterConsoleWrite(error, place);
}

bool Session::afterConsoleWrite(DosError error, Place place) {
  return check(error, place) && actOnBreak();
}

bool Session::actOnBreak() {
  if (platform_.takeBreak()) {
    // The echo is the last word of a run that ends anyway; its result changes nothing.
    if (platform_.consoleWrite(messages::BreakEcho.chars, messages::BreakEcho.length) ==
        dos_error::None) {
      (void)platform_.consoleLineEnd();
    }
    return stop(exit_code::Break);
  }
  return true;
}

bool Session::refuse(TextView message, Place place) {
  if (!consoleWriteLine(message, place)) return false;
  return stop(exit_code::Refused);
}

bool Session::check(DosError error, Place place) {
  if (error == dos_error::None) return true;
  return stopWithRunError(error, place);
}

bool Session::stop(uint8_t exitCode) {
  stopped_ = true;
  exitCode_ = exitCode;
  return false;
}

bool Session::stopWithRunError(DosError error, Place place) {
  reportText(messages::RuntimeErrorStart);
  reportChar(static_cast<char>('0' + error / 100 % 10));
  reportChar(static_cast<char>('0' + error / 10 % 10));
  reportChar(static_cast<char>('0' + error % 10));
  reportText(messages::RuntimeErrorAt);
  const uint32_t where = static_cast<uint32_t>(place);
  reportHexWord(static_cast<uint16_t>(where >> 16));
  reportChar(':');
  reportHexWord(static_cast<uint16_t>(where));
  reportText(messages::RuntimeErrorEnd);
  platform_.standardOutputLineEnd();
  return stop(static_cast<uint8_t>(error));
}

void Session::reportText(TextView text) {
  for (uint16_t i = 0; i < text.length; ++i) reportChar(text.chars[i]);
}

void Session::reportHexWord(uint16_t word) {
  for (int shift = 12; shift >= 0; shift -= 4) {
    reportChar("0123456789ABCDEF"[(word >> shift) & 0xF]);
  }
}

}  // namespace quillet
