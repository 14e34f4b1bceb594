// Large texts are decoded and prepared a piece at a time: a line end, a CR LF,
// a combining accent or a line may fall across two pieces, and what comes out
// is what the text says all the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quillet/text_preparation/code_page_choice.hpp"
#include "quillet/text_preparation/line_store.hpp"
#include "quillet/text_preparation/text_preparation.hpp"

namespace quillet::text_preparation {
namespace {

using Lines = std::vector<std::string>;

struct RepeatedUnit {
  const char* name;
  std::string unit;
  Lines lines;  // what one unit comes to
  uint32_t replaced = 0;
  Encoding encoding = Encoding::Detect;
};

void PrintTo(const RepeatedUnit& c, std::ostream* out) {
  *out << c.name;
}

const RepeatedUnit Units[] = {
    {"CrLf", "abc\r\n", {"abc"}},
    {"LoneCr", "abcd\r", {"abcd"}},
    {"CrCrLf", "ab\r\r\n", {"ab", ""}},
    {"CombiningAccent", "Cafe\xCC\x81\n", {"Caf\x82"}},
    {"BytesNotUtf8", "a\xFF\r\n", {"a?"}, 1, Encoding::Utf8},
    {"Latin1", "caf\xE9\r\n", {"caf\x82"}, 0, Encoding::Latin1},
    // One source line of many form feeds, as long as the whole text.
    {"FormFeeds", "x\f", {"x", "", "", "", "", "", "", "", "", "", "", "",
                          "",  "", "", "", "", "", "", "", "", "", "", ""}},
};

class PiecewisePreparation : public ::testing::TestWithParam<RepeatedUnit> {};

// Texts of some hundred thousand characters, many pieces: with units of three
// to seven characters, the line ends fall at every place of a piece.
TEST_P(PiecewisePreparation, ARepeatedUnitGivesItsLinesEveryTime) {
  const RepeatedUnit& c = GetParam();
  constexpr size_t Count = 40000;
  std::string text;
  for (size_t i = 0; i < Count; ++i) text += c.unit;
  PreparationSettings settings;
  settings.encoding = c.encoding;
  settings.codePage = 437;
  settings.changesKept = 2;

  Lines taken;
  const PreparedText prepared =
      PrepareText(text, settings, [&taken](std::string&& line) { taken.push_back(line); });
  EXPECT_TRUE(prepared.lines.empty());  // given to the TakeLine instead
  ASSERT_EQ(taken.size(), Count * c.lines.size());
  for (size_t i = 0; i < taken.size(); ++i) {
    ASSERT_EQ(taken[i], c.lines[i % c.lines.size()]) << "line " << i + 1;
  }
  EXPECT_EQ(prepared.counts.charactersReplaced, Count * c.replaced);
  EXPECT_EQ(PrepareText(text, settings).lines, taken);
}

INSTANTIATE_TEST_SUITE_P(Units, PiecewisePreparation, ::testing::ValuesIn(Units),
                         [](const auto& info) { return std::string(info.param.name); });

// A line longer than many pieces is one line: cut where the width ends, and
// the next line's changes in their own place.
TEST(PiecewisePreparation, ALineLongerThanAPieceIsOneLine) {
  PreparationSettings settings;
  settings.longLines = LongLines::Cut;
  settings.codePage = 437;
  const PreparedText text = PrepareText(std::string(100000, 'x') + "\r\nab\xC5\x91", settings);
  EXPECT_EQ(text.lines, (Lines{std::string(80, 'x'), "abo"}));
  EXPECT_EQ(text.counts.charactersCut, 100000u - 80u);
  ASSERT_EQ(text.changes.size(), 2u);
  EXPECT_EQ(text.changes[0].position.line, 1u);
  EXPECT_EQ(text.changes[0].position.column, 81u);
  EXPECT_EQ(text.changes[1].position.line, 2u);
  EXPECT_EQ(text.changes[1].position.column, 3u);
}

struct ChoiceCase {
  const char* name;
  std::u32string text;
  uint16_t number;
  uint32_t letters;
  uint32_t heldBy437;
};

// The code page chosen from letters counted a piece at a time, cut at every
// place, is the one the whole text gives.
TEST(PiecewiseCodePageChoice, LettersAddUpAcrossPieces) {
  const ChoiceCase cases[] = {
      {"Russian", U"Привет, мир! ok", 866, 11, 2},
      {"Greek", U"Καλημέρα κόσμε", 737, 13, 4},
      {"Polish", U"Zażółć gęślą jaźń", 852, 15, 7},
      {"MostlyAscii", U"Nothing but ASCII, and one é", 437, 22, 22},
      {"NoLetters", U"1, 2, 3 -> 4", 437, 0, 0},
  };
  for (const ChoiceCase& c : cases) {
    const CodePageChoice whole = ChooseCodePage(c.text, std::nullopt);
    EXPECT_EQ(whole.number, c.number) << c.name;
    EXPECT_EQ(whole.letters, c.letters) << c.name;
    EXPECT_EQ(whole.heldBy437, c.heldBy437) << c.name;
    for (size_t cut = 0; cut <= c.text.size(); ++cut) {
      LetterCount count;
      count.add(std::u32string_view(c.text).substr(0, cut));
      count.add(std::u32string_view(c.text).substr(cut));
      const CodePageChoice pieces = count.choose(std::nullopt);
      EXPECT_EQ(pieces.number, whole.number) << c.name << " cut at " << cut;
      EXPECT_EQ(pieces.letters, whole.letters) << c.name << " cut at " << cut;
      EXPECT_EQ(pieces.lettersHeld, whole.lettersHeld) << c.name << " cut at " << cut;
      EXPECT_EQ(pieces.heldBy437, whole.heldBy437) << c.name << " cut at " << cut;
      const CodePageChoice asked = count.choose(850);
      EXPECT_EQ(asked.number, 850u);
      EXPECT_FALSE(asked.automatic);
    }
  }
}

// Lines of every length, empty ones too, over several blocks, and one longer
// than a block: each read back as it was given.
TEST(LineStore, GivesBackEveryLineAsItWasStored) {
  Lines lines;
  for (size_t i = 0; i < 30000; ++i)
    lines.push_back(std::string(i % 91, static_cast<char>('a' + i % 26)));
  lines.insert(lines.begin() + 12345, std::string(3 << 20, 'L'));
  LineStore store;
  for (const std::string& line : lines) store.append(line);
  ASSERT_EQ(store.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(store[i], lines[i]) << "line " << i;
  EXPECT_EQ(store.copies(), lines);
  EXPECT_TRUE(LineStore().empty());
}

}  // namespace
}  // namespace quillet::text_preparation
