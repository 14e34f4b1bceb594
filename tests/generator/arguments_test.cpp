/*
 * Checks how the words of a command line become settings, or a message and an exit code. Most
 * tests go through one helper, which gives the words to ReadArguments with a fresh session and
 * platform and copies out what can be compared afterwards. Two parameterized suites cover the
 * accepted combinations and the refused ones. The last test runs the whole generator, to see the
 * banner and that a refusal comes before any file is opened or created.
 */
#include "generator/core/arguments.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/support/failing_platform.hpp"
#include "harness/support/run_generator.hpp"

namespace quillet {
namespace {

using test_support::FailingPlatform;

struct Outcome {
  bool goesOn;
  Settings settings;
  std::string inputName;  // a copy: settings.inputName points into the words
  std::string console;
  uint8_t exitCode;
};

// The words are passed as views into the caller's strings, with no copy of the text. In a call
// such as Read({"in.txt"}) those strings are gone once the statement ends, so tests must compare
// the outcome's inputName and not settings.inputName.
Outcome Read(const std::vector<std::string>& words) {
  FailingPlatform platform;
  Session session(platform);
  std::vector<TextView> views;
  for (const std::string& word : words) {
    views.emplace_back(word.data(), static_cast<uint16_t>(word.size()));
  }
  Settings settings;
  const bool goesOn =
      ReadArguments(session, Words{views.data(), static_cast<uint16_t>(views.size())}, settings);
  // Checked for every command line in these tests: the session is stopped exactly when
  // ReadArguments returns false.
  EXPECT_EQ(session.stopped(), !goesOn);
  return Outcome{goesOn, settings, std::string(settings.inputName.chars, settings.inputName.length),
                 platform.console(), session.exitCode()};
}

using test_support::UsageText;

TEST(ReadArguments, NoWordsOrQuestionMark_ShowUsage_ExitZero) {
  for (const auto& words : {std::vector<std::string>{}, std::vector<std::string>{"?"}}) {
    const Outcome outcome = Read(words);
    EXPECT_FALSE(outcome.goesOn);
    EXPECT_EQ(outcome.console, UsageText);
    EXPECT_EQ(outcome.exitCode, 0);
  }
}

// Usage is asked for only by a "?" that stands alone. With "/e" behind it, or a slash before it,
// the first word is taken as the input name like any other.
TEST(ReadArguments, QuestionMarkWithMoreWordsOrSlash_IsAFileName) {
  for (const auto& words : {std::vector<std::string>{"/?"}, std::vector<std::string>{"?", "/e"}}) {
    const Outcome outcome = Read(words);
    ASSERT_TRUE(outcome.goesOn);
    EXPECT_EQ(outcome.inputName, words[0]);
    EXPECT_EQ(outcome.console, "");
  }
}

TEST(ReadArguments, OneWord_IsTheInputNameWithDefaults) {
  const Outcome outcome = Read({"ReadMe.Txt"});
  ASSERT_TRUE(outcome.goesOn);
  EXPECT_EQ(outcome.inputName, "ReadMe.Txt");
  EXPECT_FALSE(outcome.settings.expandTabs);
  EXPECT_EQ(outcome.settings.colorByte, 0x1F);
}

struct WordsCase {
  std::string second;
  std::string third;  // empty: two words
  bool expandTabs;
  uint8_t colorByte;
};

void PrintTo(const WordsCase& c, std::ostream* out) {
  *out << ::testing::PrintToString(c.second) << " " << ::testing::PrintToString(c.third);
}

class ReadSwitchesAndNumbers : public ::testing::TestWithParam<WordsCase> {};

// An empty third word is left out rather than passed on, so one table serves command lines of two
// and of three words.
TEST_P(ReadSwitchesAndNumbers, SetTabsAndColor) {
  const WordsCase& c = GetParam();
  std::vector<std::string> words{"in.txt", c.second};
  if (!c.third.empty()) words.push_back(c.third);
  const Outcome outcome = Read(words);
  ASSERT_TRUE(outcome.goesOn) << outcome.console;
  EXPECT_EQ(outcome.settings.expandTabs, c.expandTabs);
  EXPECT_EQ(outcome.settings.colorByte, c.colorByte);
  EXPECT_EQ(outcome.console, "");
}

// Numbers wrap to a byte: 300 is 256 + 44 and gives 44, 256 gives 0, and -1 gives 255. A switch
// alone leaves the colour at its default, 1Fh or 31. With three words, "/x" before a number is
// passed over without turning tabs on, and of two numbers the last one counts, so "31" "47" gives
// 47.
INSTANTIATE_TEST_SUITE_P(Words, ReadSwitchesAndNumbers,
                         ::testing::Values(
                             // Two words: a switch, or the low 8 bits of a number.
                             WordsCase{"/e", "", true, 31}, WordsCase{"/E", "", true, 31},
                             WordsCase{"/t", "", true, 31}, WordsCase{"/T", "", true, 31},
                             WordsCase{"-1", "", false, 255}, WordsCase{"$1f", "", false, 31},
                             WordsCase{"300", "", false, 44}, WordsCase{"256", "", false, 0},
                             WordsCase{"+31", "", false, 31},
                             // Three words, either order.
                             WordsCase{"/e", "31", true, 31}, WordsCase{"31", "/E", true, 31},
                             WordsCase{"/x", "31", false, 31}, WordsCase{"31", "47", false, 47},
                             WordsCase{"/e", "$4E", true, 0x4E}));

struct RefusalCase {
  std::vector<std::string> words;
  std::string message;
};

// A failing case shows its own words, not a dump of its bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << ::testing::PrintToString(c.words);
}

class RefuseArguments : public ::testing::TestWithParam<RefusalCase> {};

// The whole console is compared, so a refusal must write its message once and nothing else, no
// usage text either.
TEST_P(RefuseArguments, WritesOneLine_ExitOne) {
  const Outcome outcome = Read(GetParam().words);
  EXPECT_FALSE(outcome.goesOn);
  EXPECT_EQ(outcome.console, GetParam().message + "\n");
  EXPECT_EQ(outcome.exitCode, 1);
}

// With two words the message does not name the culprit; with three it does. 2147483648 is one more
// than a signed 32-bit number holds and is refused, while 300 above is merely cut to a byte. Of
// two unknown words, "/x" "/y", the last is named. Once "/e" or "/t" has been recognised, the
// other word has to be a number, so a second switch is refused as well.
INSTANTIATE_TEST_SUITE_P(
    Words, RefuseArguments,
    ::testing::Values(RefusalCase{{"in.txt", "2147483648"}, "Unknown parameter"},
                      RefusalCase{{"in.txt", "1F"}, "Unknown parameter"},
                      RefusalCase{{"in.txt", "/x"}, "Unknown parameter"},
                      RefusalCase{{"in.txt", "-e"}, "Unknown parameter"},
                      RefusalCase{{"in.txt", "/ex"}, "Unknown parameter"},
                      RefusalCase{{"in.txt", "31", "/x"}, "Parameter unknown: /x"},
                      RefusalCase{{"in.txt", "/x", "/y"}, "Parameter unknown: /y"},
                      // Once a switch settles the roles, the colour word must convert.
                      RefusalCase{{"in.txt", "/t", "abc"}, "Parameter unknown: abc"},
                      RefusalCase{{"in.txt", "abc", "/T"}, "Parameter unknown: abc"},
                      RefusalCase{{"in.txt", "/e", "/t"}, "Parameter unknown: /t"},
                      RefusalCase{{"in.txt", "/e", "0x1F"}, "Parameter unknown: 0x1F"},
                      RefusalCase{{"in.txt", "/e", "1Fh"}, "Parameter unknown: 1Fh"},
                      RefusalCase{{"in.txt", "#1F", "/e"}, "Parameter unknown: #1F"},
                      RefusalCase{{"in.txt", "/e", "31", "7"}, "Too Many Parameters."},
                      RefusalCase{{"a", "b", "c", "d", "e"}, "Too Many Parameters."},
                      RefusalCase{{std::string(256, 'x')},
                                  "A word of the command line is longer than 255 characters."}));

// The longest word allowed; the refusals above hold the other side of the limit, 256 characters.
TEST(ReadArguments, WordOf255Characters_IsTaken) {
  const std::string name(255, 'n');
  const Outcome outcome = Read({name});
  ASSERT_TRUE(outcome.goesOn);
  EXPECT_EQ(outcome.inputName, name);
}

// The same words as in a refusal above, now through the whole generator: the banner comes first,
// then the message.
TEST(RunGenerator, EveryRun_BeginsWithTheBanner) {
  FailingPlatform platform;
  test_support::RunGeneratorWith(platform, {"in.txt", "/x", "/y"});
  EXPECT_EQ(platform.console(), test_support::Banner + "Parameter unknown: /y\n");
  EXPECT_EQ(platform.exitCode(), 1);
  EXPECT_EQ(platform.calls(test_support::Operation::Open), 0);
  EXPECT_EQ(platform.calls(test_support::Operation::Create), 0);
}

}  // namespace
}  // namespace quillet
