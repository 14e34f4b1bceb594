/*
 * Models display plane 2 behind two indexed register pairs. Port writes through out() set the
 * registers, and mapsGlyphs() decides from them on each access whether read() and write() reach
 * the plane. loadGlyphs() takes another way in and stores glyphs whatever the registers hold. Both
 * ways share one buffer, allocated on first need, and changed() compares its first block with the
 * copy taken at construction.
 */
#include "video/character_generator.hpp"

#include <algorithm>

namespace quillet::pcsim {
namespace {

constexpr uint16_t SequencerIndexPort = 0x3C4;
constexpr uint16_t SequencerDataPort = 0x3C5;
constexpr uint16_t GraphicsIndexPort = 0x3CE;
constexpr uint16_t GraphicsDataPort = 0x3CF;

// Indexes into sequencer_ on this line and into graphics_ on the next, the values a program
// selects through the index ports.
constexpr uint8_t MapMask = 2, MemoryMode = 4;
constexpr uint8_t ReadMap = 4, Mode = 5, Miscellaneous = 6;
constexpr uint8_t Plane2 = 0x04;
constexpr uint8_t Sequential = 0x04;   // memory mode: no odd/even
constexpr uint8_t OddEvenMode = 0x10;  // graphics mode register
constexpr uint8_t WindowBits = 0x0C;   // miscellaneous: the memory window
constexpr uint8_t A000Window64K = 0x04;

}  // namespace

CharacterGenerator::CharacterGenerator(bool monochrome, std::span<const uint8_t> start)
    : textMiscellaneous_(monochrome ? 0x0A : 0x0E) {
  sequencer_[MapMask] = 0x03;
  sequencer_[MemoryMode] = 0x03;
  graphics_[Mode] = OddEvenMode;
  graphics_[Miscellaneous] = textMiscellaneous_;
  // An empty start allocates nothing, so the plane stays unheld and reads as zeros.
  if (!start.empty())
    std::copy_n(start.begin(), std::min(start.size(), Glyphs * SlotBytes), writablePlane2());
  // Taken after the copy above, so changed() compares with what was really stored, cut or
  // zero-filled to full size.
  start_ = glyphs();
}

uint8_t* CharacterGenerator::writablePlane2() {
  if (!plane2_) plane2_ = std::make_unique<uint8_t[]>(WindowSize);  // zeroed
  return plane2_.get();
}

bool CharacterGenerator::changed() const {
  if (!plane2_) return std::any_of(start_.begin(), start_.end(), [](uint8_t b) { return b != 0; });
  return !std::equal(start_.begin(), start_.end(), plane2_.get());
}

bool CharacterGenerator::mapsGlyphs() const {
  // The text values fail here: 0Ah and 0Eh masked with 0Ch give 08h and 0Ch, not 04h.
  return (sequencer_[MemoryMode] & Sequential) && graphics_[ReadMap] == 2 &&
         !(graphics_[Mode] & OddEvenMode) &&
         (graphics_[Miscellaneous] & WindowBits) == A000Window64K;
}

bool CharacterGenerator::textAddressing() const {
  return (sequencer_[MapMask] & 0x03) == 0x03 && !(sequencer_[MemoryMode] & Sequential) &&
         (graphics_[Mode] & OddEvenMode) && graphics_[Miscellaneous] == textMiscellaneous_;
}

uint8_t CharacterGenerator::read(uint32_t address) const {
  return mapsGlyphs() ? plane2Byte(address - WindowBase) : 0xFF;
}

void CharacterGenerator::write(uint32_t address, uint8_t value) {
  // Writing also needs plane 2 in the map mask, which reading does not; the text mode's mask 03h
  // leaves it out, so such a write is dropped.
  if (mapsGlyphs() && (sequencer_[MapMask] & Plane2))
    writablePlane2()[address - WindowBase] = value;
}

uint8_t CharacterGenerator::in(uint16_t port) {
  switch (port) {
    case SequencerIndexPort:
      return sequencerIndex_;
    case SequencerDataPort:
      return sequencerIndex_ < sequencer_.size() ? sequencer_[sequencerIndex_] : 0xFF;
    case GraphicsIndexPort:
      return graphicsIndex_;
    case GraphicsDataPort:
      // The index keeps four bits but there are nine registers, so 9 to 0Fh read FFh and writes to
      // them are ignored.
      return graphicsIndex_ < graphics_.size() ? graphics_[graphicsIndex_] : 0xFF;
    default:
      return 0xFF;
  }
}

void CharacterGenerator::out(uint16_t port, uint8_t value) {
  switch (port) {
    case SequencerIndexPort:
      sequencerIndex_ = value & 0x07;
      return;
    case SequencerDataPort:
      if (sequencerIndex_ < sequencer_.size()) sequencer_[sequencerIndex_] = value;
      return;
    case GraphicsIndexPort:
      graphicsIndex_ = value & 0x0F;
      return;
    case GraphicsDataPort:
      if (graphicsIndex_ < graphics_.size()) graphics_[graphicsIndex_] = value;
      return;
    default:
      return;
  }
}

void CharacterGenerator::loadGlyphs(uint8_t first, std::span<const uint8_t> bytes, uint8_t height) {
  // Whole glyphs only, and none past code 255: 28 bytes at height 14 from code 41h fill the slots
  // at offsets 2080 and 2112. The height must not exceed SlotBytes, which VideoBios::loadFont()
  // checks, or a glyph would run into the next slot.
  for (size_t i = 0; height > 0 && i < bytes.size() / height && first + i < Glyphs; ++i) {
    uint8_t* slot = writablePlane2() + (first + i) * SlotBytes;
    // The rows below the glyph's height keep what they held, as on the adapters.
    std::copy_n(bytes.begin() + i * height, height, slot);
  }
}

std::vector<uint8_t> CharacterGenerator::glyphs() const {
  if (!plane2_) return std::vector<uint8_t>(Glyphs * SlotBytes, 0);
  return std::vector<uint8_t>(plane2_.get(), plane2_.get() + Glyphs * SlotBytes);
}

}  // namespace quillet::pcsim
