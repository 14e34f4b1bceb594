/*
 * Turns a colour as the user typed it into one attribute byte, and such a byte back into names.
 * ParseColourByte lower-cases the input once, tries it as a pair of names and then as a number,
 * and a byte from either path must pass the same visibility check before it is returned as ok.
 * Input that fails comes back as error text with ok still false.
 */
#include "quillet/colour/colour_byte.hpp"

#include <array>
#include <optional>

namespace quillet::colour {
namespace {

// The PC's 16 text colours in attribute order.
constexpr std::array<std::string_view, 16> Names = {
    "black",     "blue",          "green",     "cyan",       "red",         "magenta",
    "brown",     "light-grey",    "dark-grey", "light-blue", "light-green", "light-cyan",
    "light-red", "light-magenta", "yellow",    "white",
};

constexpr std::string_view Usage =
    "a number (31, $1F, 0x1F, 1Fh) or two colour names (white-on-blue)";

std::string Lower(std::string_view text) {
  std::string lower;
  for (char c : text) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return lower;
}

// A name without its hyphens, with "gray" spelt "grey".
std::string Folded(std::string_view name) {
  // The typed name and the table's names both go through here, so "lightgray" and "light-grey"
  // both become "lightgrey" and match.
  std::string folded;
  for (char c : name) {
    if (c != '-' && c != '_') folded += c;
  }
  // The 'a' lies two past the match: in "darkgray" the match starts at 4, so index 6 becomes 'e'.
  if (const size_t gray = folded.find("gray"); gray != std::string::npos) folded[gray + 2] = 'e';
  return folded;
}

std::optional<uint8_t> FindColour(std::string_view name) {
  const std::string folded = Folded(name);
  for (size_t i = 0; i < Names.size(); ++i) {
    if (Folded(Names[i]) == folded) return static_cast<uint8_t>(i);
  }
  return std::nullopt;
}

int DigitValue(char c, int base) {
  // 99 is above both bases used here, so a character that is no digit fails the last test, just as
  // 'f' (15) does in base 10. Capitals are not matched: the text must be lower-cased first.
  int value = 99;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  return value < base ? value : -1;
}

// Digits alone, in the base; nothing when a character is not one.
std::optional<uint32_t> ParseDigits(std::string_view digits, int base) {
  // "$", "0x" or "h" alone leaves no digits, and must not read as 0 (black on black).
  if (digits.empty()) return std::nullopt;
  uint32_t value = 0;
  for (char c : digits) {
    const int digit = DigitValue(c, base);
    if (digit < 0) return std::nullopt;
    value = value * base + digit;
    // Clamping at each step keeps the next value * base within 32 bits; without it 4294967297
    // would wrap to 1 and pass as a colour.
    if (value > 0xFFFF) value = 0xFFFF;  // far out of range either way
  }
  return value;
}

std::optional<uint32_t> ParseNumber(std::string_view text) {
  // The first form that fits decides: "10" is 10, "10h" is 16, and "0x1Fh" fails because its h is
  // then taken for a digit.
  if (text.starts_with("$")) return ParseDigits(text.substr(1), 16);
  if (text.starts_with("0x")) return ParseDigits(text.substr(2), 16);
  if (text.ends_with("h")) return ParseDigits(text.substr(0, text.size() - 1), 16);
  return ParseDigits(text, 10);
}

ColourParse Refuse(std::string error) {
  ColourParse parse;
  parse.error = std::move(error);
  return parse;
}

std::string NameList() {
  std::string list;
  for (std::string_view name : Names) {
    if (!list.empty()) list += ", ";
    list += name;
  }
  return list;
}

}  // namespace

ColourParse ParseColourByte(std::string_view text) {
  const std::string lower = Lower(text);
  const std::string quoted = "'" + std::string(text) + "'";
  uint8_t colourByte = 0;
  if (const size_t on = lower.find("-on-"); on != std::string::npos) {
    const std::string_view foregroundName = std::string_view(lower).substr(0, on);
    const std::string_view backgroundName = std::string_view(lower).substr(on + 4);
    const auto foreground = FindColour(foregroundName);
    const auto background = FindColour(backgroundName);
    if (!foreground || !background) {
      return Refuse("unknown colour name '" +
                    std::string(foreground ? backgroundName : foregroundName) + "' in " + quoted +
                    "; the colours are " + NameList());
    }
    // Background in the high four bits, foreground in the low: white (15) on blue (1) gives 1 << 4
    // | 15 = $1F, or 31.
    colourByte = static_cast<uint8_t>(*background << 4 | *foreground);
  } else if (const auto number = ParseNumber(lower)) {
    if (*number > 0xFF) return Refuse("the colour " + quoted + " is larger than 255 ($FF)");
    colourByte = static_cast<uint8_t>(*number);
  } else if (FindColour(lower)) {
    return Refuse("the colour " + quoted + " names one colour; give two: " + lower + "-on-blue");
  } else {
    return Refuse("cannot read the colour " + quoted + ": give " + std::string(Usage));
  }
  // Tested on the finished byte, so the number $11 is refused just as blue-on-blue is.
  if ((colourByte & 0x0F) == colourByte >> 4) {
    return Refuse("the colour " + quoted + " is " + DescribeColourByte(colourByte) +
                  ": the text would not show");
  }
  ColourParse parse;
  parse.ok = true;
  parse.colourByte = colourByte;
  return parse;
}

std::string_view ColourName(uint8_t colour) {
  // The mask keeps the index within the 16 names; a whole attribute byte gives its foreground's
  // name.
  return Names[colour & 0x0F];
}

std::string DescribeColourByte(uint8_t colourByte) {
  return std::string(ColourName(colourByte & 0x0F)) + "-on-" +
         std::string(ColourName(colourByte >> 4));
}

}  // namespace quillet::colour
