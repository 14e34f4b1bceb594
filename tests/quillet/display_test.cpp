// What a cell's attribute shows: its colours on a colour adapter, and normal,
// intense, reverse and underline on a monochrome one.
#include "quillet/display/cell_colours.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace quillet::display {
namespace {

struct AttributeCase {
  const char* what;
  uint8_t attribute;
  bool monochrome;
  CellColours expected;
};

// A failing case shows its own words, not a dump of its bytes.
void PrintTo(const AttributeCase& c, std::ostream* out) {
  *out << c.what;
}

class Attribute : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(Attribute, ShowsItsColours) {
  const AttributeCase& c = GetParam();
  EXPECT_EQ(ColoursOf(c.attribute, c.monochrome), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    ColourAndMonochrome, Attribute,
    ::testing::Values(
        AttributeCase{"colour: white on blue", 0x1F, false, {15, 1, false}},
        AttributeCase{"colour: bit 7 is a bright background", 0x9E, false, {14, 9, false}},
        AttributeCase{"colour: 01h is blue, no underline", 0x01, false, {1, 0, false}},
        AttributeCase{"mono: normal", 0x07, true, {7, 0, false}},
        AttributeCase{"mono: intense", 0x0F, true, {15, 0, false}},
        AttributeCase{"mono: underline", 0x01, true, {7, 0, true}},
        AttributeCase{"mono: intense underline", 0x09, true, {15, 0, true}},
        AttributeCase{"mono: reverse", 0x70, true, {0, 7, false}},
        AttributeCase{"mono: reverse, bright background", 0xF0, true, {0, 15, false}},
        AttributeCase{"mono: nothing shows", 0x00, true, {0, 0, false}},
        AttributeCase{"mono: nothing shows, bit 3", 0x08, true, {0, 0, false}},
        AttributeCase{"mono: colours of a colour text are grey", 0x1E, true, {15, 0, false}}),
    [](const auto& info) {
      // "colour: white on blue" names the case colour_white_on_blue.
      std::string name;
      for (const char* c = info.param.what; *c != '\0'; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
          name += *c;
        else if (!name.empty() && name.back() != '_')
          name += '_';
      while (!name.empty() && name.back() == '_') name.pop_back();
      return name;
    });

}  // namespace
}  // namespace quillet::display
