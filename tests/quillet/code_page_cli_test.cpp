// The built quillet and the DOS code pages: texts in several languages through
// --codepage auto, each letter back from quillet text, and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/support/files.hpp"
#include "harness/support/in_temporary_directory.hpp"
#include "harness/support/process.hpp"

namespace quillet {
namespace {

using test_support::ProcessResult;
using test_support::RunProcess;
using test_support::WriteFile;

class CodePageCli : public test_support::InTemporaryDirectory<> {
 protected:
  ProcessResult runQuillet(const std::vector<std::string>& words) {
    std::vector<std::string> argv{QUILLET_PATH};
    argv.insert(argv.end(), words.begin(), words.end());
    return RunProcess(argv, inDirectory());
  }
};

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

TEST_F(CodePageCli, AutoTakesTheCodePageThatHoldsTheLettersAndTextGivesThemBack) {
  for (const Language& language : Languages) {
    SCOPED_TRACE(language.name);
    const std::string textName = std::string(language.name) + ".txt";
    WriteFile(path(textName), language.text);
    const ProcessResult made = runQuillet({"make", textName, "-o", "OUT.COM"});
    ASSERT_EQ(made.exitCode, 0) << made.standardError;
    const std::string number = std::to_string(language.codePage);
    if (language.codePage == 437) {
      EXPECT_EQ(made.standardError.find("code page"), std::string::npos) << made.standardError;
    } else {
      EXPECT_NE(made.standardError.find("; code page " + number +
                                        ", which holds 100% of the letters (437: "),
                std::string::npos)
          << made.standardError;
    }
    EXPECT_NE(made.standardError.find(" 0 characters replaced"), std::string::npos)
        << made.standardError;
    const ProcessResult back = runQuillet({"text", "OUT.COM", "--codepage", number});
    EXPECT_EQ(back.exitCode, 0) << back.standardError;
    EXPECT_EQ(back.standardOutput, language.text);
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
  EXPECT_NE(kept.standardError.find("warning: U+0151"), std::string::npos);

  // Two of 56 letters lost in 437: 852 holds them all.
  WriteFile(path("short.txt"), "Paul Erdős and Pál Turán wrote together on graphs\n");
  const ProcessResult moved = runQuillet({"make", "short.txt"});
  ASSERT_EQ(moved.exitCode, 0) << moved.standardError;
  EXPECT_NE(moved.standardError.find("; code page 852, which holds 100% of the letters (437: 9"),
            std::string::npos)
      << moved.standardError;
}

TEST_F(CodePageCli, AnAskedCodePageReportsWhatItLosesAndStrictRefusesIt) {
  WriteFile(path("ru.txt"), "Да, и café\n");
  const ProcessResult asked = runQuillet({"make", "ru.txt", "--codepage", "852"});
  ASSERT_EQ(asked.exitCode, 0) << asked.standardError;
  EXPECT_EQ(asked.standardError,
            "RU.com: 1 line, 1,361 bytes, 2% of the limit; code page 852, as asked; 0 lines "
            "wrapped, 3 characters replaced\n"
            "ru.txt:1:1: warning: U+0414 \"Д\" became \"?\"\n"
            "ru.txt:1:2: warning: U+0430 \"а\" became \"?\"\n"
            "ru.txt:1:5: warning: U+0438 \"и\" became \"?\"\n");
  EXPECT_EQ(runQuillet({"text", "RU.com", "--codepage", "852"}).standardOutput, "??, ? café\n");

  const ProcessResult strict =
      runQuillet({"make", "ru.txt", "--codepage", "cp437", "--strict", "-o", "STRICT.COM"});
  EXPECT_EQ(strict.exitCode, 1);
  EXPECT_FALSE(std::filesystem::exists(path("STRICT.COM")));
}

TEST_F(CodePageCli, UnknownCodePagesAreRefusedWithTheFamily) {
  WriteFile(path("a.txt"), "a\n");
  for (const std::string word : {"999", "utf-8", "", "cp"}) {
    const ProcessResult made = runQuillet({"make", "a.txt", "--codepage", word});
    EXPECT_EQ(made.exitCode, 1) << word;
    EXPECT_NE(made.standardError.find("437, 850, 852"), std::string::npos) << made.standardError;
  }
  ASSERT_EQ(runQuillet({"make", "a.txt"}).exitCode, 0);
  const ProcessResult text = runQuillet({"text", "A.com", "--codepage", "1252"});
  EXPECT_EQ(text.exitCode, 1);
  EXPECT_NE(text.standardError.find("437, 850, 852"), std::string::npos) << text.standardError;
}

}  // namespace
}  // namespace quillet
