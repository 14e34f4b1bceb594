#include "common/cp437/cp437.hpp"

#include <array>

namespace quillet::cp437 {
namespace {

// Sixteen glyphs a row, in code order.  00h is a plain blank and FFh a no-break
// space: the adapter draws both as an empty cell.
// clang-format off
constexpr std::array<char32_t, 256> CodePoints = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};
// clang-format on

// A glyph in UTF-8: at most three bytes, since every code point lies below U+10000.
struct Utf8Glyph {
  char bytes[3] = {};
  uint8_t length = 0;
};

constexpr Utf8Glyph Encode(char32_t c) {
  Utf8Glyph glyph;
  if (c < 0x80) {
    glyph.bytes[0] = static_cast<char>(c);
    glyph.length = 1;
  } else if (c < 0x800) {
    glyph.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
    glyph.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
    glyph.length = 2;
  } else {
    glyph.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
    glyph.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    glyph.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
    glyph.length = 3;
  }
  return glyph;
}

constexpr std::array<Utf8Glyph, 256> MakeGlyphs() {
  std::array<Utf8Glyph, 256> glyphs{};
  for (size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = Encode(CodePoints[i]);
  return glyphs;
}

constexpr std::array<Utf8Glyph, 256> Glyphs = MakeGlyphs();

}  // namespace

char32_t CodePoint(uint8_t code) {
  return CodePoints[code];
}

std::string_view Glyph(uint8_t code) {
  return std::string_view(Glyphs[code].bytes, Glyphs[code].length);
}

std::string ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) out += Glyph(static_cast<uint8_t>(c));
  return out;
}

std::optional<uint8_t> FromCodePoint(char32_t codePoint) {
  if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<uint8_t>(codePoint);
  // 00h is passed over: its blank is 20h's.
  for (size_t code = 1; code < CodePoints.size(); ++code) {
    if (CodePoints[code] == codePoint) return static_cast<uint8_t>(code);
  }
  return std::nullopt;
}

}  // namespace quillet::cp437
