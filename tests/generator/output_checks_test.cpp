// What the conversion run checks before it creates the output: a name DOS can
// use, the one file DOS would take for it whatever its letter case, and a
// Ctrl-Break noted while the text was measured.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/support/failing_platform.hpp"
#include "harness/support/run_generator.hpp"

namespace quillet {
namespace {

using test_support::Banner;
using test_support::Bytes;
using test_support::FailingPlatform;
using test_support::Operation;
using test_support::RunGeneratorWith;
using test_support::ToBytes;

// The output name is the part of the input name before its first dot, in capitals, with ".com"
// behind it. That is why ".hidden.txt" gives a bare ".com".
struct NameCase {
  std::string input;
  std::string output;  // the name the refusal gives
};

// A failing case shows its own words, not a dump of its bytes.
void PrintTo(const NameCase& c, std::ostream* out) {
  *out << ::testing::PrintToString(c.input);
}

class RefusedOutputNames : public ::testing::TestWithParam<NameCase> {};

// The input exists and can be read, so the refusal can only come from the output name. It must
// come before the create, which these runs never reach.
TEST_P(RefusedOutputNames, OneLineExitOne_NothingCreated) {
  FailingPlatform platform;
  platform.addFile(GetParam().input, ToBytes("x\r\n"));
  RunGeneratorWith(platform, {GetParam().input});
  EXPECT_EQ(platform.console(),
            Banner + "Not written: \"" + GetParam().output + "\" is not a file name DOS takes.\n");
  EXPECT_EQ(platform.exitCode(), 1);
  EXPECT_EQ(platform.calls(Operation::Create), 0);
}

// One row for each kind of refusal: an empty name, a blank, control characters, the punctuation
// DOS does not take, and the device names. A device name is refused with any extension or none, as
// "aux" shows, and in any letter case.
INSTANTIATE_TEST_SUITE_P(
    Names, RefusedOutputNames,
    ::testing::Values(NameCase{".hidden.txt", ".com"}, NameCase{"my notes.txt", "MY NOTES.com"},
                      NameCase{"tab\there.txt", "TAB\tHERE.com"},
                      NameCase{std::string("nul\x01.txt"), std::string("NUL\x01.com")},
                      NameCase{"q\"uote", "Q\"UOTE.com"}, NameCase{"star*.txt", "STAR*.com"},
                      NameCase{"a+b.txt", "A+B.com"}, NameCase{"a,b.txt", "A,B.com"},
                      NameCase{"a:b.txt", "A:B.com"}, NameCase{"a;b.txt", "A;B.com"},
                      NameCase{"a<b.txt", "A<B.com"}, NameCase{"a=b.txt", "A=B.com"},
                      NameCase{"a>b.txt", "A>B.com"}, NameCase{"what?.txt", "WHAT?.com"},
                      NameCase{"[x].txt", "[X].com"}, NameCase{"a\\b.txt", "A\\B.com"},
                      NameCase{"a|b.txt", "A|B.com"},
                      // DOS would open the device: the program would go to the
                      // screen, nowhere, or to the printer.
                      NameCase{"con.txt", "CON.com"}, NameCase{"Nul.md", "NUL.com"},
                      NameCase{"aux", "AUX.com"}, NameCase{"prn.doc", "PRN.com"},
                      NameCase{"lpt1.txt", "LPT1.com"}, NameCase{"com9.txt", "COM9.com"},
                      NameCase{"clock$.txt", "CLOCK$.com"}));

// The counterpart to the table above: a check that refused too much would turn away names that DOS
// accepts.
TEST(OutputNames, BytesFrom128AndDosPunctuation_AreTaken) {
  for (const std::string input : {"caf\xE9.txt", "a-b_c!~.txt", "#1$@%&'.txt"}) {
    FailingPlatform platform;
    platform.addFile(input, ToBytes("x\r\n"));
    RunGeneratorWith(platform, {input});
    EXPECT_EQ(platform.exitCode(), 0) << input << ": " << platform.console();
  }
}

TEST(OutputNames, ExistingFileInOtherLetterCase_IsTheOneRewritten) {
  FailingPlatform platform;
  // Makes names that differ only in letter case separate files, as on many Unix file systems. DOS
  // sees one name there, so the run has to look for such files itself.
  platform.tellLetterCaseApart();
  platform.addFile("gpl3.txt", ToBytes("new\r\n"));
  // Written in capitals throughout, while the derived name is GPL3.com. The run must take this
  // file over instead of putting a second one beside it, which DOS could not tell apart.
  platform.addFile("GPL3.COM", Bytes(3000, 0xEE));
  platform.addFile("docs/GPL3.com", Bytes{7});  // another directory: not touched
  RunGeneratorWith(platform, {"gpl3.txt"});
  ASSERT_EQ(platform.exitCode(), 0) << platform.console();
  EXPECT_FALSE(platform.hasFile("GPL3.com"));
  // 1350 bytes of template and a record of 1 + 3 for "new". The 3000 old bytes are gone, so the
  // file was emptied and not just overwritten from the start.
  EXPECT_EQ(platform.file("GPL3.COM").size(), 1350u + 4u);
  EXPECT_EQ(platform.file("docs/GPL3.com"), Bytes{7});
}

// With two candidates the run cannot know which one DOS would take, so it refuses and leaves both
// as they are.
TEST(OutputNames, SeveralFilesInOtherLetterCase_RefusedBeforeAnyIsTouched) {
  FailingPlatform platform;
  platform.tellLetterCaseApart();
  platform.addFile("gpl3.txt", ToBytes("new\r\n"));
  platform.addFile("GPL3.COM", Bytes{1});
  platform.addFile("Gpl3.Com", Bytes{2});
  RunGeneratorWith(platform, {"gpl3.txt"});
  EXPECT_EQ(platform.console(),
            Banner +
                "Not written: more than one file here is named GPL3.com in some letter "
                "case.\n");
  EXPECT_EQ(platform.exitCode(), 1);
  EXPECT_EQ(platform.calls(Operation::Create), 0);
  EXPECT_EQ(platform.file("GPL3.COM"), Bytes{1});
  EXPECT_EQ(platform.file("Gpl3.Com"), Bytes{2});
}

// The derived name is SELF.com, which does not exist here. Only the search in any letter case
// finds self.com, and that is the input; without it the run would put SELF.com beside it. The
// message gives the name of the file found, not the derived one.
TEST(OutputNames, InputInOtherLetterCase_IsTheInputItself) {
  FailingPlatform platform;
  platform.tellLetterCaseApart();
  platform.addFile("self.com", ToBytes("text\r\n"));
  RunGeneratorWith(platform, {"self.com"});
  EXPECT_EQ(platform.console(), Banner + "Not written: self.com is the input file itself.\n");
  EXPECT_EQ(platform.exitCode(), 1);
  EXPECT_EQ(platform.file("self.com"), ToBytes("text\r\n"));
}

TEST(CtrlBreak, DuringTheSizePass_ActedUponBeforeTheOutputIsCreated) {
  FailingPlatform platform;
  platform.addFile("in.txt", ToBytes("text\r\n"));
  platform.addFile("IN.com", Bytes{4, 5, 6});
  // The first read belongs to the size pass, which writes nothing to the console. The break is
  // therefore only noted at that point and has to be looked at once more before the create.
  platform.breakDuringRead(1);
  RunGeneratorWith(platform, {"in.txt"});
  EXPECT_EQ(platform.console(), Banner + "^C\n");
  EXPECT_EQ(platform.exitCode(), 255);
  // Had the break waited for the next console write, the create would already have emptied the
  // older IN.com.
  EXPECT_EQ(platform.calls(Operation::Create), 0);
  EXPECT_EQ(platform.file("IN.com"), (Bytes{4, 5, 6}));
}

}  // namespace
}  // namespace quillet
