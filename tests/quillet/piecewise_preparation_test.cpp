// Large texts are decoded and prepared a piece at a time: a line end, a CR LF,
// a combining accent or a line may fall across two pieces, and what comes out
// is what the text says all the same.
#include <gtest/gtest.h>
#include <utf8proc.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "quillet/text_preparation/code_page_choice.hpp"
#include "quillet/text_preparation/line_layout.hpp"
#include "quillet/text_preparation/line_store.hpp"
#include "quillet/text_preparation/text_preparation.hpp"
#include "quillet/text_preparation/transliteration.hpp"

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

// A paragraph as one line of many pieces wraps as a short one does, and a
// word broken at its end is reported at its place in the line.
TEST(PiecewisePreparation, ALongLineWrapsAsAShortOneDoes) {
  std::string paragraph;
  for (int i = 0; i < 40000; ++i) paragraph += i == 0 ? "word" : " word";
  PreparationSettings settings;
  settings.codePage = 437;
  const PreparedText text = PrepareText(paragraph + " " + std::string(100, 'x'), settings);
  std::string row = "word";
  for (int i = 1; i < 16; ++i) row += " word";
  ASSERT_EQ(text.lines.size(), 2500u + 2u);
  for (size_t i = 0; i < 2500; ++i) ASSERT_EQ(text.lines[i], row) << "row " << i + 1;
  EXPECT_EQ(text.lines[2500], std::string(80, 'x'));
  EXPECT_EQ(text.lines[2501], std::string(20, 'x'));
  EXPECT_EQ(text.counts.linesWrapped, 1u);
  ASSERT_EQ(text.changes.size(), 1u);
  EXPECT_EQ(text.changes[0].position.line, 1u);
  EXPECT_EQ(text.changes[0].position.column, 200000u + 1u + 80u);
}

// A cut or a broken word is reported at the source column of the character
// the line's width ends in, also where tabs, characters of several codes or of
// none stand in front of it.
TEST(Preparation, CutsAndBreaksStandWhereTheirCharacterStands) {
  struct ColumnCase {
    const char* name;
    std::string text;
    LongLines longLines;
    uint32_t column;
  };
  std::string euros;
  for (int i = 0; i < 10; ++i) euros += "\xE2\x82\xAC";  // EUR each
  const ColumnCase cases[] = {
      {"CutAfterATab", "\tx" + std::string(80, 'y'), LongLines::Cut, 74},
      {"CutInThreeCodeCharacters", euros + std::string(80, 'y'), LongLines::Cut, 61},
      {"CutAfterACharacterOfNoCodes", "\xC2\xAD" + std::string(85, 'x'), LongLines::Cut, 82},
      {"BreakAfterATab", "\t" + std::string(100, 'z'), LongLines::Wrap, 74},
      {"BreakInARowOfSeveralTabs", "a\tb\tc\td\te\tf\tg\th\ti\t" + std::string(100, 'w'),
       LongLines::Wrap, 99},
  };
  for (const ColumnCase& c : cases) {
    PreparationSettings settings;
    settings.codePage = 437;
    settings.longLines = c.longLines;
    const PreparedText text = PrepareText(c.text, settings);
    ASSERT_FALSE(text.changes.empty()) << c.name;
    const LossyChange& change = text.changes.back();
    EXPECT_EQ(change.position.line, 1u) << c.name;
    EXPECT_EQ(change.position.column, c.column) << c.name << ": " << change.message;
  }
}

// The preparation takes printable ASCII as it is, without asking the code
// page: every code page has it as itself.
TEST(Preparation, PrintableAsciiIsItselfInEveryCodePage) {
  for (const code_pages::CodePage& page : code_pages::All()) {
    for (char32_t c = U' '; c < 0x7F; ++c) {
      const Transliteration result = ToCodePage(page, c);
      ASSERT_EQ(result.codes, std::string(1, static_cast<char>(c)))
          << page.number << " " << static_cast<uint32_t>(c);
      ASSERT_TRUE(result.exact) << page.number << " " << static_cast<uint32_t>(c);
    }
  }
}

// A tab far into a long line, whose first rows were given before its end came,
// stops where it would in the whole line: 8,402 codes in, so at 8,408.
TEST(PiecewisePreparation, ATabFarIntoALongLineStopsWhereItWouldInTheWholeLine) {
  std::string text;
  for (int i = 0; i < 1200; ++i) text += i == 0 ? "xxxxxx" : " xxxxxx";  // 8,399 codes
  PreparationSettings settings;
  settings.codePage = 437;
  const PreparedText prepared = PrepareText(text + " ab\tc", settings);
  std::string row = "xxxxxx";
  for (int i = 1; i < 11; ++i) row += " xxxxxx";  // rows of 77 codes with the blank
  ASSERT_EQ(prepared.lines.size(), 110u);
  for (size_t i = 0; i < 109; ++i) ASSERT_EQ(prepared.lines[i], row) << "row " << i + 1;
  EXPECT_EQ(prepared.lines[109], "xxxxxx ab      c");
}

