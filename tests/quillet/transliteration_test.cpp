// Characters a code page lacks, through the text preparation: letters without
// a decomposition (ł, ø, œ, þ, ð, đ, ħ, ı) by glibc's locale transliterations,
// the same as glibc's own iconv gives them, and only where the code page lacks
// the letter.
#include <errno.h>
#include <iconv.h>
#include <locale.h>

#include <gtest/gtest.h>

#include <string>

#include "common/code_pages/code_pages.hpp"
#include "quillet/text_preparation/text_preparation.hpp"
#include "quillet/text_preparation/transliteration.hpp"

namespace quillet::text_preparation {
namespace {

struct Case {
  const char* name;
  uint16_t codePage;
  const char* text;   // UTF-8
  const char* shown;  // the prepared line through the code page, in UTF-8
  uint32_t replaced;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name << " in " << c.codePage;
}

const Case Cases[] = {
    // ó is in code page 437, ź loses its accent, Ł has no decomposition.
    {"PolishCityIn437", 437, "Łódź", "Lódz", 2},
    {"PolishCityStaysIn852", 852, "Łódź", "Łódź", 0},
    {"StrokedOIn437", 437, "ø Ø", "o O", 2},
    {"StrokedOStaysIn865", 865, "ø Ø", "ø Ø", 0},
    {"LigatureOeIn437", 437, "œ Œ", "oe OE", 2},
    {"IcelandicIn437", 437, "þ Þ ð Ð", "th TH d D", 4},
    {"IcelandicStaysIn861", 861, "þ Þ ð Ð", "þ Þ ð Ð", 0},
    {"StrokedDAndHIn437", 437, "đ Đ ħ Ħ", "d D h H", 4},
    {"CroatianDStaysIn852", 852, "đ Đ", "đ Đ", 0},
    {"DotlessIIn437", 437, "ı", "i", 1},
    {"DotlessIStaysIn857", 857, "ı", "ı", 0},
    // Ǿ is Ø with an acute: its decomposition gives Ø where the code page has
    // it; elsewhere glibc's second alternative, O.
    {"StrokedOWithAcuteIn850", 850, "Ǿ ǿ", "Ø ø", 2},
    {"StrokedOWithAcuteIn437", 437, "Ǿ ǿ", "O o", 2},
    // Ǣ is Æ with a macron: Æ in code page 437, "AE" in 852, which lacks it.
    {"AeWithMacronIn437", 437, "Ǣ", "Æ", 1},
    {"AeWithMacronIn852", 852, "Ǣ", "AE", 1},
    // ₽ has no decomposition: glibc's first alternative where the code page has
    // its letters, the second elsewhere.
    {"RubleSignIn866", 866, "₽", "руб", 1},
    {"RubleSignIn437", 437, "₽", "RUB", 1},
    // The table comes after the typography and the decomposition, which give
    // these as before.
    {"TypographyAsBefore", 437, "— € ﬁ", "-- EUR fi", 3},
    // Nothing in glibc's data either.
    {"ChineseStillAQuestionMark", 437, "中", "?", 1},
};

class Transliterations : public ::testing::TestWithParam<Case> {};

TEST_P(Transliterations, ReplaceOnlyWhatTheCodePageLacks) {
  const Case& c = GetParam();
  PreparationSettings settings;
  settings.codePage = c.codePage;
  const PreparedText text = PrepareText(c.text, settings);
  ASSERT_EQ(text.lines.size(), 1u);
  const code_pages::CodePage& page = *code_pages::Find(c.codePage);
  EXPECT_EQ(code_pages::ToUtf8(page, text.lines[0]), c.shown);
  EXPECT_EQ(text.counts.charactersReplaced, c.replaced);
}

INSTANTIATE_TEST_SUITE_P(Letters, Transliterations, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The report quotes a replacement as the screen shows it, in UTF-8, also where
// it is a letter of the code page rather than ASCII.
TEST(TransliterationReport, NamesTheReplacementInUtf8) {
  PreparationSettings settings;
  settings.codePage = 850;
  const PreparedText text = PrepareText("Łx ℃ ǿ", settings);
  ASSERT_EQ(text.changes.size(), 3u);
  EXPECT_EQ(text.changes[0].message, "U+0141 \"Ł\" became \"L\"");
  EXPECT_EQ(text.changes[1].message, "U+2103 \"℃\" became \"°C\"");
  EXPECT_EQ(text.changes[2].message, "U+01FF \"ǿ\" became \"ø\"");
}

// glibc's iconv with //TRANSLIT in the C.UTF-8 locale: the codes it gives for
// the character, "?" where it gives none.
class GlibcIconv {
 public:
  explicit GlibcIconv(const code_pages::CodePage& page)
      : locale_(newlocale(LC_ALL_MASK, "C.UTF-8", nullptr)),
        converter_(reinterpret_cast<iconv_t>(-1)) {
    if (locale_ == nullptr) return;
    previous_ = uselocale(locale_);
    converter_ = iconv_open((std::string(page.iconvName) + "//TRANSLIT").c_str(), "UTF-32LE");
  }
  ~GlibcIconv() {
    if (ready()) iconv_close(converter_);
    if (locale_ != nullptr) {
      uselocale(previous_);
      freelocale(locale_);
    }
  }
  bool ready() const { return converter_ != reinterpret_cast<iconv_t>(-1); }

  std::string convert(char32_t character) {
    uint32_t in = character;
    char out[64];
    char* inPointer = reinterpret_cast<char*>(&in);
    char* outPointer = out;
    size_t inLeft = sizeof in;
    size_t outLeft = sizeof out;
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter_, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<size_t>(-1)) {
      return "?";
    }
    return std::string(out, outPointer);
  }

 private:
  locale_t locale_;
  locale_t previous_ = LC_GLOBAL_LOCALE;
  iconv_t converter_;
};

// Where iconv gives "?" for what the table converts:
// - the pictures the screen shows for 01h-1Fh and 7Fh, which iconv's tables
//   have as control characters (the halfwidth arrow U+FFEA is glibc's ↑, 18h);
// - the Ohm sign, which glibc's files define twice, as Ω or "Ohm" and as Ω
//   alone, where iconv takes the second though it takes the first for others
//   defined twice (Ŀ, ẚ); the table takes the first, in the order the files
//   are read.
bool GlibcLacks(char32_t character, const std::string& codes) {
  for (const char code : codes) {
    if (static_cast<uint8_t>(code) < 0x20 || code == 0x7F) return true;
  }
  return character == U'\u2126';
}

// Every character of the Basic Multilingual Plane in every code page: where the
// build's table gives a transliteration it is glibc's own (the same locale files
// read, their includes followed in the same order, the same alternative taken);
// and wherever glibc's iconv transliterates a character the code page lacks, the
// text preparation gives something too, never "?".
TEST(LocaleTransliteration, AgreesWithGlibcIconvInEveryCodePage) {
  for (const code_pages::CodePage& page : code_pages::All()) {
    SCOPED_TRACE(page.number);
    GlibcIconv iconv(page);
    ASSERT_TRUE(iconv.ready()) << "no C.UTF-8 locale or no iconv for " << page.iconvName;
    int disagreements = 0;
    int given = 0;
    for (char32_t c = 0xA0; c <= 0xFFFF && disagreements < 10; ++c) {
      if (c >= 0xD800 && c < 0xE000) continue;
      const Transliteration ours = ToCodePage(page, c);
      if (ours.exact) continue;
      const std::string glibcs = iconv.convert(c);
      if (const auto table = LocaleTransliteration(page, c)) {
        ++given;
        if (*table != glibcs && !GlibcLacks(c, *table)) {
          ++disagreements;
          ADD_FAILURE() << DescribeCharacter(c) << ": the table gives '" << *table << "', iconv '"
                        << glibcs << "'";
        }
      }
      if (glibcs != "?" && ours.codes == "?") {
        ++disagreements;
        ADD_FAILURE() << DescribeCharacter(c) << " became '?', iconv gives '" << glibcs << "'";
      }
    }
    EXPECT_GT(given, 100);
  }
}

}  // namespace
}  // namespace quillet::text_preparation
