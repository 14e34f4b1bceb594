// The built quillet and the DOS code pages: texts in several languages through
// --codepage auto, each letter back from quillet text, and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/font_loader_layout.hpp"
#include "harness/support/files.hpp"
#include "harness/support/in_temporary_directory.hpp"
#include "harness/support/process.hpp"

namespace quillet {
namespace {

using test_support::ProcessResult;
using test_support::ReadFile;
using test_support::RunProcess;
using test_support::WriteFile;

// Runs the built quillet as a separate process and judges it as a user would, by its exit code,
// its two outputs and the files it leaves. A typical test writes a UTF-8 text, has make turn it
// into a program, and reads that program back with text or info, so the conversion is checked in
// both directions. The commands of one test share a directory, so a later command works on what an
// earlier one wrote, and a failed make has to end the test before its output is read.
class CodePageCli : public test_support::InTemporaryDirectory<> {
 protected:
  // The words follow the program's path as separate elements, so an empty word stays an argument
  // of its own. A failing exit code is only returned: the caller has to check it.
  ProcessResult runQuillet(const std::vector<std::string>& words) {
    std::vector<std::string> argv{QUILLET_PATH};
    argv.insert(argv.end(), words.begin(), words.end());
    return RunProcess(argv, inDirectory());
  }
};

// One text and the choice expected for it. The name also becomes the file name, and the text has
// to end in a newline because it is compared whole with what quillet text prints.
struct Language {
  const char* name;
  const char* text;
  int codePage;  // the one auto takes
};

// Each text's letters are all in the code page auto takes, so each comes back.
const Language Languages[] = {
    {"russian", "Съешь же ещё этих мягких французских булок,\nда выпей чаю.\n", 866},
    // ґ is in 1125 alone; і is not in 866.
    {"ukrainian", "Чуєш їх, доцю, га? Кумедна ж ти,\nпрощайся без ґольфів!\n", 1125},
    // 737 and 869 both hold it: the more common one wins the tie.
    {"greek", "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία.\nΤάχιστη αλώπηξ.\n", 737},
    {"polish", "Pchnąć w tę łódź jeża\nlub ośm skrzyń fig.\n", 852},
    {"czech", "Příliš žluťoučký kůň\núpěl ďábelské ódy.\n", 852},
    {"turkish", "Pijamalı hasta yağız\nşoföre çabucak güvendi.\n", 857},
    // 850 and 865 both hold it; 437 lacks ø.
    {"danish", "Høj bør Øster og sø være på fjølen.\nÆblerne i skøderne.\n", 850},
    {"english", "The café served naïve visitors.\nNothing here needs another code page.\n", 437},
};

// No --codepage is given to make, so the choice is left to it. Each language writes OUT.COM and
// PLAIN.COM again; the ASSERTs on make stop the test before the program of the previous language
// could be read in place of a missing one.
TEST_F(CodePageCli, AutoTakesTheCodePageThatHoldsTheLettersAndTextGivesThemBack) {
  for (const Language& language : Languages) {
    SCOPED_TRACE(language.name);
    const std::string textName = std::string(language.name) + ".txt";
    WriteFile(path(textName), language.text);
    const ProcessResult made = runQuillet({"make", textName, "-o", "OUT.COM"});
    ASSERT_EQ(made.exitCode, 0) << made.standardError;
    const std::string number = std::to_string(language.codePage);
    // The message is silent about 437 and names every other choice in this table.
    if (language.codePage == 437) {
      EXPECT_EQ(made.standardError.find("code page"), std::string::npos) << made.standardError;
    } else {
      // The expected words end before 437's own share, so that percentage is left open.
      EXPECT_NE(made.standardError.find("; code page " + number +
                                        ", which holds 100% of the letters (437: "),
                std::string::npos)
          << made.standardError;
    }
    // The leading space matters: without it "10 characters replaced" would match too.
    EXPECT_NE(made.standardError.find(" 0 characters replaced"), std::string::npos)
        << made.standardError;
    // A program in another code page than 437 names it in its font part.
    const ProcessResult back = runQuillet({"text", "OUT.COM"});
    EXPECT_EQ(back.exitCode, 0) << back.standardError;
    EXPECT_EQ(back.standardOutput, language.text);
    // Without its font the file names no code page: --codepage reads it.
    ASSERT_EQ(runQuillet({"make", textName, "-o", "PLAIN.COM", "--no-font"}).exitCode, 0);
    // The code page has to be the one make chose, since the same bytes stand for other letters in
    // another one.
    EXPECT_EQ(runQuillet({"text", "PLAIN.COM", "--codepage", number}).standardOutput,
              language.text);
  }
}

TEST_F(CodePageCli, AutoKeeps437WhileItHoldsNinetyNinePercentOfTheLetters) {
  // 103 letters, one of them (ő) not in 437: 99.03% held.
  const std::string english =
      "Paul Erdős wrote more papers than any other mathematician of his time,\n"
      "and travelled the world with one suitcase for decades\n";
  WriteFile(path("erdos.txt"), english);
  const ProcessResult kept = runQuillet({"make", "erdos.txt"});
  ASSERT_EQ(kept.exitCode, 0) << kept.standardError;
  EXPECT_EQ(kept.standardError.find("code page"), std::string::npos) << kept.standardError;
  // Keeping 437 still costs the ő: it is reported as a warning, and make succeeds all the same.
  EXPECT_NE(kept.standardError.find("warning: U+0151"), std::string::npos);

  // Two of 56 letters lost in 437: 852 holds them all.
  WriteFile(path("short.txt"), "Paul Erdős and Pál Turán wrote together on graphs\n");
  const ProcessResult moved = runQuillet({"make", "short.txt"});
  ASSERT_EQ(moved.exitCode, 0) << moved.standardError;
  // 437 has á but not ő, so it holds 40 of these 41 letters, about 97.6%, which is under 99%. The
  // search stops after the 9 and leaves the other digits open.
  EXPECT_NE(moved.standardError.find("; code page 852, which holds 100% of the letters (437: 9"),
            std::string::npos)
      << moved.standardError;
}

TEST_F(CodePageCli, AnAskedCodePageReportsWhatItLosesAndStrictRefusesIt) {
  WriteFile(path("ru.txt"), "Да, и café\n");
  const ProcessResult asked = runQuillet({"make", "ru.txt", "--codepage", "852"});
  ASSERT_EQ(asked.exitCode, 0) << asked.standardError;
  // The whole message is compared, so its figures hang together: 416 + 7,680 = 8,096 bytes of font
  // part leave 1,361 for the program itself, and 9,457 of 64,768 is 14.6%, shown as 14. Columns
  // count characters, not UTF-8 bytes: the "и" is at 5, though it starts at the seventh byte.
  EXPECT_EQ(asked.standardError,
            "RU.com: 1 line, 9,457 bytes, 14% of the limit, with the font loader (416 bytes) and "
            "the font (7,680 bytes); code page 852, as asked; 0 lines wrapped, 3 characters "
            "replaced\n"
            "ru.txt:1:1: warning: U+0414 \"Д\" became \"?\"\n"
            "ru.txt:1:2: warning: U+0430 \"а\" became \"?\"\n"
            "ru.txt:1:5: warning: U+0438 \"и\" became \"?\"\n");
  EXPECT_EQ(runQuillet({"text", "RU.com"}).standardOutput, "??, ? café\n");

  const ProcessResult strict =
      runQuillet({"make", "ru.txt", "--codepage", "cp437", "--strict", "-o", "STRICT.COM"});
  EXPECT_EQ(strict.exitCode, 1);
  // 437 has the é, so the Cyrillic letters alone are behind the refusal. A refused make must leave
  // no file.
  EXPECT_FALSE(std::filesystem::exists(path("STRICT.COM")));
}

// A letter without a decomposition, transliterated where the code page lacks
// it, reported as every other change, refused by --strict, kept where the code
// page has it.
TEST_F(CodePageCli, LettersACodePageLacksAreTransliteratedAndReported) {
  WriteFile(path("city.txt"), "Łódź, Øresund\n");
  const ProcessResult made = runQuillet({"make", "city.txt", "--codepage", "437"});
  ASSERT_EQ(made.exitCode, 0) << made.standardError;
  // The ó is in 437 and stays, which leaves three changes. Their lines follow the summary
  // directly, in the order of the text.
  EXPECT_NE(made.standardError.find("3 characters replaced\n"
                                    "city.txt:1:1: warning: U+0141 \"Ł\" became \"L\"\n"
                                    "city.txt:1:4: warning: U+017A \"ź\" became \"z\"\n"
                                    "city.txt:1:7: warning: U+00D8 \"Ø\" became \"O\"\n"),
            std::string::npos)
      << made.standardError;
  EXPECT_EQ(runQuillet({"text", "CITY.com"}).standardOutput, "Lódz, Oresund\n");

  const ProcessResult strict =
      runQuillet({"make", "city.txt", "--codepage", "437", "--strict", "-o", "STRICT.COM"});
  EXPECT_EQ(strict.exitCode, 1);
  // Under --strict the same change is worded as an error instead of a warning.
  EXPECT_NE(strict.standardError.find("city.txt:1:1: error: U+0141 \"Ł\" became \"L\"\n"),
            std::string::npos)
      << strict.standardError;
  EXPECT_FALSE(std::filesystem::exists(path("STRICT.COM")));

  // Code page 850 has Ø but not Ł.
  ASSERT_EQ(runQuillet({"make", "city.txt", "--codepage", "850", "-o", "WEST.COM"}).exitCode, 0);
  EXPECT_EQ(runQuillet({"text", "WEST.COM"}).standardOutput, "Lódz, Øresund\n");
}

TEST_F(CodePageCli, TheFontPartStandsInFrontOfTheFileWithoutIt) {
  WriteFile(path("gr.txt"), "Καλημέρα κόσμε\n");
  ASSERT_EQ(runQuillet({"make", "gr.txt", "-o", "FONT.COM"}).exitCode, 0);
  ASSERT_EQ(runQuillet({"make", "gr.txt", "-o", "PLAIN.COM", "--no-font"}).exitCode, 0);
  const std::string font = ReadFile(path("FONT.COM"));
  const std::string plain = ReadFile(path("PLAIN.COM"));
  ASSERT_EQ(font.size(), loader::FontPartSize + plain.size());
  // The program behind the font part is byte for byte the one made with --no-font, so adding the
  // font must not alter anything in it.
  EXPECT_EQ(font.substr(loader::LoaderProgramOffset), plain);
  EXPECT_EQ(font.substr(loader::LoaderSignatureOffset, loader::LoaderSignatureLength),
            std::string("CP FONT\x01", 8));
  // Reads a 16-bit number, low byte first. The casts come before the widening because char may be
  // signed: 737 is stored as E1 02, and a negative E1 would spoil the upper bits of the result.
  auto word = [&](size_t offset) {
    return static_cast<uint8_t>(font[offset]) | static_cast<uint8_t>(font[offset + 1]) << 8;
  };
  EXPECT_EQ(word(loader::LoaderCodePageOffset), 737);
  EXPECT_EQ(word(loader::LoaderProgramSizeOffset), plain.size());

  const ProcessResult info = runQuillet({"info", "FONT.COM"});
  EXPECT_EQ(info.exitCode, 0);
  EXPECT_NE(info.standardOutput.find("  code page:    737, its font carried (8,096 bytes: the "
                                     "font loader and the glyphs for the EGA and VGA)\n"),
            std::string::npos)
      << info.standardOutput;
  EXPECT_NE(info.standardOutput.find("  viewer:       the one this quillet writes"),
            std::string::npos);
  // The same bytes damaged behind the text: the offset counts the font part.
  WriteFile(path("LONG.COM"), font + "xy");
  const ProcessResult damaged = runQuillet({"text", "LONG.COM"});
  // Damage gives exit code 3, yet the text is still printed, without the two added bytes.
  EXPECT_EQ(damaged.exitCode, 3);
  EXPECT_EQ(damaged.standardOutput, "Καλημέρα κόσμε\n");
}

TEST_F(CodePageCli, TheLimitCountsTheFont) {
  // 60,630 bytes of Russian lines: within the limit alone, over it with the font.
  std::string text;
  // Each line is 77 characters and takes 78 bytes in the program. 760 of them make 59,280, and the
  // 1,350 bytes in front bring that to 60,630. With the 8,096 of the font part it is 68,726, over
  // 64,768. The Russian words are 27 of the 71 letters in a line, far too many for 437 to be kept.
  for (int i = 0; i < 760; ++i)
    text += std::string(44, 'x') + " Русский текст и ещё немного слов\n";
  WriteFile(path("big.txt"), text);
  const ProcessResult refused = runQuillet({"make", "big.txt"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.standardError.find(" bytes with its font, over the limit of 64,768: "),
            std::string::npos)
      << refused.standardError;
  EXPECT_NE(refused.standardError.find("(or use --split or --no-font)"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path("BIG.com")));
  ASSERT_EQ(runQuillet({"make", "big.txt", "--no-font"}).exitCode, 0);

  // Every part carries the font again, which leaves 64,768 - 8,096 - 1,350 = 55,322 bytes for
  // lines. That is room for 709 of them, so 760 need a second part. The number goes between the
  // name and its extension.
  ASSERT_EQ(runQuillet({"make", "big.txt", "--split", "-o", "PART.COM"}).exitCode, 0);
  for (const char* name : {"PART1.COM", "PART2.COM"}) {
    const std::string part = ReadFile(path(name));
    EXPECT_LE(part.size(), 64768u) << name;
    EXPECT_NE(runQuillet({"info", name}).standardOutput.find("code page:    866, its font carried"),
              std::string::npos)
        << name;
  }
}

TEST_F(CodePageCli, UnknownCodePagesAreRefusedWithTheFamily) {
  WriteFile(path("a.txt"), "a\n");
  // Besides unknown numbers and names, the empty word and a bare prefix without a number have to
  // be refused, not taken as a default.
  for (const std::string word : {"999", "utf-8", "", "cp"}) {
    const ProcessResult made = runQuillet({"make", "a.txt", "--codepage", word});
    EXPECT_EQ(made.exitCode, 1) << word;
    EXPECT_NE(made.standardError.find("437, 850, 852"), std::string::npos) << made.standardError;
  }
  // A readable program has to exist first, so that the refusal below can only be about the code
  // page.
  ASSERT_EQ(runQuillet({"make", "a.txt"}).exitCode, 0);
  const ProcessResult text = runQuillet({"text", "A.com", "--codepage", "1252"});
  EXPECT_EQ(text.exitCode, 1);
  EXPECT_NE(text.standardError.find("437, 850, 852"), std::string::npos) << text.standardError;
}

}  // namespace
}  // namespace quillet
