/*
 * Reads a console font, plain or gzip-compressed, whole into memory and takes its first 256
 * glyphs. Two header layouts are told apart by their first bytes and reduced to the same values:
 * glyph offset, glyph count, height and width. One check then covers both before the rows are
 * copied.
 */
#include "quillet/picture/psf_font.hpp"

#include <zlib.h>

#include <cstring>

namespace quillet::picture {
namespace {

constexpr int Glyphs = 256;

// The whole file, uncompressed; gzread passes a plain file through unchanged.
std::optional<std::vector<uint8_t>> ReadWhole(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  std::vector<uint8_t> bytes;
  uint8_t block[4096];
  int got = 0;
  while ((got = gzread(file, block, sizeof block)) > 0)
    bytes.insert(bytes.end(), block, block + got);
  // gzread gives 0 at the end and a negative value on error, so the last result tells the two
  // apart.
  const bool failed = got < 0;
  gzclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

uint32_t Little32(const std::vector<uint8_t>& bytes, size_t at) {
  // The top byte is widened first: 80h or more shifted by 24 would not fit a signed int.
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t{bytes[at + 3]} << 24;
}

}  // namespace

std::optional<Font> ReadPsfFont(const std::string& path, std::string& error) {
  auto bytes = ReadWhole(path);
  if (!bytes) {
    error = "cannot read the font " + path;
    return std::nullopt;
  }
  Font font;
  size_t glyphsAt = 0;
  size_t glyphCount = 0;
  int width = 8;
  if (bytes->size() >= 4 && (*bytes)[0] == 0x36 && (*bytes)[1] == 0x04) {
    glyphCount = ((*bytes)[2] & 0x01) ? 512 : 256;
    font.height = (*bytes)[3];
    glyphsAt = 4;
  } else if (bytes->size() >= 32 && Little32(*bytes, 0) == 0x864AB572u) {
    glyphsAt = Little32(*bytes, 8);
    glyphCount = Little32(*bytes, 16);
    const uint32_t bytesPerGlyph = Little32(*bytes, 20);
    font.height = static_cast<int>(Little32(*bytes, 24));
    width = static_cast<int>(Little32(*bytes, 28));
    // A row 8 pixels wide is one byte, so bytes per glyph must equal height; width 0 makes the
    // check below refuse the font.
    if (bytesPerGlyph != static_cast<uint32_t>(font.height)) width = 0;
  } else {
    error = path + " is no PC Screen Font";
    return std::nullopt;
  }
  // Height is checked before it is multiplied. At height 16 with glyphs at 32, the file needs 32 +
  // 4096 = 4128 bytes.
  if (width != 8 || font.height < 1 || font.height > 32 || glyphCount < Glyphs ||
      glyphsAt + size_t{Glyphs} * font.height > bytes->size()) {
    error = path + " holds no 256 glyphs 8 pixels wide";
    return std::nullopt;
  }
  font.rows.assign(bytes->begin() + glyphsAt, bytes->begin() + glyphsAt + Glyphs * font.height);
  return font;
}

}  // namespace quillet::picture
