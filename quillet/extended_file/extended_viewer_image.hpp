// The assembled extended Viewer, as the build writes it from extended_viewer/:
// the EXE header, the text header of an empty text, code, data and stack.
#pragma once
#include <stdint.h>

#include <span>

namespace quillet::extended_file {

extern const std::span<const uint8_t> ExtendedViewerImage;

}  // namespace quillet::extended_file
