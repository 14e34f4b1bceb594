// Reading an extended file: its text header, its Viewer and its text, unpacked,
// never reading past the file's end.
#pragma once
#include <stdint.h>

#include <span>

#include "quillet/generated_file/generated_file.hpp"

namespace quillet::extended_file {

// An EXE header ("MZ") with the extended text header's signature behind it.
bool IsExtendedFile(std::span<const uint8_t> bytes);

generated_file::ReadResult ReadExtendedFile(std::span<const uint8_t> bytes);

}  // namespace quillet::extended_file
