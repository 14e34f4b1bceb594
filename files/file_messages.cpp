/*
 * Builds the refusals as single lines without a newline, leaving it to the caller to show them.
 * The reading messages name the file through Quoted, where "-" becomes standard input; CannotWrite
 * has its own wording, since there "-" is standard output.
 */
#include "files/file_messages.hpp"

#include "files/file_reading.hpp"

namespace quillet::files {

std::string Quoted(const std::string& name) {
  return name == StandardStream ? "standard input" : "'" + name + "'";
}

std::string RefuseKind(const std::string& name, FileKind kind) {
  switch (kind) {
    case FileKind::Regular:
      return "";
    case FileKind::Folder:
      return CannotRead(name, "it is a folder");
    case FileKind::Pipe:
      return CannotRead(name, "it is a pipe, not a regular file");
    case FileKind::Device:
      return CannotRead(name, "it is a device, not a regular file");
    case FileKind::Other:
      break;
  }
  return CannotRead(name, "not a regular file");
}

std::string RefuseSize(const std::string& name, uint64_t limit) {
  return Quoted(name) + " is larger than " + GroupedNumber(limit) + " bytes; nothing read";
}

std::string CannotRead(const std::string& name, const std::string& reason) {
  return "cannot read " + Quoted(name) + ": " + reason;
}

std::string CannotWrite(const std::string& name, const std::string& reason) {
  return "cannot write " + (name == StandardStream ? "standard output" : "'" + name + "'") + ": " +
         reason;
}

std::string GroupedNumber(uint64_t value) {
  std::string digits = std::to_string(value);
  // Goes from the right, so that commas already put in don't shift the places still to come:
  // 1234567 gets one at 4, then one at 1.
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

}  // namespace quillet::files
