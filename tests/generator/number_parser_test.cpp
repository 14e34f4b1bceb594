#include "generator/core/number_parser.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quillet {
namespace {

struct NumberCase {
  std::string word;
  bool ok;
  int32_t value;
};

// A failing case shows its own words, not a dump of its bytes.
void PrintTo(const NumberCase& c, std::ostream* out) {
  *out << ::testing::PrintToString(c.word);
}

class ParseNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseNumberTest, GivesValueOrFailure) {
  const NumberCase& c = GetParam();
  const ParsedNumber parsed =
      ParseNumber(TextView(c.word.data(), static_cast<uint16_t>(c.word.size())));
  EXPECT_EQ(parsed.ok, c.ok) << c.word;
  EXPECT_EQ(parsed.value, c.value) << c.word;
}

INSTANTIATE_TEST_SUITE_P(
    Words, ParseNumberTest,
    ::testing::Values(
        // Decimal, with and without sign.
        NumberCase{"31", true, 31}, NumberCase{"+31", true, 31}, NumberCase{"-1", true, -1},
        NumberCase{"0", true, 0}, NumberCase{"300", true, 300}, NumberCase{"007", true, 7},
        NumberCase{"2147483647", true, 2147483647}, NumberCase{"-2147483647", true, -2147483647},
        // Decimal overflow: 2^31 after the last digit, and 2^28 before a digit.
        NumberCase{"2147483648", false, 0}, NumberCase{"-2147483648", false, 0},
        NumberCase{"268435456", true, 268435456}, NumberCase{"2684354560", false, 0},
        NumberCase{"99999999999", false, 0},
        // Hexadecimal after "$", any case, up to 32 significant bits.
        NumberCase{"$1F", true, 31}, NumberCase{"$1f", true, 31}, NumberCase{"-$10", true, -16},
        NumberCase{"$FFFFFFFF", true, -1}, NumberCase{"$0000000000FF", true, 255},
        NumberCase{"$100000000", false, 0}, NumberCase{"$7fffffff", true, 2147483647},
        // Words that are not numbers.
        NumberCase{"1F", false, 0}, NumberCase{"0x1F", false, 0}, NumberCase{"12a", false, 0},
        NumberCase{"$", false, 0}, NumberCase{"-$", false, 0}, NumberCase{"+", false, 0},
        NumberCase{"-", false, 0}, NumberCase{"--1", false, 0}, NumberCase{"$G", false, 0},
        NumberCase{"/x", false, 0}, NumberCase{"", false, 0}, NumberCase{" 1", false, 0}));

}  // namespace
}  // namespace quillet
