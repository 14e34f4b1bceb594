// The checks and messages the POSIX and the Windows file code share, so that
// every platform refuses the same files with the same lines.
#pragma once
#include <stdint.h>

#include <string>

namespace quillet::files {

// What a name turned out to be when it was opened.
enum class FileKind { Regular, Folder, Pipe, Device, Other };

// How a file is named in a message: 'notes.txt', or standard input.
std::string Quoted(const std::string& name);

// The refusal of an input that is not a regular file, or "" for one that is.
std::string RefuseKind(const std::string& name, FileKind kind);
// The refusal of an input larger than limit bytes.
std::string RefuseSize(const std::string& name, uint64_t limit);
// "cannot read 'name': reason" and "cannot write 'name': reason".
std::string CannotRead(const std::string& name, const std::string& reason);
std::string CannotWrite(const std::string& name, const std::string& reason);

// 1,234,567
std::string GroupedNumber(uint64_t value);

}  // namespace quillet::files
