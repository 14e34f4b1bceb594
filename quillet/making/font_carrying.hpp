// Generated files that carry their code page's font: the font loader and the
// glyphs in front of the generated file as it is (common/font_loader_layout.def).
#pragma once
#include <stdint.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "font_loader/carried_font.hpp"

namespace quillet::making {

// The file with the font loader and the code page's glyphs in front.
std::vector<uint8_t> WithFont(uint16_t codePage, std::span<const uint8_t> program);

// What the font part says of a file that carries one: its code page and where
// the generated file begins.
using font_loader::CarriedFont;
using font_loader::FindCarriedFont;

// What the summary of a made program says of its font part, `fontPart` bytes:
// ", with the font loader (416 bytes) and the font (7,680 bytes)", or nothing.
std::string FontPartNote(uint32_t fontPart);

}  // namespace quillet::making
