/*
 * Runs whole conversions on a FailingPlatform and checks the output file, the console text, the
 * exit code and the calls made. A run measures the text first, creates the output only if the
 * result fits, then writes the template and one record per line and fills in the two template
 * fields last. ExpectedFile builds the wanted bytes from the template and the stored lines without
 * calling the conversion, so the two can be compared byte for byte. The size tests work out their
 * texts from the layout constants and so follow a change of the limit or the template.
 */
#include "generator/core/conversion.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/file_layout.hpp"
#include "generator/core/viewer_template.hpp"
#include "harness/support/failing_platform.hpp"
#include "harness/support/run_generator.hpp"

namespace quillet {
namespace {

using test_support::Banner;
using test_support::Bytes;
using test_support::FailingPlatform;
using test_support::RunGeneratorWith;
using test_support::ToBytes;

// The file a run must leave: the template with its two fields filled in, then
// one record per stored line.
Bytes ExpectedFile(const std::vector<std::string>& storedLines, uint8_t colorByte = 0x1F) {
  Bytes file(ViewerTemplate, ViewerTemplate + TemplateLastIndex + 1);
  // Low byte first, as the file holds it: 300 lines are 0x012C and give 0x2C, then 0x01.
  file[layout::LineCountOffset] = static_cast<uint8_t>(storedLines.size());
  file[layout::LineCountOffset + 1] = static_cast<uint8_t>(storedLines.size() >> 8);
  file[layout::ColorByteOffset] = colorByte;
  for (const std::string& line : storedLines) {
    // The length takes one byte, so a stored line passed in here may have at most 255 characters.
    file.push_back(static_cast<uint8_t>(line.size()));
    file.insert(file.end(), line.begin(), line.end());
  }
  return file;
}

std::string NumberedLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

// What NumberedLines must turn into: the same texts without their line ends. Change both together.
std::vector<std::string> NumberedRecords(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

TEST(RunConversion, TwoLines_FileHoldsTemplateFieldsAndRecords) {
  FailingPlatform platform;
  platform.addFile("in.txt", ToBytes("abc\r\n\r\n"));
  RunGeneratorWith(platform, {"in.txt"});
  ASSERT_TRUE(platform.hasFile("IN.com"));
  // The empty line is stored as one blank, never as a record of length 0. The records take 4 and 2
  // bytes, which gives 1350 + 6 = 1356.
  EXPECT_EQ(platform.file("IN.com"), ExpectedFile({"abc", " "}));
  EXPECT_EQ(platform.file("IN.com").size(), 1356u);
  EXPECT_EQ(platform.console(), Banner + "\nWorking.   Finished.");
  EXPECT_EQ(platform.standardOutput(), "");
  EXPECT_EQ(platform.exitCode(), 0);
}

// No lines is not an error: the run still writes the template, fills in a count of 0 over the 0xFF
// bytes and finishes as usual.
TEST(RunConversion, EmptyInput_TemplateAloneWithLineCountZero) {
  FailingPlatform platform;
  platform.addFile("empty.txt", {});
  RunGeneratorWith(platform, {"empty.txt"});
  const Bytes& file = platform.file("EMPTY.com");
  EXPECT_EQ(file, ExpectedFile({}));
  EXPECT_EQ(file.size(), 1350u);
  EXPECT_EQ(file[904], 0x00);
  EXPECT_EQ(file[905], 0x00);
  EXPECT_EQ(platform.console(), Banner + "\nWorking.   Finished.");
}

TEST(RunConversion, ThreeHundredLines_LineCountLowByteFirst) {
  FailingPlatform platform;
  platform.addFile("in.txt", ToBytes(NumberedLines(300)));
  RunGeneratorWith(platform, {"in.txt"});
  const Bytes& file = platform.file("IN.com");
  // Checked as plain numbers too, so that a wrong LineCountOffset, which ExpectedFile also uses,
  // cannot hide a misplaced count.
  EXPECT_EQ(file[904], 0x2C);
  EXPECT_EQ(file[905], 0x01);
  EXPECT_EQ(file, ExpectedFile(NumberedRecords(300)));
}

TEST(RunConversion, ColorByteAndTabs_AreStored) {
  FailingPlatform platform;
  platform.addFile("in.txt", ToBytes("a\tb\r\n"));
  RunGeneratorWith(platform, {"in.txt", "0", "/e"});
  // With "/e" the tab in column 2 becomes six blanks, columns 2 to 7, and "b" lands on the stop at
  // column 8. The "0" becomes the color byte.
  EXPECT_EQ(platform.file("IN.com"), ExpectedFile({"a      b"}, 0x00));
}

// Without "/e" a tab stays one character, and the last 10 of the 90 characters are dropped.
TEST(RunConversion, Default_KeepsTabsAndCutsAt80) {
  FailingPlatform platform;
  platform.addFile("in.txt", ToBytes("a\tb\r\n" + std::string(90, 'w') + "\r\n"));
  RunGeneratorWith(platform, {"in.txt"});
  EXPECT_EQ(platform.file("IN.com"), ExpectedFile({"a\tb", std::string(80, 'w')}));
}

// The fields are located in the template, not by a search through the finished output, so marker
// characters in the user's text must come through as plain records.
TEST(RunConversion, MarkerInTheText_DoesNotMoveTheFields) {
  FailingPlatform platform;
  platform.addFile("in.txt", ToBytes("^^^^^^\r\n^^^^^^^^^^^^\r\n"));
  RunGeneratorWith(platform, {"in.txt", "7"});
  EXPECT_EQ(platform.file("IN.com"), ExpectedFile({"^^^^^^", "^^^^^^^^^^^^"}, 7));
}

TEST(RunConversion, ExistingOutput_IsEmptiedAndRewritten) {
  FailingPlatform platform;
  platform.addFile("in.txt", ToBytes("new\r\n"));
  // Longer than the 1354 bytes of the new output, so old bytes would show at the end if the file
  // were not emptied first.
  platform.addFile("IN.com", Bytes(5000, 0xEE));
  RunGeneratorWith(platform, {"in.txt"});
  EXPECT_EQ(platform.file("IN.com"), ExpectedFile({"new"}));
}

struct DotCase {
  int lines;
  std::string dots;
};

// A failing case shows its own words, not a dump of its bytes.
void PrintTo(const DotCase& c, std::ostream* out) {
  *out << c.lines << " lines";
}

class ProgressDots : public ::testing::TestWithParam<DotCase> {};

TEST_P(ProgressDots, OneDotForEvery25Lines) {
  FailingPlatform platform;
  platform.addFile("in.txt", ToBytes(NumberedLines(GetParam().lines)));
  RunGeneratorWith(platform, {"in.txt"});
  EXPECT_EQ(platform.console(), Banner + "\nWorking." + GetParam().dots + "   Finished.");
}

INSTANTIATE_TEST_SUITE_P(Counts, ProgressDots,
                         ::testing::Values(DotCase{24, ""}, DotCase{25, "."}, DotCase{49, "."},
                                           DotCase{50, ".."}, DotCase{60, ".."}));

TEST(RunConversion, MissingInput_FileNotFound_ExitTwo_NothingCreated) {
  FailingPlatform platform;
  // A file already stands under the output name, so the test shows that a missing input does not
  // cost the user an earlier result.
  platform.addFile("MISSING.com", Bytes{1, 2, 3});
  RunGeneratorWith(platform, {"missing.txt"});
  EXPECT_EQ(platform.console(), Banner + "File Not Found\n   Finished.");
  EXPECT_EQ(platform.exitCode(), 2);
  EXPECT_EQ(platform.calls(test_support::Operation::Create), 0);
  EXPECT_EQ(platform.file("MISSING.com"), (Bytes{1, 2, 3}));
}

TEST(RunConversion, TextThatFillsTheSegment_IsWritten) {
  // Records of 81 bytes up to exactly the largest file the Viewer's segment holds.
  const uint32_t room = layout::MaxGeneratedFileSize - layout::TemplateSize;
  // With the limit of 64768 bytes and a template of 1350 there are 63418 bytes of room: 782
  // records of 81 bytes take 63342 and leave 76.
  const uint32_t fullLines = room / 81;
  std::string text;
  std::vector<std::string> stored;
  for (uint32_t i = 0; i < fullLines; ++i) {
    text += std::string(80, 'f') + "\r\n";
    stored.push_back(std::string(80, 'f'));
  }
  const uint32_t rest = room - fullLines * 81;
  // A rest of 76 is filled by a line of 75 characters and its length byte. A rest of 1 could not
  // be filled, since the shortest record has 2 bytes.
  if (rest > 1) {
    text += std::string(rest - 1, 'r') + "\r\n";
    stored.push_back(std::string(rest - 1, 'r'));
  }
  FailingPlatform platform;
  platform.addFile("big.txt", ToBytes(text));
  RunGeneratorWith(platform, {"big.txt"});
  ASSERT_EQ(platform.exitCode(), 0) << platform.console();
  EXPECT_EQ(platform.file("BIG.com").size(), layout::MaxGeneratedFileSize);
  EXPECT_EQ(platform.file("BIG.com"), ExpectedFile(stored));
}

TEST(RunConversion, TextTooLarge_RefusedBeforeAnyFileIsTouched) {
  // Full records up to the limit, then one line of tabs that expands to 255 blanks.
  const uint32_t room = layout::MaxGeneratedFileSize - layout::TemplateSize;
  std::string text;
  uint32_t size = 0;
  while (size + 81 <= room) {
    text += std::string(80, 'f') + "\r\n";
    size += 81;
  }
  // The 76 bytes left become 76 tabs. The first gives 7 blanks and each later one 8, so the line
  // reaches its limit of 255 long before the last tab.
  text += std::string(room - size, '\t') + "\r\n";  // expands well beyond the rest
  FailingPlatform platform;
  platform.addFile("big.txt", ToBytes(text));
  platform.addFile("BIG.com", Bytes{9});
  RunGeneratorWith(platform, {"big.txt", "/e"});
  // The measured size must count the line as it will be stored, tabs expanded: 255 blanks and a
  // length byte, 1350 + 63342 + 256 = 64948.
  const uint32_t wouldBe = layout::TemplateSize + size + 256;
  EXPECT_EQ(platform.console(), Banner + "Text too large: the generated file would be " +
                                    std::to_string(wouldBe) + " bytes; the limit is 64768.\n");
  EXPECT_EQ(platform.exitCode(), 1);
  EXPECT_EQ(platform.calls(test_support::Operation::Create), 0);
  EXPECT_EQ(platform.file("BIG.com"), Bytes{9});
}

TEST(RunConversion, TextGrownPastTheLimitAfterItWasMeasured_StopsWithTheTooLargeLine) {
  // The text fits when it is measured; another program then appends to it before
  // the record pass reads it again.
  const uint32_t room = layout::MaxGeneratedFileSize - layout::TemplateSize;
  const uint32_t lines = room / 81;
  std::string text;
  for (uint32_t i = 0; i < lines; ++i) text += std::string(80, 'f') + "\r\n";
  FailingPlatform platform;
  platform.addFile("log.txt", ToBytes(text));
  // The first seek is the rewind between the size pass and the record pass, so the text grows
  // exactly between the two. The record pass therefore has to check the limit again for itself.
  platform.appendBeforeSeek(1, "log.txt", ToBytes(std::string(80, 'g') + "\r\nmore\r\n"));
  RunGeneratorWith(platform, {"log.txt"});
  // The reported size ends with the first record that does not fit: 1350 + 783 * 81 = 64773. The
  // line "more" behind it is not counted.
  const uint32_t wouldBe = layout::TemplateSize + (lines + 1) * 81;
  // The refusal starts on a new line here because the progress dots are already on the console; a
  // refusal after the size pass needs no such line end.
  EXPECT_EQ(platform.console(), Banner + "\nWorking." + std::string(lines / 25, '.') +
                                    "\nText too large: the generated file would be " +
                                    std::to_string(wouldBe) + " bytes; the limit is 64768.\n");
  EXPECT_EQ(platform.exitCode(), 1);
  // Complete records up to the limit; LineCount is never filled in.
  const Bytes file = platform.file("LOG.com");
  EXPECT_EQ(file.size(), layout::TemplateSize + lines * 81);
  EXPECT_EQ(file[layout::LineCountOffset], 0xFF);
  EXPECT_EQ(file[layout::LineCountOffset + 1], 0xFF);
}

// Creating the output empties an existing file, so without this refusal the text would be lost
// before the record pass could read it. The alias covers an input name that is spelled differently
// but leads to the same file.
TEST(RunConversion, OutputIsTheInputItself_Refused_InputUntouched) {
  for (const bool throughAlias : {false, true}) {
    FailingPlatform platform;
    const Bytes input = ToBytes("text\r\n");
    platform.addFile("SELF.com", input);
    if (throughAlias) platform.addAlias("self.com", "SELF.com");
    RunGeneratorWith(platform, {throughAlias ? "self.com" : "SELF.com"});
    EXPECT_EQ(platform.console(), Banner + "Not written: SELF.com is the input file itself.\n");
    EXPECT_EQ(platform.exitCode(), 1);
    EXPECT_EQ(platform.calls(test_support::Operation::Create), 0);
    EXPECT_EQ(platform.file("SELF.com"), input);
  }
}

TEST(RunConversion, FilesAreLeftOpenForTheEndOfTheProgram) {
  FailingPlatform platform;
  platform.addFile("in.txt", ToBytes("x\r\n"));
  RunGeneratorWith(platform, {"in.txt"});
  EXPECT_EQ(platform.openFiles(), (std::vector<std::string>{"in.txt", "IN.com"}));
  // The one close is that of the output after its last record; it is then opened again to fill in
  // the fields and stays open like the input.
  EXPECT_EQ(platform.calls(test_support::Operation::Close), 1);
}

TEST(FindPatchPosition, IsRightBehindTheMarker) {
  // The same position as the line count field, checked at 904 and 905 above. A changed template
  // moves it, and these numbers have to follow.
  EXPECT_EQ(FindPatchPosition(), 904u);
}

}  // namespace
}  // namespace quillet
