/*
 * Checks how CutCommandTail splits the raw bytes of a DOS command tail into words. WordsOf passes
 * it a string as pointer and length and copies the words it finds into strings, which the tests
 * compare. The parameterised cases cover the separators; two single tests cover the limits of
 * length and word count.
 */
#include "generator/platform/dos/command_tail.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet::dos {
namespace {

std::vector<std::string> WordsOf(const std::string& tail) {
  CommandTail result;
  // The length is a single byte, so longer tails are passed as 255; a bare cast would turn 256
  // characters into 0.
  CutCommandTail(reinterpret_cast<const uint8_t*>(tail.data()),
                 static_cast<uint8_t>(tail.size() > 255 ? 255 : tail.size()), result);
  std::vector<std::string> words;
  for (uint16_t i = 0; i < result.count; ++i) {
    words.emplace_back(result.words[i].chars, result.words[i].length);
  }
  return words;
}

struct TailCase {
  std::string tail;
  std::vector<std::string> words;
};

// A failing case shows its own words, not a dump of its bytes.
void PrintTo(const TailCase& c, std::ostream* out) {
  *out << ::testing::PrintToString(c.tail);
}

class CommandTailWords : public ::testing::TestWithParam<TailCase> {};

TEST_P(CommandTailWords, AreCutAtRunsOfCodesUpTo32) {
  EXPECT_EQ(WordsOf(GetParam().tail), GetParam().words);
}

// The tail with a zero byte needs its explicit length of 9, or it would end after A. Its literal
// is split because \x01C would be read as one escape. Code 33, the exclamation mark, is the first
// that belongs to a word.
INSTANTIATE_TEST_SUITE_P(Tails, CommandTailWords,
                         ::testing::Values(TailCase{"", {}}, TailCase{"   ", {}},
                                           TailCase{" IN.TXT /e 31", {"IN.TXT", "/e", "31"}},
                                           TailCase{"\tA\t\tB ", {"A", "B"}},
                                           TailCase{std::string("A\0B\x01"
                                                                "C\rD\x1F"
                                                                "E",
                                                                9),
                                                    {"A", "B", "C", "D", "E"}},
                                           TailCase{" \xE4qu\xE9 \xFF", {"\xE4qu\xE9", "\xFF"}},
                                           TailCase{"!\"#", {"!\"#"}}));

// 200 still fits the length byte, so the cut to 127 is made by CutCommandTail and not by WordsOf.
TEST(CommandTail, LongerThan127_CountsAs127) {
  const std::vector<std::string> words = WordsOf(std::string(200, 'x'));
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words[0], std::string(127, 'x'));
}

// 64 one-letter words need 63 blanks between them, which makes 127; substr drops the leading blank
// that would make it 128.
TEST(CommandTail, MostWords_AllKept) {
  std::string tail;
  for (int i = 0; i < 64; ++i) tail += " w";
  EXPECT_EQ(WordsOf(tail.substr(1)).size(), 64u);  // 127 characters
}

}  // namespace
}  // namespace quillet::dos
