// Reading a whole input file: checked before it is read (a regular file, or
// standard input where a front end offers it), opened without blocking, and read
// with a limit, so that a pipe, a device or a huge file is one line of refusal.
#pragma once
#include <stdint.h>

#include <optional>
#include <string>

namespace quillet::files {

// The largest text a front end reads whole (quillet make's TEXT): far more than
// any that fits, and a bound on the memory a run takes.
inline constexpr uint64_t MaxTextFileSize = 64u << 20;

// An EXE (its "MZ" mark, whatever its name) loads into the 640 KiB below the
// display's memory; anything else is a .COM program within its one segment
// (pc::MaxComProgramSize).
inline constexpr uint64_t MaxExeProgramSize = 640u << 10;

// The name that stands for standard input or standard output.
inline constexpr const char* StandardStream = "-";

struct FileRead {
  std::optional<std::string> bytes;
  std::string error;  // one line, without the program's name: "cannot read 'x': ..."
};

// The whole of a regular file of at most limit bytes.  With allowStandardInput,
// "-" is standard input, read to its end, also from a pipe or a terminal.
FileRead ReadInputFile(const std::string& name, uint64_t limit, bool allowStandardInput = false);

// A program file for the emulated PC: a regular file no larger than DOS loads,
// as a .COM program or, with its "MZ" mark, as an EXE.
FileRead ReadProgramFile(const std::string& name);

}  // namespace quillet::files
