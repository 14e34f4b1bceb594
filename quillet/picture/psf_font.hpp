// A console font in the PC Screen Font format (version 1 or 2, 8 pixels wide),
// plain or gzip-compressed, as Debian's console-data installs it.  The pictures
// take their glyphs from such a font at run time, so the tree carries no font of
// its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillet::picture {

// The 8 x 16 font of console-data, 256 glyphs in code page 437 order.
inline constexpr const char* DefaultFontPath = "/usr/share/consolefonts/default8x16.psf.gz";

struct Font {
  int height = 0;
  // Glyph g's row r is rows[g * height + r], its leftmost pixel in bit 7.
  std::vector<uint8_t> rows;
  uint8_t row(uint8_t glyph, int line) const { return rows[glyph * height + line]; }
};

// Nothing, with the reason in `error`, for a file that cannot be read or holds no
// 256 glyphs 8 pixels wide.
std::optional<Font> ReadPsfFont(const std::string& path, std::string& error);

}  // namespace quillet::picture
