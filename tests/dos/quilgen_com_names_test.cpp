// Where QUILGEN.COM finds its input and what it names the output, with DOS's
// drives, directories and short names; and the output that is the input itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/support/expected_console.hpp"
#include "tests/dos/quilgen_runs.hpp"

namespace quillet::test_support {
namespace {

const std::string Completed = Banner + "\nWorking.   Finished.\n";

struct NameCase {
  std::vector<std::string> words;
  std::string directory;  // the current directory while it runs
  std::vector<std::string> before;
  std::string output;  // where the generated file lands
  std::string text;    // the text it holds
};

TEST(QuilgenComNames, OutputLandsInTheCurrentDirectory_NamedAfterTheNamePart) {
  const std::map<std::string, std::string> texts{
      {"DATA/README.TXT", "readme\r\n"},   {"DATA/OTHER.TXT", "other\r\n"},
      {"WORK/NOTES.TXT", "notes\r\n"},     {"WORK/SUB/KEEP.TXT", "keep\r\n"},
      {"D:TEXT/LETTER.TXT", "letter\r\n"}, {"D:TEXT/MEMO.TXT", "memo\r\n"},
      {"VERYLONG.TXT", "long\r\n"},        {"IN7.TXT", "seventy-nine\r\n"}};
  // 79 characters that name IN7.TXT, and 3 more that DOS never sees.
  std::string cut;
  for (int i = 0; i < 36; ++i) cut += ".\\";
  cut += "IN7.TXTQQQ";

  const std::vector<NameCase> cases{
      {{"DATA\\README.TXT"}, "C:\\", {}, "README.COM", "readme\r\n"},
      {{"..\\DATA\\README.TXT"}, "C:\\WORK", {}, "WORK/README.COM", "readme\r\n"},
      {{".\\NOTES.TXT", "/e"}, "C:\\WORK", {}, "WORK/NOTES.COM", "notes\r\n"},
      {{"SUB\\..\\..\\DATA\\.\\OTHER.TXT"}, "C:\\WORK", {}, "WORK/OTHER.COM", "other\r\n"},
      {{"D:\\TEXT\\LETTER.TXT"}, "C:\\WORK", {}, "WORK/LETTER.COM", "letter\r\n"},
      {{"d:memo.txt"}, "C:\\", {"CD D:\\TEXT"}, "MEMO.COM", "memo\r\n"},
      {{"sub\\keep.txt"}, "C:\\WORK", {}, "WORK/KEEP.COM", "keep\r\n"},
      // DOS takes "/" for "\\": the output still lands in the current directory.
      {{"data/other.txt"}, "C:\\", {}, "OTHER.COM", "other\r\n"},
      // DOS keeps 8 characters of a name part, and so does the output name.
      {{"VERYLONGNAME.TXT"}, "C:\\", {}, "VERYLONG.COM", "long\r\n"},
      {{cut}, "C:\\", {}, "IN7.COM", "seventy-nine\r\n"},
  };

  std::vector<dosbox::ProgramStep> steps;
  for (const NameCase& c : cases) {
    steps.push_back(QuilgenStep(c.words, c.directory));
    steps.back().before = c.before;
  }
  const dosbox::ProgramRuns dos = dosbox::RunPrograms(QuilgenRequest(texts), steps);
  ASSERT_TRUE(dos.run.finishedInTime) << dos.run.log;

  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].words[0]);
    EXPECT_EQ(dos.steps[i].exitCode, 0);
    ASSERT_TRUE(dos.steps[i].screen);
    EXPECT_EQ(dos.steps[i].screen->text(), Completed);
    // The same bytes as the host build writes for that text.
    const HostRun host = RunHost({{"T.TXT", cases[i].text}}, {"T.TXT"});
    ASSERT_TRUE(dos.run.files.count(cases[i].output)) << cases[i].output;
    EXPECT_TRUE(dos.run.files.at(cases[i].output) == host.files.at("T.COM"));
  }
  // Nothing is written beside the inputs.
  EXPECT_EQ(dos.run.files.size(), texts.size() + 1 + cases.size());
}

TEST(QuilgenComNames, OutputThatIsTheInput_Refused_InputUntouched) {
  const std::string text = "a text that must survive\r\n";
  const std::map<std::string, std::string> files{
      {"SELF.COM", text}, {"SELFISHL.COM", text}, {"WORK/MINE.COM", text}};
  struct Refusal {
    std::string word;
    std::string directory;
    std::string output;
  };
  const std::vector<Refusal> refusals{
      {"SELF.COM", "C:\\", "SELF.com"},
      {"self.com", "C:\\", "SELF.com"},
      {"..\\WORK\\MINE.COM", "C:\\WORK", "MINE.com"},
      {"C:\\WORK\\.\\MINE.COM", "C:\\WORK", "MINE.com"},
      // DOS opens SELFISHL.COM and SELF.COM for these.
      {"SELFISHLY.COM", "C:\\", "SELFISHL.com"},
      {"SELF.COMX", "C:\\", "SELF.com"},
  };
  std::vector<dosbox::ProgramStep> steps;
  for (const Refusal& r : refusals) steps.push_back(QuilgenStep({r.word}, r.directory));
  const dosbox::ProgramRuns dos = dosbox::RunPrograms(QuilgenRequest(files), steps);
  ASSERT_TRUE(dos.run.finishedInTime) << dos.run.log;
  for (size_t i = 0; i < refusals.size(); ++i) {
    SCOPED_TRACE(refusals[i].word);
    EXPECT_EQ(dos.steps[i].exitCode, 1);
    ASSERT_TRUE(dos.steps[i].screen);
    EXPECT_EQ(dos.steps[i].screen->text(),
              Banner + "Not written: " + refusals[i].output + " is the input file itself.\n");
  }
  for (const auto& [name, bytes] : files) EXPECT_EQ(dos.run.files.at(name), bytes) << name;

  // As the host build, where the two meet.
  const HostRun host = RunHost({{"SELF.com", text}}, {"SELF.com"});
  EXPECT_EQ(host.exitCode, dos.steps[0].exitCode);
  EXPECT_EQ(WithoutTrailingBlanks(host.console), dos.steps[0].screen->text());
}

}  // namespace
}  // namespace quillet::test_support
