// quillet make --viewer extended, text and info, as a user runs them: one
// program of a text far larger than the standard Viewer's segment, its text and
// its figures back, and the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/support/files.hpp"
#include "harness/support/in_temporary_directory.hpp"
#include "harness/support/process.hpp"

namespace quillet {
namespace {

namespace fs = std::filesystem;
using test_support::ProcessResult;
using test_support::ReadFile;
using test_support::RunProcess;
using test_support::WriteFile;

class ExtendedCli : public test_support::InTemporaryDirectory<> {
 protected:
  ProcessResult runQuillet(const std::vector<std::string>& words) {
    std::vector<std::string> argv{QUILLET_PATH};
    argv.insert(argv.end(), words.begin(), words.end());
    return RunProcess(argv, inDirectory());
  }
};

// About 300 KB of lines of words, with empty lines and characters to convert.
std::string LongText() {
  std::string text;
  for (int i = 0; text.size() < 300'000; ++i) {
    text += "Line " + std::to_string(i) + ": caf\xC3\xA9, na\xC3\xAFve and some words\n";
    if (i % 9 == 8) text += "\n";
  }
  return text;
}

TEST_F(ExtendedCli, MakesOneProgramOfALongTextAndGivesTheTextBack) {
  const std::string text = LongText();
  WriteFile(path("long.txt"), text);
  const ProcessResult made = runQuillet({"make", "long.txt", "--viewer", "extended"});
  ASSERT_EQ(made.exitCode, 0) << made.standardError;
  EXPECT_TRUE(made.standardError.starts_with("LONG.com: ")) << made.standardError;
  EXPECT_NE(made.standardError.find(" KB of memory"), std::string::npos) << made.standardError;
  const std::string program = ReadFile(path("LONG.com"));
  EXPECT_TRUE(program.starts_with("MZ"));
  EXPECT_LT(program.size(), text.size() / 2);

  const ProcessResult back = runQuillet({"text", "LONG.com"});
  EXPECT_EQ(back.exitCode, 0) << back.standardError;
  EXPECT_EQ(back.standardOutput, text);

  const ProcessResult info = runQuillet({"info", "LONG.com"});
  EXPECT_EQ(info.exitCode, 0) << info.standardError;
  EXPECT_NE(info.standardOutput.find("  compression:  LZ4, "), std::string::npos)
      << info.standardOutput;
  EXPECT_NE(info.standardOutput.find("  viewer:       extended, the one this quillet writes\n"),
            std::string::npos)
      << info.standardOutput;
}

TEST_F(ExtendedCli, ACutFileIsReadAsFarAsItGoesWithAWarning) {
  WriteFile(path("long.txt"), LongText());
  ASSERT_EQ(runQuillet({"make", "long.txt", "--viewer", "extended"}).exitCode, 0);
  const std::string program = ReadFile(path("LONG.com"));
  WriteFile(path("CUT.com"), program.substr(0, program.size() / 2));
  const ProcessResult back = runQuillet({"text", "CUT.com"});
  EXPECT_EQ(back.exitCode, 3);
  EXPECT_NE(back.standardError.find("incomplete"), std::string::npos) << back.standardError;
  // The whole lines of the blocks that are there; the line cut short after them.
  const std::string whole = back.standardOutput.substr(
      0, back.standardOutput.rfind('\n', back.standardOutput.size() - 2) + 1);
  EXPECT_TRUE(LongText().starts_with(whole));
  EXPECT_GT(back.standardOutput.size(), 32'768u);
}

TEST_F(ExtendedCli, RefusesWhatNoProgramCanHold) {
  // More than a 640 KB PC has free, unpacked with its table of lines.
  std::string huge;
  for (int i = 0; huge.size() < 700'000; ++i) huge += "Line " + std::to_string(i) + "\n";
  WriteFile(path("huge.txt"), huge);
  const ProcessResult refused = runQuillet({"make", "huge.txt", "--viewer", "extended"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.standardError.find("KB of memory"), std::string::npos) << refused.standardError;
  EXPECT_FALSE(fs::exists(path("HUGE.com")));

  WriteFile(path("small.txt"), "one line\n");
  const ProcessResult split = runQuillet({"make", "small.txt", "--viewer", "extended", "--split"});
  EXPECT_EQ(split.exitCode, 1);
  EXPECT_EQ(split.standardError,
            "quillet make: --split writes standard programs; the extended Viewer takes the whole "
            "text\n");
  const ProcessResult unknown = runQuillet({"make", "small.txt", "--viewer", "fancy"});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_FALSE(fs::exists(path("SMALL.com")));
}

struct CodePageCase {
  const char* name;
  const char* text;
  std::vector<std::string> options;
  int codePage;  // the one the file names; 0: refused
};

// The extended Viewer carries no font: a text in a code page other than 437 is
// made only when asked for without it, the header names the code page, and text
// and info read it from there.
TEST_F(ExtendedCli, ATextInAnotherCodePageIsMadeOnlyWithoutItsFontAndNamesItsCodePage) {
  const std::string russian = "Съешь же ещё этих мягких французских булок,\nда выпей чаю.\n";
  const std::string greek = "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία.\n";
  const CodePageCase cases[] = {
      {"russian", russian.c_str(), {}, 0},
      {"russian", russian.c_str(), {"--no-font"}, 866},
      {"greek", greek.c_str(), {"--codepage", "869", "--no-font"}, 869},
      {"greek", greek.c_str(), {"--codepage", "869"}, 0},
      {"english", "The caf\xC3\xA9 served na\xC3\xAFve visitors.\n", {}, 437},
  };
  for (const CodePageCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(c.options.size()) + " options");
    WriteFile(path(std::string(c.name) + ".txt"), c.text);
    std::vector<std::string> words{
        "make", std::string(c.name) + ".txt", "-o", "EXT.COM", "--viewer", "extended"};
    words.insert(words.end(), c.options.begin(), c.options.end());
    const ProcessResult made = runQuillet(words);
    if (c.codePage == 0) {
      EXPECT_EQ(made.exitCode, 1);
      EXPECT_NE(
          made.standardError.find("EXT.COM: the extended Viewer carries no font, so code page "),
          std::string::npos)
          << made.standardError;
      EXPECT_NE(made.standardError.find("make it with --no-font for such a DOS, or with the "
                                        "standard Viewer, which carries the font\n"),
                std::string::npos)
          << made.standardError;
      EXPECT_FALSE(fs::exists(path("EXT.COM")));
      continue;
    }
    ASSERT_EQ(made.exitCode, 0) << made.standardError;
    EXPECT_EQ(made.standardError.find("font loader"), std::string::npos) << made.standardError;
    const ProcessResult back = runQuillet({"text", "EXT.COM"});
    EXPECT_EQ(back.standardOutput, c.text);
    const ProcessResult info = runQuillet({"info", "EXT.COM"});
    const std::string number = std::to_string(c.codePage);
    EXPECT_NE(info.standardOutput.find(
                  "  code page:    " + number +
                  (c.codePage == 437
                       ? "\n"
                       : ", its font not carried (for a DOS that has the code page loaded)\n")),
              std::string::npos)
        << info.standardOutput;
    // The header's code page is no part of the Viewer.
    EXPECT_NE(info.standardOutput.find("viewer:       extended, the one this quillet writes"),
              std::string::npos)
        << info.standardOutput;
    fs::remove(path("EXT.COM"));
  }
}

}  // namespace
}  // namespace quillet
