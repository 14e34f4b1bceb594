// Fonts as the EGA's and VGA's character generator holds them: 256 slots of 32
// bytes, a glyph's rows first.  The pictures start the emulated PC with the
// console font in those slots and draw with what the slots hold in the end, so
// that a program that loads its own font is drawn in it.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "quillet/picture/psf_font.hpp"

namespace quillet::picture {

inline constexpr size_t GlyphSlotBytes = 32;

// The font's glyphs in the character generator's slots.
std::vector<uint8_t> GlyphSlots(const Font& font);

// The first `height` rows of each of the 256 slots as a font.
Font FontFromSlots(std::span<const uint8_t> slots, int height);

}  // namespace quillet::picture
