// The picture of a screen: the VGA's ninth column, the monochrome underline, the
// console font, and that every cell reaches the picture.
#include <gtest/gtest.h>

#include "quillet/display/cell_colours.hpp"
#include "quillet/picture/psf_font.hpp"
#include "quillet/picture/screen_picture.hpp"

namespace quillet::picture {
namespace {

// A failed load is recorded with EXPECT_TRUE, since gtest's ASSERT macros cannot be used in a
// function that returns a value. The caller then goes on with an empty Font, so look at this
// failure first.
Font LoadFont() {
  std::string error;
  auto font = ReadPsfFont(DefaultFontPath, error);
  EXPECT_TRUE(font) << error;
  return font ? *font : Font{};
}

// Each cell is two bytes, character then attribute. A space in 07h shows only its black
// background, so a pixel that is not black comes from what a test sets.
pcsim::Page BlankPage() {
  pcsim::Page page;
  for (size_t i = 0; i < page.bytes.size(); i += 2) {
    page.bytes[i] = ' ';
    page.bytes[i + 1] = 0x07;
  }
  return page;
}

// Row and column count from 0 and must lie on the screen. With 80 columns, cell (12, 40) starts at
// byte (12 * 80 + 40) * 2 = 2000.
void SetCell(pcsim::Page& page, int row, int column, uint8_t character, uint8_t attribute) {
  page.bytes[(row * pcsim::ScreenColumns + column) * 2] = character;
  page.bytes[(row * pcsim::ScreenColumns + column) * 2 + 1] = attribute;
}

// Pixels are three bytes each, row after row from the top with no padding: (719, 399) in a picture
// 720 wide starts at byte 863,997.
display::Rgb PixelAt(const Picture& picture, int x, int y) {
  const uint8_t* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
  return {p[0], p[1], p[2]};
}

TEST(ScreenPicture, IsTheVgaTextModeSize) {
  const Picture picture = DrawScreen(BlankPage(), false, LoadFont());
  EXPECT_EQ(picture.width, 720);
  EXPECT_EQ(picture.height, 400);
  EXPECT_EQ(PixelAt(picture, 719, 399), (display::Rgb{0, 0, 0}));
}

// One changed cell changes the picture there and nowhere else.
TEST(ScreenPicture, ChangedCellChangesItsNinePixelsBySixteen) {
  const Font font = LoadFont();
  const Picture before = DrawScreen(BlankPage(), false, font);
  struct Change {
    int row, column;
    uint8_t character, attribute;
  };
  // The first and last cells catch an offset that slips at the edges; the spaces change by their
  // background alone.
  for (const Change& change : {Change{0, 0, 'A', 0x07}, Change{12, 40, ' ', 0x10},
                               Change{24, 79, 0xC4, 0x0F}, Change{7, 3, ' ', 0x70}}) {
    pcsim::Page page = BlankPage();
    SetCell(page, change.row, change.column, change.character, change.attribute);
    const Picture after = DrawScreen(page, false, font);
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < 400; ++y) {
      for (int x = 0; x < 720; ++x) {
        const bool differs = !(PixelAt(before, x, y) == PixelAt(after, x, y));
        // Cell (12, 40) covers x 360 to 368 and y 192 to 207.
        const bool inside = x / 9 == change.column && y / 16 == change.row;
        (inside ? changedInside : changedOutside) += differs;
      }
    }
    // More than none is enough: a new background recolours the whole cell, but a new glyph on
    // black only the pixels it draws.
    EXPECT_GT(changedInside, 0) << change.row << "," << change.column;
    EXPECT_EQ(changedOutside, 0) << change.row << "," << change.column;
  }
}

// The line-drawing codes C0h-DFh repeat their eighth column in the ninth; the
// others, and the codes beside that range, leave it to the background.
TEST(ScreenPicture, NinthColumnJoinsOnlyTheLineDrawingCodes) {
  const Font font = LoadFont();
  // BFh and E0h are the neighbours just outside the range.
  for (int code : {0xBF, 0xC0, 0xC4, 0xC5, 0xCD, 0xDB, 0xDF, 0xE0, 0xB3, 0x41}) {
    pcsim::Page page = BlankPage();
    SetCell(page, 0, 0, static_cast<uint8_t>(code), 0x07);
    const Picture picture = DrawScreen(page, false, font);
    const bool repeats = code >= 0xC0 && code <= 0xDF;
    for (int line = 0; line < 16; ++line) {
      // Bit 0 of a font row is its rightmost pixel, the eighth column.
      const bool eighth = font.row(static_cast<uint8_t>(code), line) & 0x01;
      const bool ninth = !(PixelAt(picture, 8, line) == display::Rgb{0, 0, 0});
      EXPECT_EQ(ninth, repeats && eighth) << "code " << code << ", line " << line;
    }
  }
}

TEST(ScreenPicture, MonochromeUnderlineIsTheCellsLastLine) {
  pcsim::Page page = BlankPage();
  // The space draws nothing itself, so the lit pixels are the underline, ninth column included.
  SetCell(page, 0, 0, ' ', 0x01);
  const Picture picture = DrawScreen(page, true, LoadFont());
  for (int x = 0; x < 9; ++x) {
    EXPECT_EQ(PixelAt(picture, x, 15), (display::Rgb{0xAA, 0xAA, 0xAA})) << x;
    EXPECT_EQ(PixelAt(picture, x, 14), (display::Rgb{0, 0, 0})) << x;
  }
}

TEST(PsfFont, RefusesWhatIsNoFont) {
  std::string error;
  EXPECT_FALSE(ReadPsfFont("/nonexistent/font.psf.gz", error));
  EXPECT_NE(error.find("cannot read the font"), std::string::npos) << error;
  // This source file can be read, so it is refused for its content, unlike the missing path above.
  EXPECT_FALSE(ReadPsfFont(QUILLET_TEST_SOURCE_DIR "/picture_test.cpp", error));
  EXPECT_NE(error.find("no PC Screen Font"), std::string::npos) << error;
}

}  // namespace
}  // namespace quillet::picture