// Long lines of words, blanks, tabs and list markers, at several widths: wrapped
// as they grow, they give the rows the whole line gives to WrapLine.
TEST(PiecewisePreparation, LinesWrappedAsTheyGrowGiveTheRowsOfTheWholeLine) {
  const char* const pieces[] = {
      "word", "a",    "  ",   "\t",
      "- ",   "12. ", "x\ty", "longerwordthanmostrowsholdxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"};
  uint32_t seed = 21;
  for (int round = 0; round < 400; ++round) {
    std::string text;
    while (text.size() < 20000) {
      seed = seed * 1103515245 + 12345;
      text += pieces[(seed >> 8) % std::size(pieces)];
      text += ' ';
    }
    const uint32_t width = 10 + static_cast<uint32_t>(round * 3 % 71);
    // The whole line: its tabs to blanks, its trailing blanks dropped, wrapped.
    LayoutLine whole;
    for (size_t i = 0; i < text.size(); ++i) {
      const auto column = static_cast<uint32_t>(i + 1);
      if (text[i] != '\t') {
        whole.append(text[i], column);
        continue;
      }
      do {
        whole.append(' ', column);
      } while (whole.codes.size() % TabWidth != 0);
    }
    TrimTrailingBlanks(whole);
    Lines rows;
    const WrappedLine wrapped =
        WrapLine(whole, width, [&rows](std::string&& row) { rows.push_back(row); });

    PreparationSettings settings;
    settings.codePage = 437;
    settings.width = width;
    const PreparedText prepared = PrepareText(text, settings);
    ASSERT_EQ(prepared.lines, rows) << "round " << round << ", width " << width;
    ASSERT_EQ(prepared.counts.wordsBroken, wrapped.wordsBroken) << "round " << round;
    ASSERT_EQ(prepared.changes.size(), wrapped.brokenAt.size()) << "round " << round;
    for (size_t i = 0; i < wrapped.brokenAt.size(); ++i)
      ASSERT_EQ(prepared.changes[i].position.column, wrapped.brokenAt[i]) << "round " << round;
  }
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

std::string Utf8(const std::u32string& characters) {
  std::string bytes;
  for (char32_t c : characters) {
    utf8proc_uint8_t encoded[4];
    bytes.append(reinterpret_cast<char*>(encoded),
                 utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), encoded));
  }
  return bytes;
}

std::string Nfc(const std::u32string& characters) {
  const std::string bytes = Utf8(characters);
  utf8proc_uint8_t* normalised = nullptr;
  const utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(bytes.data()), bytes.size(),
                   &normalised, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  std::string result = length >= 0 ? std::string(reinterpret_cast<char*>(normalised), length) : "";
  std::free(normalised);
  return result;
}

// The characters taken without normalisation are, by utf8proc's own data,
// starters that NFC keeps and that follow no character of a canonical
// decomposition but its first, so nothing before them composes with them.
TEST(OwnNfc, EveryCharacterTakenAsItIsIsAStarterNfcKeeps) {
  constexpr char32_t End = 0x110000;
  std::vector<bool> follows(End, false);  // stands after the first of a decomposition
  for (char32_t p = 0; p < End; ++p) {
    utf8proc_int32_t parts[8];
    int last = 0;
    const utf8proc_ssize_t count = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(p), parts,
                                                           8, UTF8PROC_DECOMPOSE, &last);
    for (utf8proc_ssize_t k = 1; k < count && k < 8; ++k) follows[parts[k]] = true;
  }
  size_t taken = 0;
  for (char32_t c = 0; c < End; ++c) {
    if (!IsOwnNfc(c)) continue;
    ++taken;
    ASSERT_EQ(utf8proc_get_property(static_cast<utf8proc_int32_t>(c))->combining_class, 0)
        << std::hex << static_cast<uint32_t>(c);
    ASSERT_FALSE(follows[c]) << std::hex << static_cast<uint32_t>(c);
    ASSERT_EQ(Nfc({c}), Utf8({c})) << std::hex << static_cast<uint32_t>(c);
  }
  EXPECT_GT(taken, 1500u);
  EXPECT_FALSE(IsOwnNfc(0x0301));  // a combining accent
  EXPECT_FALSE(IsOwnNfc(0x2000));  // a space NFC makes another
}

// Strings of them, whatever their order, are their own NFC.
TEST(OwnNfc, StringsOfThemAreTheirOwnNfc) {
  std::vector<char32_t> own;
  for (char32_t c = 0; c < 0x3000; ++c)
    if (IsOwnNfc(c)) own.push_back(c);
  uint32_t seed = 19;
  for (int round = 0; round < 2000; ++round) {
    std::u32string text;
    for (int k = 0; k < 12; ++k) {
      seed = seed * 1103515245 + 12345;
      text += own[(seed >> 8) % own.size()];
    }
    ASSERT_EQ(Nfc(text), Utf8(text)) << round;
  }
}

}  // namespace
}  // namespace quillet::text_preparation
