// The colour byte by number and by name, and what is refused.
#include "quillet/colour/colour_byte.hpp"

#include <gtest/gtest.h>

namespace quillet::colour {
namespace {

// Checks the parser that turns a number or a pair of names into one colour byte, with the
// background in the upper four bits and the text in the lower four, and the functions that read
// such a byte back.
struct Accepted {
  const char* text;
  uint8_t colourByte;
};

// A plain number is decimal, and $, 0x or a final h marks a hexadecimal one; case does not matter.
// Yellow is 14 and red 4, so yellow-on-red is 4 * 16 + 14 = 78, or 4Eh.
TEST(ColourByte, NumbersAndNamePairs) {
  const Accepted cases[] = {
      {"31", 0x1F},
      {"$1F", 0x1F},
      {"0x1F", 0x1F},
      {"1Fh", 0x1F},
      {"0X4e", 0x4E},
      {"7", 0x07},
      {"white-on-blue", 0x1F},
      {"yellow-on-red", 0x4E},
      {"Light-Grey-on-Black", 0x07},
      {"lightgray-on-black", 0x07},
      {"black-on-white", 0xF0},
      {"white-on-light-blue", 0x9F},
      {"254", 0xFE},
  };
  for (const Accepted& c : cases) {
    const ColourParse parse = ParseColourByte(c.text);
    EXPECT_TRUE(parse.ok) << c.text << ": " << parse.error;
    EXPECT_EQ(parse.colourByte, c.colourByte) << c.text;
  }
}

// Each error is searched for a part of its wording. "1F" has no hexadecimal mark and is no decimal
// number either. Equal halves are refused however they are written: $88 is colour 8 on colour 8.
TEST(ColourByte, RefusalsSayWhy) {
  const std::pair<const char*, const char*> cases[] = {
      {"pink-on-blue", "unknown colour name 'pink'"},
      {"white-on-purple", "unknown colour name 'purple'"},
      {"0x1G", "cannot read the colour '0x1G'"},
      {"1F", "cannot read the colour '1F'"},
      {"", "cannot read the colour ''"},
      {"256", "larger than 255"},
      {"$100", "larger than 255"},
      {"blue", "names one colour"},
      {"blue-on-blue", "is blue-on-blue: the text would not show"},
      {"0", "is black-on-black"},
      {"$88", "is dark-grey-on-dark-grey"},
  };
  for (const auto& [text, error] : cases) {
    const ColourParse parse = ParseColourByte(text);
    EXPECT_FALSE(parse.ok) << text;
    EXPECT_NE(parse.error.find(error), std::string::npos) << text << ": " << parse.error;
  }
}

TEST(ColourByte, NamesAndBrightBackground) {
  EXPECT_EQ(DescribeColourByte(0x1F), "white-on-blue");
  EXPECT_EQ(DescribeColourByte(0x4E), "yellow-on-red");
  // Bit 7 decides: background 9 has it, while 7 is the highest background without it.
  EXPECT_TRUE(HasBrightBackground(0x9F));
  EXPECT_FALSE(HasBrightBackground(0x7F));
}

}  // namespace
}  // namespace quillet::colour
