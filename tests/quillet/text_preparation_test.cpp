// Today's texts through the text preparation: what the DOS text's lines become
// and which changes are reported as lossy, one row a class of text.
#include "quillet/text_preparation/text_preparation.hpp"
#include "quillet/text_preparation/single_byte_detection.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <string>
#include <vector>

namespace quillet::text_preparation {
namespace {

using Lines = std::vector<std::string>;

struct Case {
  const char* name;
  std::string input;
  Lines lines;
  uint32_t replaced = 0;
  uint32_t wrapped = 0;
  Encoding encoding = Encoding::Detect;
};

// A failing case shows its own words, not a dump of its bytes.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

std::string Repeat(const std::string& word, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? " " : "") + word;
  return text;
}

const std::string Paragraph = Repeat("word", 30);  // 149 characters

const Case Cases[] = {
    {"Utf8WithByteOrderMark",
     "\xEF\xBB\xBF"
     "Caf\xC3\xA9\n",
     {"Caf\x82"}},
    {"Utf8WithoutByteOrderMark", "Caf\xC3\xA9\n", {"Caf\x82"}},
    {"DecomposedAccentBecomesOneLetter", "Cafe\xCC\x81\n", {"Caf\x82"}},
    {"LineFeeds", "a\nb\n", {"a", "b"}},
    {"CrLf", "a\r\nb\r\n", {"a", "b"}},
    {"LoneCr", "a\rb\r", {"a", "b"}},
    {"MixedLineEnds", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
    {"EmptyLinesStay", "a\n\n\nb\n", {"a", "", "", "b"}},
    {"CrCrLfIsAnEmptyLine", "a\r\r\nb", {"a", "", "b"}},
    {"FinalCtrlZDropped", "a\r\n\x1A", {"a"}},
    {"TrailingBlanksDropped", "a   \n", {"a"}},
    {"Cp437BytesStay", "\xC9\xCD\xBB\r\n\x82t\x82\r\n", {"\xC9\xCD\xBB", "\x82t\x82"}},
    {"Cp437ConsoleCodesBecomeText", "\x07\x1A\x1B\x08\r\n", {"*-><-#"}, 4, 0, Encoding::Cp437},
    {"Latin1", "Caf\xE9 \xA9", {"Caf\x82 (c)"}, 1, 0, Encoding::Latin1},
    {"Cp1252", "\x93quoted\x94 \x80", {"\"quoted\" EUR"}, 3, 0, Encoding::Cp1252},
    // Latin-1 has control codes where CP1252 has its quotes and the euro sign.
    {"Latin1IsNotCp1252", "\x93quoted\x94 \x80", {"?quoted? ?"}, 3, 0, Encoding::Latin1},
    {"TabsToStopsFromZero",
     "\tX\nab\tX\nabcdefgh\tX\n",
     {"        X", "ab      X", "abcdefgh        X"}},
    {"ParagraphWrapsAtLastBlank", Paragraph + "\n", {Repeat("word", 16), Repeat("word", 14)}, 0, 1},
    {"IndentedParagraphKeepsIndentation",
     "    " + Paragraph + "\n",
     {"    " + Repeat("word", 15), "    " + Repeat("word", 15)},
     0,
     1},
    {"ListItemKeepsTextIndentation",
     "- " + Paragraph + "\n",
     {"- " + Repeat("word", 15), "  " + Repeat("word", 15)},
     0,
     1},
    {"NumberedItemKeepsTextIndentation",
     " 12. " + Paragraph + "\n",
     {" 12. " + Repeat("word", 15), "     " + Repeat("word", 15)},
     0,
     1},
    {"ThreeDigitItemKeepsTextIndentation",
     "100. " + Paragraph + "\n",
     {"100. " + Repeat("word", 15), "     " + Repeat("word", 15)},
     0,
     1},
    {"FourDigitsAreNoListMarker",
     "1000. " + Paragraph + "\n",
     {"1000. " + Repeat("word", 15), Repeat("word", 15)},
     0,
     1},
    {"WordLongerThanALineIsBroken",
     std::string(100, 'x') + " y\n",
     {std::string(80, 'x'), std::string(20, 'x') + " y"},
     0,
     1},
    {"LineOfExactly80Fits", std::string(80, 'x') + "\n", {std::string(80, 'x')}},
    {"FormFeedStartsAPage", "a\n\fb\n",
     [] {
       Lines lines{"a"};
       lines.resize(24);  // "b" at the top of the second page
       lines.push_back("b");
       return lines;
     }()},
    {"FormFeedAtThePageTopAddsNothing", "\fa\n", {"a"}},
    {"CurlyQuotesAndDashes",
     "\xE2\x80\x9Chi\xE2\x80\x9D \xE2\x80\x98x\xE2\x80\x99 a\xE2\x80\x94"
     "b",
     {"\"hi\" 'x' a--b"},
     5},
    {"EllipsisAndSpaces",
     "a\xE2\x80\xA6"
     "b\xE2\x80\x8B"
     "c\xC2\xAD"
     "d\xE2\x80\x83"
     "e",
     {"a...bcd e"},
     4},
    {"NoBreakSpaceIsInTheTable",
     "a\xC2\xA0"
     "b",
     {"a\xFF"
      "b"}},
    {"CompatibilityDecomposition",
     "\xEF\xAC\x81 \xC5\x91 \xE2\x84\xA2 \xC2\xBE",
     {"fi o TM 3/4"},
     4},
    {"SymbolsAndArrows",
     "\xE2\x82\xAC \xC2\xA9 \xE2\x86\x92 \xE2\x86\x90 \xE2\x80\xA2",
     {"EUR (c) -> <- *"},
     5},
    {"NoMappingBecomesQuestionMark", "\xE4\xB8\xAD\xF0\x9F\x98\x80", {"??"}, 2},
    {"ControlCharactersBecomeQuestionMarks", "a\x1B[1mb\x07", {"a?[1mb?"}, 2},
    // Not UTF-8: read in the single-byte code page its bytes suggest, é as
    // Latin-1's E9h or code page 437's 82h.
    {"NotUtf8LatinIsReadAsLatin1", "\xE9t\xE9\n", {"\x82t\x82"}},
    {"NotUtf8DosIsReadAsCp437", "\x82t\x82\n", {"\x82t\x82"}},
    {"NotUtf8ForcedBecomesQuestionMarks",
     "a\xE9"
     "b",
     {"a?b"},
     1,
     0,
     Encoding::Utf8},
};

class PreparationTable : public ::testing::TestWithParam<Case> {};

TEST_P(PreparationTable, GivesTheLinesAndCountsTheChanges) {
  const Case& c = GetParam();
  PreparationSettings settings;
  settings.encoding = c.encoding;
  // The cases are code page 437's; auto would take another for some of them.
  settings.codePage = 437;
  const PreparedText text = PrepareText(c.input, settings);
  EXPECT_EQ(text.lines, c.lines);
  EXPECT_EQ(text.counts.charactersReplaced, c.replaced);
  // Each replaced character and each broken word is a change with its place.
  EXPECT_EQ(text.changes.size(), c.replaced + text.counts.wordsBroken);
  EXPECT_EQ(text.counts.linesWrapped, c.wrapped);
  for (const std::string& line : text.lines) {
    EXPECT_LE(line.size(), ScreenWidth);
    // The codes the reader or the console act on never reach the DOS text.
    EXPECT_EQ(line.find_first_of(std::string("\x07\x08\x09\x0A\x0D\x1A\x1B", 7)), std::string::npos)
        << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, PreparationTable, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Preparation, ChangesAreReportedWhereTheyStand) {
  PreparationSettings in437;
  in437.codePage = 437;
  const PreparedText text = PrepareText("ok\n\tx \xC5\x91\nab\xE2\x82\xAC", in437);
  ASSERT_EQ(text.changes.size(), 2u);
  EXPECT_EQ(text.changes[0].position.line, 2u);
  EXPECT_EQ(text.changes[0].position.column, 4u);  // characters, the tab one of them
  EXPECT_EQ(text.changes[0].message, "U+0151 \"\xC5\x91\" became \"o\"");
  EXPECT_EQ(text.changes[1].position.line, 3u);
  EXPECT_EQ(text.changes[1].position.column, 3u);
  EXPECT_EQ(text.changes[1].message, "U+20AC \"\xE2\x82\xAC\" became \"EUR\"");
}

TEST(Preparation, DetectionNotesWhereTheTextStopsBeingUtf8) {
  const PreparedText text = PrepareText("ok\nab\xE9", {});
  EXPECT_EQ(text.encoding, Encoding::Latin1);
  ASSERT_TRUE(text.firstNotUtf8.has_value());
  EXPECT_EQ(text.firstNotUtf8->line, 2u);
  EXPECT_EQ(text.firstNotUtf8->column, 3u);
  EXPECT_FALSE(PrepareText("ok\n", {}).firstNotUtf8.has_value());
}

struct GuessCase {
  const char* name;
  std::string bytes;
  Encoding encoding;
  bool uncertain;
};

class SingleByteGuesses : public ::testing::TestWithParam<GuessCase> {};

TEST_P(SingleByteGuesses, TellCodePage437Latin1AndWindows1252Apart) {
  const SingleByteGuess guess = GuessSingleByteEncoding(GetParam().bytes);
  EXPECT_EQ(guess.encoding, GetParam().encoding) << guess.reason;
  EXPECT_EQ(guess.uncertain, GetParam().uncertain) << guess.reason;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SingleByteGuesses,
    ::testing::Values(
        GuessCase{"Latin1Words", "El ni\xF1o s\xF3n caf\xE9, na\xEFve\r\n", Encoding::Latin1,
                  false},
        GuessCase{"GermanCapitals",
                  "GR\xD6\xDF"
                  "E \xC4rger\n",
                  Encoding::Latin1, false},
        GuessCase{"Windows1252Quotes", "\x93quoted\x94 caf\xE9 \x96 ok\n", Encoding::Cp1252, false},
        GuessCase{"Cp437Words",
                  "caf\x82 na\x8Bve \x81"
                  "ber\n",
                  Encoding::Cp437, false},
        GuessCase{"Cp437BoxDrawing", "\xC9\xCD\xCD\xBB\r\n\xBA hi \xBA\r\n\xC8\xCD\xCD\xBC\r\n",
                  Encoding::Cp437, false},
        // Nothing settles it: a sign between blanks.
        GuessCase{"NoEvidence", "x \xB1 y\n", Encoding::Latin1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The code page 437 sample as shipped, box drawing and all, stays code page 437.
TEST(Preparation, TheSampleStaysCodePage437) {
  std::ifstream file(SAMPLE_TEXT_PATH, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  const PreparedText text = PrepareText(bytes, {});
  EXPECT_EQ(text.encoding, Encoding::Cp437);
  EXPECT_FALSE(text.detectionUncertain) << text.detectionReason;
  EXPECT_EQ(text.counts.charactersReplaced, 0u);
}

// A text of many lossy changes keeps only as many with their place as asked,
// and counts them all.
TEST(Preparation, ChangesBeyondThoseKeptAreCounted) {
  std::string euros;
  for (int i = 0; i < 100; ++i) euros += "\xE2\x82\xAC ";
  PreparationSettings settings;
  settings.changesKept = 20;
  const PreparedText text = PrepareText(euros, settings);
  EXPECT_EQ(text.changes.size(), 20u);
  EXPECT_EQ(text.changeCount, 100u);
  EXPECT_EQ(text.counts.charactersReplaced, 100u);
  EXPECT_EQ(text.changes.back().position.column, 39u);
  EXPECT_EQ(PrepareText(euros, {}).changes.size(), 100u);
}

// What the preparation changes without losing a character is counted too: the
// blanks dropped at lines' ends, the pages a form feed starts; a broken word is
// a change with its place.
TEST(Preparation, CountsDroppedBlanksFormFeedPagesAndBrokenWords) {
  const PreparedText text = PrepareText("one  \ntwo\t\n\fthree\n" + std::string(90, 'x'), {});
  EXPECT_EQ(text.counts.trailingBlanksDropped, 2u);
  EXPECT_EQ(text.counts.formFeedPages, 1u);
  EXPECT_EQ(text.counts.wordsBroken, 1u);
  ASSERT_EQ(text.changes.size(), 1u);
  EXPECT_EQ(text.changes[0].position.line, 4u);
  EXPECT_EQ(text.changes[0].position.column, 81u);
  EXPECT_EQ(text.changes[0].message, "word broken at 80 columns, the line being full");
}

TEST(Preparation, CutLosesTheRestAndSaysWhere) {
  PreparationSettings settings;
  settings.longLines = LongLines::Cut;
  const PreparedText text = PrepareText(std::string(85, 'x') + "\nshort\n", settings);
  EXPECT_EQ(text.lines, (Lines{std::string(80, 'x'), "short"}));
  EXPECT_EQ(text.counts.linesCut, 1u);
  EXPECT_EQ(text.counts.charactersCut, 5u);
  ASSERT_EQ(text.changes.size(), 1u);
  EXPECT_EQ(text.changes[0].position.column, 81u);
  EXPECT_EQ(text.changes[0].message, "line cut at 80 columns, 5 characters lost");
}

TEST(Preparation, NarrowerWidthWrapsThere) {
  PreparationSettings settings;
  settings.width = 20;
  const PreparedText text = PrepareText("one two three four five six seven", settings);
  EXPECT_EQ(text.lines, (Lines{"one two three four", "five six seven"}));
}

TEST(Preparation, DosTextEndsEveryLineWithCrLf) {
  EXPECT_EQ(DosText(Lines{"a", "", "b"}), "a\r\n\r\nb\r\n");
  EXPECT_EQ(DosText(Lines{}), "");
}

// quillet make's --width and the web page's Width take the same words.
TEST(Preparation, WidthsAreWholeNumbersFromOneTo80) {
  for (const auto& [text, width] : std::vector<std::pair<std::string, uint32_t>>{
           {"1", 1}, {"40", 40}, {"80", 80}, {"080", 80}}) {
    const WidthParse parse = ParseWidth(text);
    EXPECT_EQ(parse.error, "") << text;
    EXPECT_EQ(parse.width, width) << text;
  }
  for (const char* text : {"", "0", "81", "12.5", " 12", "12 ", "-1", "+5", "0x10", "abc", "0080"})
    EXPECT_EQ(ParseWidth(text).error,
              "'" + std::string(text) + "' is not a whole number from 1 to 80");
}

}  // namespace
}  // namespace quillet::text_preparation
