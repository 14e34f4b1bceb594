// The generated program that quillet text and quillet info read.
#pragma once
#include <optional>
#include <string>

#include "quillet/generated_file/generated_file.hpp"

namespace quillet::cli {

// The exit code of an incomplete or damaged file, given as far as it goes.
inline constexpr int ExitIncomplete = 3;

// 'NAME', or standard input for "-".
std::string ShownName(const std::string& name);

// The file read whole and walked ("-": standard input); on failure a one-line refusal has gone to
// standard error, "quillet COMMAND: ...".
std::optional<generated_file::GeneratedFile> LoadProgram(const std::string& name,
                                                         const std::string& command);

// The warning for a damaged file; gives ExitIncomplete, or 0 for a sound one.
int WarnIfDamaged(const generated_file::GeneratedFile& file, const std::string& name,
                  const std::string& command);

}  // namespace quillet::cli
