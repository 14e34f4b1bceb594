/*
 * Converts between glyph rows packed height bytes apart and slots at a fixed 32-byte stride, where
 * the rows below a glyph are zero.
 */
#include "quillet/picture/glyph_slots.hpp"

#include <algorithm>

namespace quillet::picture {

std::vector<uint8_t> GlyphSlots(const Font& font) {
  std::vector<uint8_t> slots(256 * GlyphSlotBytes, 0);
  const int height = std::min<int>(font.height, GlyphSlotBytes);
  for (int glyph = 0; glyph < 256; ++glyph)
    for (int line = 0; line < height; ++line)
      slots[glyph * GlyphSlotBytes + line] = font.row(static_cast<uint8_t>(glyph), line);
  return slots;
}

Font FontFromSlots(std::span<const uint8_t> slots, int height) {
  Font font;
  font.height = height;
  font.rows.assign(256 * static_cast<size_t>(height), 0);
  // Stops before a slot that is not whole, leaving the remaining glyphs blank. height may be at
  // most GlyphSlotBytes, or rows of the next slot would be taken.
  for (size_t glyph = 0; glyph < 256 && (glyph + 1) * GlyphSlotBytes <= slots.size(); ++glyph)
    std::copy_n(slots.begin() + glyph * GlyphSlotBytes, height, font.rows.begin() + glyph * height);
  return font;
}

}  // namespace quillet::picture
