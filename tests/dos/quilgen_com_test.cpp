// QUILGEN.COM in DOSBox against the host build: on the same inputs and words it
// writes the same files, ends with the same exit codes and shows the same
// messages.  Every case has an input of its own, so that one DOSBox start runs a
// whole table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/support/expected_console.hpp"
#include "tests/dos/quilgen_runs.hpp"

namespace quillet::test_support {
namespace {

struct Case {
  std::string input;  // a DOS name in capitals, the first word
  std::string text;
  std::vector<std::string> words;             // after the input name
  std::map<std::string, std::string> others;  // files there before the run
};

std::string BaseName(const std::string& input) {
  return input.substr(0, input.find('.'));
}

std::string Lines(int count, int length) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += std::string(length, static_cast<char>('a' + i % 26)) + "\r\n";
  return text;
}

dosbox::ProgramRuns ExpectLikeTheHostBuild(const std::vector<Case>& cases) {
  std::map<std::string, std::string> files;
  std::vector<dosbox::ProgramStep> steps;
  for (const Case& c : cases) {
    files[c.input] = c.text;
    files.insert(c.others.begin(), c.others.end());
    std::vector<std::string> words{c.input};
    words.insert(words.end(), c.words.begin(), c.words.end());
    steps.push_back(QuilgenStep(words));
  }
  dosbox::ProgramRuns dos = dosbox::RunPrograms(QuilgenRequest(files), steps);
  EXPECT_TRUE(dos.run.finishedInTime) << dos.run.log;

  for (size_t i = 0; i < cases.size() && i < dos.steps.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.input);
    std::map<std::string, std::string> inputs = c.others;
    inputs[c.input] = c.text;
    std::vector<std::string> words{c.input};
    words.insert(words.end(), c.words.begin(), c.words.end());
    const HostRun host = RunHost(inputs, words);

    const dosbox::StepResult& step = dos.steps[i];
    EXPECT_EQ(step.exitCode, host.exitCode);
    EXPECT_EQ(step.standardOutput, DosLineEnds(host.standardOutput));
    if (step.screen) {
      EXPECT_EQ(step.screen->text(), WithoutTrailingBlanks(host.console));
    } else {
      ADD_FAILURE() << "no screen dump";
    }
    for (const auto& [name, bytes] : host.files) {
      const auto file = dos.run.files.find(name);
      if (file == dos.run.files.end()) {
        ADD_FAILURE() << name << " missing";
      } else {
        EXPECT_TRUE(file->second == bytes) << name << " differs";
      }
    }
    const std::string output = BaseName(c.input) + ".COM";
    EXPECT_EQ(dos.run.files.count(output), host.files.count(output)) << output;
  }
  return dos;
}

TEST(QuilgenCom, Texts_WriteTheHostBuildsFiles) {
  const std::string tabs = "\tX\r\nABCDEF\tX\r\nABCDEFG\tX\r\nABCDEFGH\tX\r\nA\tB\tZ\r\n\t\t\r\n" +
                           std::string(250, 'w') + "\tY\r\n" + std::string(40, '\t') + "\r\n";
  const std::string longLines = std::string(80, 'a') + "\r\n" + std::string(81, 'b') + "\r\n" +
                                std::string(100, 'c') + "\r\n" + std::string(255, 'd') + "\r\n" +
                                std::string(256, 'e') + "\r\n" + std::string(300, 'f') + "\r\nx";
  std::string bytes = "^^^^^^\r\n";
  for (int b = 0; b < 256; ++b) {
    if (b != '\r' && b != 0x1A) bytes += static_cast<char>(b);
  }
  std::string lfOnly;
  for (int i = 0; i < 40; ++i) lfOnly += "line " + std::to_string(i) + "\n";

  const dosbox::ProgramRuns dos = ExpectLikeTheHostBuild({
      {"SAMPLE.TXT", SampleText(), {}, {}},
      {"SAMPLEE.TXT", SampleText(), {"/e", "$4E"}, {}},
      {"TABS.TXT", tabs, {"/e"}, {}},
      {"TABSRAW.TXT", tabs, {}, {}},
      {"LONG.TXT", longLines, {}, {}},
      {"LONGE.TXT", longLines, {"/E"}, {}},
      {"CRONLY.TXT", "one\rtwo\r\rthree\r", {}, {}},
      {"LFCR.TXT", "a\n\rb\r\r\nc", {}, {}},
      {"LFONLY.TXT", lfOnly, {}, {}},
      {"CTRLZ.TXT",
       "before\r\nmid\x1A"
       "dle\r\nafter\r\n",
       {},
       {}},
      {"EMPTY.TXT", "", {}, {}},
      {"ONLYCRLF.TXT", "\r\n", {}, {}},
      {"DOTS.TXT", Lines(60, 10), {"7"}, {}},
      {"BYTES.TXT", bytes, {}, {}},
      {"EXIST.TXT", "short\r\n", {}, {{"EXIST.COM", std::string(100000, 'z')}}},
      {"BIG.TXT", Lines(800, 80), {}, {{"BIG.COM", "old"}}},
  });
  // The texts themselves, not only the host's: 60 lines give two dots behind
  // "Working.", and the cursor stays behind "   Finished.".
  ASSERT_TRUE(dos.steps.size() > 12 && dos.steps[12].screen);
  const dosbox::ScreenDump& screen = *dos.steps[12].screen;
  EXPECT_EQ(screen.text(), Banner + "\nWorking...   Finished.\n");
  EXPECT_EQ(screen.cursorRow(), 3);
  EXPECT_EQ(screen.cursorColumn(), 22);
}

