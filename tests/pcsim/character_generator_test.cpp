// The EGA's and VGA's plane 2: a machine holds its bytes only once something is
// written there, and until then it reads, reports and compares as zeros.
#include <gtest/gtest.h>

#include <vector>

#include "video/character_generator.hpp"

namespace quillet::pcsim {
namespace {

constexpr uint32_t Window = CharacterGenerator::WindowBase;
constexpr size_t BlockBytes = CharacterGenerator::Glyphs * CharacterGenerator::SlotBytes;

// The registers set as a program sets them to reach the glyphs at A000h:
// plane 2 alone, sequential, written and read.
void MapPlane2(CharacterGenerator& generator) {
  const uint16_t writes[][2] = {{0x3C4, 2}, {0x3C5, 0x04}, {0x3C4, 4}, {0x3C5, 0x07},
                                {0x3CE, 4}, {0x3CF, 2},    {0x3CE, 5}, {0x3CF, 0x00},
                                {0x3CE, 6}, {0x3CF, 0x04}};
  for (const auto& write : writes) generator.out(write[0], static_cast<uint8_t>(write[1]));
}

TEST(CharacterGenerator, APlaneNeverWrittenIsZerosAndAWriteIsKept) {
  CharacterGenerator generator(false, {});
  EXPECT_EQ(generator.read(Window + 5), 0xFF);  // text addressing: the window is empty
  generator.write(Window + 5, 0x81);            // and keeps nothing
  EXPECT_FALSE(generator.changed());
  EXPECT_EQ(generator.glyphs(), std::vector<uint8_t>(BlockBytes, 0));

  MapPlane2(generator);
  EXPECT_FALSE(generator.textAddressing());
  EXPECT_EQ(generator.read(Window + 5), 0);
  EXPECT_EQ(generator.read(Window + 0xFFFF), 0);
  EXPECT_FALSE(generator.changed());
  generator.write(Window + 5, 0x81);
  generator.write(Window + 0xFFFF, 0x42);  // past block 0: kept, not a glyph
  EXPECT_EQ(generator.read(Window + 5), 0x81);
  EXPECT_EQ(generator.read(Window + 0xFFFF), 0x42);
  EXPECT_EQ(generator.read(Window + 4), 0);
  EXPECT_TRUE(generator.changed());
  std::vector<uint8_t> expected(BlockBytes, 0);
  expected[5] = 0x81;
  EXPECT_EQ(generator.glyphs(), expected);
}

TEST(CharacterGenerator, ChangedComparesWithTheStartGlyphs) {
  std::vector<uint8_t> start(BlockBytes, 0);
  start[40] = 0x3C;
  CharacterGenerator generator(true, start);
  EXPECT_FALSE(generator.changed());
  EXPECT_EQ(generator.glyphs(), start);
  const uint8_t same[] = {0x3C};
  generator.loadGlyphs(1, {}, 1);  // nothing to load: nothing changes
  EXPECT_FALSE(generator.changed());
  MapPlane2(generator);
  generator.write(Window + 40, same[0]);
  EXPECT_FALSE(generator.changed());  // the same byte again
  const uint8_t glyph[] = {0xFF, 0x81};
  generator.loadGlyphs(3, glyph, 2);
  EXPECT_TRUE(generator.changed());
  EXPECT_EQ(generator.glyphs()[3 * CharacterGenerator::SlotBytes + 1], 0x81);

  // A start of zeros is what a plane never written holds: no change either.
  CharacterGenerator zeros(false, std::vector<uint8_t>(BlockBytes, 0));
  EXPECT_FALSE(zeros.changed());
  const uint8_t blank[] = {0};
  zeros.loadGlyphs(0, blank, 1);
  EXPECT_FALSE(zeros.changed());
}

}  // namespace
}  // namespace quillet::pcsim
