/*
 * Recognises a file that begins with the font loader by comparing its signature bytes with the
 * template's, then takes two words from its header.
 */
#include "font_loader/carried_font.hpp"

#include <algorithm>

#include "common/font_loader_layout.hpp"
#include "font_loader/font_loader_template.hpp"

namespace quillet::font_loader {

std::optional<CarriedFont> FindCarriedFont(std::span<const uint8_t> bytes) {
  if (bytes.size() < loader::LoaderProgramOffset) return std::nullopt;
  const auto signature = FontLoaderTemplate + loader::LoaderSignatureOffset;
  if (!std::equal(signature, signature + loader::LoaderSignatureLength,
                  bytes.begin() + loader::LoaderSignatureOffset))
    return std::nullopt;
  auto word = [&](size_t offset) {
    // Low byte first: B5 01 in the file gives 0x01B5, which is 437.
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
  };
  return CarriedFont{word(loader::LoaderCodePageOffset), word(loader::LoaderProgramSizeOffset)};
}

}  // namespace quillet::font_loader