TEST(QuilgenCom, TwoAndThreeWords_AsTheHostBuild) {
  ExpectLikeTheHostBuild({
      {"W01.TXT", "x\r\n", {"/E"}, {}},
      {"W02.TXT", "x\r\n", {"-1"}, {}},
      {"W03.TXT", "x\r\n", {"$1f"}, {}},
      {"W04.TXT", "x\r\n", {"300"}, {}},
      {"W05.TXT", "x\r\n", {"2147483648"}, {}},
      {"W06.TXT", "x\r\n", {"1F"}, {}},
      {"W07.TXT", "x\r\n", {"/x"}, {}},
      {"W08.TXT", "x\r\n", {"/e", "31"}, {}},
      {"W09.TXT", "x\r\n", {"31", "/E"}, {}},
      {"W10.TXT", "x\r\n", {"/t", "abc"}, {}},
      {"W11.TXT", "x\r\n", {"abc", "/T"}, {}},
      {"W12.TXT", "x\r\n", {"/e", "/t"}, {}},
      {"W13.TXT", "x\r\n", {"/x", "31"}, {}},
      {"W14.TXT", "x\r\n", {"31", "47"}, {}},
      {"W15.TXT", "x\r\n", {"31", "/x"}, {}},
      {"W16.TXT", "x\r\n", {"/x", "/y"}, {}},
      {"W17.TXT", "x\r\n", {"/e", "31", "x"}, {}},
      {"W18.TXT", "x\r\n", {"-2147483648", "/e"}, {}},
      {"W19.TXT", "x\r\n", {"$FFFFFFFF"}, {}},
      {"W20.TXT", "x\r\n", {"$100000000"}, {}},
  });
}

TEST(QuilgenCom, UsageAndMissingInput_AsTheHostBuild) {
  // Devices are no files: they fail as a missing file does.
  const std::vector<std::vector<std::string>> wordLists{
      {}, {"?"}, {"?", "/e"}, {"/?"}, {"MISSING.TXT"}, {"NUL"}, {"con"}, {"AUX.TXT"}};
  std::vector<dosbox::ProgramStep> steps;
  for (const auto& words : wordLists) steps.push_back(QuilgenStep(words));
  const dosbox::ProgramRuns dos = dosbox::RunPrograms(QuilgenRequest(), steps);
  ASSERT_TRUE(dos.run.finishedInTime) << dos.run.log;
  for (size_t i = 0; i < wordLists.size(); ++i) {
    const HostRun host = RunHost({}, wordLists[i]);
    SCOPED_TRACE(::testing::PrintToString(wordLists[i]));
    EXPECT_EQ(dos.steps[i].exitCode, host.exitCode);
    ASSERT_TRUE(dos.steps[i].screen);
    EXPECT_EQ(dos.steps[i].screen->text(), WithoutTrailingBlanks(host.console));
    EXPECT_EQ(dos.steps[i].standardOutput, "");
  }
  // The texts themselves, not only the host's.
  EXPECT_EQ(dos.steps[0].screen->text(), WithoutTrailingBlanks(Banner + UsageText));
  EXPECT_EQ(dos.steps[0].exitCode, 0);
  EXPECT_EQ(dos.steps[4].screen->text(), Banner + "File Not Found\n   Finished.\n");
  EXPECT_EQ(dos.run.files.size(), 1u);  // QUILGEN.COM alone: nothing was written
}

}  // namespace
}  // namespace quillet::test_support
