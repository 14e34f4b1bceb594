// What the head of a file that carries its code page's font says: the loader's
// signature, the code page and the length of the generated file behind the font
// (common/font_loader_layout.def).  For every reader of such files: quillet's,
// and the emulated PC's, which lets the loader move the file it carries.
#pragma once
#include <stdint.h>

#include <optional>
#include <span>

namespace quillet::font_loader {

struct CarriedFont {
  uint16_t codePage = 0;
  uint16_t programSize = 0;  // as the header stores it
};

// The font part's facts when the bytes begin with the font loader.
std::optional<CarriedFont> FindCarriedFont(std::span<const uint8_t> bytes);

}  // namespace quillet::font_loader
