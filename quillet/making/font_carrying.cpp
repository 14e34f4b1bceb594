/*
 * Joins four pieces end to end: a copy of the loader template, the tall glyphs, the shorter glyphs
 * and the program unchanged. Two words of the copied template tell this file's code page and
 * program size. FontPartNote goes back from the front pieces' total size to the glyphs' share.
 */
#include "quillet/making/font_carrying.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "common/code_page_fonts/code_page_fonts.hpp"
#include "common/font_loader_layout.hpp"
#include "font_loader/font_loader_template.hpp"

namespace quillet::making {
namespace {

void PutWord(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
  bytes[offset] = static_cast<uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// 7680 as "7,680".
std::string Grouped(uint32_t value) {
  std::string digits = std::to_string(value);
  // Going from the right keeps the positions still to come valid: 1234567 becomes 1234,567, then
  // 1,234,567.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

}  // namespace

std::string FontPartNote(uint32_t fontPart) {
  if (fontPart == 0) return "";
  return ", with the font loader (" + Grouped(loader::LoaderSize) + " bytes) and the font (" +
         Grouped(fontPart - loader::LoaderSize) + " bytes)";
}

std::vector<uint8_t> WithFont(uint16_t codePage, std::span<const uint8_t> program) {
  const code_page_fonts::CodePageFont* font = code_page_fonts::FontOf(codePage);
  if (!font) throw std::invalid_argument("no font for code page " + std::to_string(codePage));
  // The size must fit the 16-bit word written below.
  if (program.size() > 0xFFFF) throw std::invalid_argument("a generated file too large");
  std::vector<uint8_t> bytes;
  bytes.reserve(loader::LoaderSize + font->tall.size() + font->shorter.size() + program.size());
  bytes.assign(FontLoaderTemplate, FontLoaderTemplate + loader::LoaderSize);
  // The template's bytes must be in place first, as PutWord overwrites by index and adds nothing.
  PutWord(bytes, loader::LoaderCodePageOffset, codePage);
  PutWord(bytes, loader::LoaderProgramSizeOffset, static_cast<uint16_t>(program.size()));
  bytes.insert(bytes.end(), font->tall.begin(), font->tall.end());
  bytes.insert(bytes.end(), font->shorter.begin(), font->shorter.end());
  bytes.insert(bytes.end(), program.begin(), program.end());
  return bytes;
}

}  // namespace quillet::making
