// A failed file or console operation ends the run at once with the run-time error
// report on standard output and the error number as exit code; the file keeps
// what was written.
#include <gtest/gtest.h>

#include <string>

#include "common/file_layout.hpp"
#include "generator/core/viewer_template.hpp"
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

// The template goes out one byte per write call, so the number of a write is also the position of
// its byte in the file: write 1350 is the last template byte and write 1351 the length byte of the
// first record.
constexpr int TemplateWrites = 1350;

// 40 lines "abcd": records of 5 bytes.
FailingPlatform WithFortyLines() {
  FailingPlatform platform;
  std::string text;
  // Each line is 6 bytes of input, 240 in all, but a record of 5 bytes in the output. The read
  // numbers used below follow from the first figure, the write numbers from the second.
  for (int i = 0; i < 40; ++i) text += "abcd\r\n";
  platform.addFile("in.txt", ToBytes(text));
  return platform;
}

// The template with its fields not yet filled in, which is how it stands in the output until the
// records are complete. TemplateLastIndex is the index of the last byte, hence the + 1.
Bytes TemplateAsStored() {
  return Bytes(ViewerTemplate, ViewerTemplate + TemplateLastIndex + 1);
}

// One operation made to fail and all that the run must leave behind. nth counts from 1 among the
// calls of the same operation over the whole run, so a call added early in the conversion shifts
// the numbers of the later rows.
struct FailureCase {
  std::string name;
  Operation operation;
  int nth;
  DosError error;
  std::string report;
  std::string console;  // after the banner
  // A size of 0 is not the same as SIZE_MAX: 0 means the output was created but nothing was
  // written to it, SIZE_MAX that the run ended before there was an output.
  size_t fileSize;      // SIZE_MAX: no file
};

// A failing case shows its own words, not a dump of its bytes.
void PrintTo(const FailureCase& c, std::ostream* out) {
  *out << c.name;
}

class RunFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(RunFailures, StopWithTheReport) {
  const FailureCase& c = GetParam();
  FailingPlatform platform = WithFortyLines();
  platform.failOn(c.operation, c.nth, c.error);
  RunGeneratorWith(platform, {"in.txt"});
  // The whole of standard output is compared, so a second report or any text of the run that
  // strays there fails the test as well.
  EXPECT_EQ(platform.standardOutput(), c.report + "\n");
  EXPECT_EQ(platform.exitCode(), c.error);
  EXPECT_EQ(platform.console(), Banner + c.console);
  if (c.fileSize == SIZE_MAX) {
    EXPECT_FALSE(platform.hasFile("IN.com"));
  } else {
    ASSERT_TRUE(platform.hasFile("IN.com"));
    EXPECT_EQ(platform.file("IN.com").size(), c.fileSize);
  }
}

// 1350 + 200 = 1550 bytes. The two fields are overwritten in place afterwards, so a failure in any
// later step still leaves this size.
constexpr size_t Complete = TemplateWrites + 40 * 5;

INSTANTIATE_TEST_SUITE_P(
    Operations, RunFailures,
    ::testing::Values(
        FailureCase{"CreateFails", Operation::Create, 1, 5, "Runtime error 005 at 0002:0003.", "",
                    SIZE_MAX},
        FailureCase{"TemplateWriteFails", Operation::Write, 100, 150,
                    "Runtime error 150 at 0002:0006.", "\nWorking.", 99},
        FailureCase{"RecordLengthWriteFails", Operation::Write, TemplateWrites + 29 * 5 + 1, 160,
                    "Runtime error 160 at 0002:0007.", "\nWorking..", TemplateWrites + 29 * 5},
        FailureCase{"SizePassReadFails", Operation::Read, 1, 161, "Runtime error 161 at 0003:0003.",
                    "", SIZE_MAX},
        // The size pass reads the 240 bytes in two blocks and meets the end; the
        // line loop's first read is the fourth.
        FailureCase{"LineLoopReadFails", Operation::Read, 4, 161, "Runtime error 161 at 0003:0001.",
                    "\nWorking.", TemplateWrites},
        FailureCase{"RewindFails", Operation::Seek, 1, 6, "Runtime error 006 at 0002:0013.", "",
                    SIZE_MAX},
        FailureCase{"CloseFails", Operation::Close, 1, 6, "Runtime error 006 at 0002:000A.",
                    "\nWorking..", Complete},
        FailureCase{"ReopenFails", Operation::Open, 2, 4, "Runtime error 004 at 0002:000B.",
                    "\nWorking..", Complete},
        FailureCase{"LineCountSeekFails", Operation::Seek, 2, 6, "Runtime error 006 at 0002:000C.",
                    "\nWorking..", Complete},
        FailureCase{"ColorByteSeekFails", Operation::Seek, 3, 6, "Runtime error 006 at 0002:000F.",
                    "\nWorking..", Complete},
        FailureCase{"ColorByteWriteFails", Operation::Write, TemplateWrites + 40 * 5 + 3, 152,
                    "Runtime error 152 at 0002:0010.", "\nWorking..", Complete},
        FailureCase{"WorkingWriteFails", Operation::ConsoleWrite, 4, 101,
                    "Runtime error 101 at 0002:0005.", "\n", 0},
        FailureCase{"DotWriteFails", Operation::ConsoleWrite, 5, 6,
                    "Runtime error 006 at 0002:0009.", "\nWorking.", TemplateWrites + 24 * 5},
        FailureCase{"LineEndFails", Operation::ConsoleLineEnd, 3, 6,
                    "Runtime error 006 at 0002:0004.", "", 0},
        FailureCase{"FinishedWriteFails", Operation::ConsoleWrite, 6, 6,
                    "Runtime error 006 at 0002:0002.", "\nWorking..", Complete}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// The title and the line end behind it share one report address, so only the console text tells
// which of the two failed: nothing at all, or the title without its line end.
TEST(RunFailures, BannerFails_ReportNamesTheBannerAndNothingFollows) {
  for (const Operation failing : {Operation::ConsoleWrite, Operation::ConsoleLineEnd}) {
    FailingPlatform platform = WithFortyLines();
    platform.failOn(failing, 1, 6);
    RunGeneratorWith(platform, {"in.txt"});
    EXPECT_EQ(platform.standardOutput(), "Runtime error 006 at 0001:0001.\n");
    EXPECT_EQ(platform.console(), failing == Operation::ConsoleWrite
                                      ? ""
                                      : "Quillet  ASCII to COM file utility  Ver. 1.10B.");
    EXPECT_EQ(platform.exitCode(), 6);
    // The banner comes before any file is touched, so not even the input has been opened.
    EXPECT_EQ(platform.calls(Operation::Open), 0);
  }
}

TEST(RunFailures, WriteFailsAtThe30thRecord_FileKeepsWhatWasWritten) {
  FailingPlatform platform = WithFortyLines();
  // The third byte of the 30th record: its length byte and one character got in.
  platform.failOn(Operation::Write, TemplateWrites + 29 * 5 + 3, 101);
  RunGeneratorWith(platform, {"in.txt"});
  Bytes expected = TemplateAsStored();
  for (int i = 0; i < 29; ++i) expected.insert(expected.end(), {4, 'a', 'b', 'c', 'd'});
  // The failed write is number 1498, the "b" of record 30. The bytes before it stay in the file,
  // so the output ends in the middle of a record.
  expected.insert(expected.end(), {4, 'a'});
  EXPECT_EQ(platform.file("IN.com"), expected);
  // The line count is filled in only after the last record, so a run that stops earlier leaves the
  // 0xFF 0xFF of the template.
  EXPECT_EQ(platform.file("IN.com")[layout::LineCountOffset], 0xFF);
  EXPECT_EQ(platform.file("IN.com")[layout::LineCountOffset + 1], 0xFF);
  EXPECT_EQ(platform.file("IN.com")[layout::ColorByteOffset], 0x1F);
  EXPECT_EQ(platform.console(), Banner + "\nWorking..");
  EXPECT_EQ(platform.standardOutput(), "Runtime error 101 at 0002:0008.\n");
  EXPECT_EQ(platform.exitCode(), 101);
}

TEST(RunFailures, ShortWrite_IsError101) {
  FailingPlatform platform = WithFortyLines();
  // Unlike failOn, this names no error number: a write that takes less than it was given must end
  // the run with 101. The report address is the one a failing length byte has in the table above.
  platform.shortWriteOn(TemplateWrites + 29 * 5 + 1);
  RunGeneratorWith(platform, {"in.txt"});
  EXPECT_EQ(platform.standardOutput(), "Runtime error 101 at 0002:0007.\n");
  EXPECT_EQ(platform.exitCode(), 101);
  EXPECT_EQ(platform.file("IN.com").size(), static_cast<size_t>(TemplateWrites + 29 * 5));
}

// The two fields are filled in one after the other, each behind its own seek, so a failure between
// them leaves one new and one old. The argument asks for color 0, yet 0x1F from the template
// stays.
TEST(RunFailures, LineCountWrittenButColorByteFails_KeepsStoredColor) {
  FailingPlatform platform = WithFortyLines();
  platform.failOn(Operation::Seek, 3, 6);
  RunGeneratorWith(platform, {"in.txt", "0"});
  const Bytes& file = platform.file("IN.com");
  EXPECT_EQ(file[layout::LineCountOffset], 40);
  EXPECT_EQ(file[layout::LineCountOffset + 1], 0);
  EXPECT_EQ(file[layout::ColorByteOffset], 0x1F);
}

// consoleWrite counts from 1 and includes the banner: write 1 is the title and write 2 the notice
// line.
struct BreakCase {
  int consoleWrite;
  std::string console;  // after the banner
  size_t fileSize;
};

void PrintTo(const BreakCase& c, std::ostream* out) {
  *out << "console write " << c.consoleWrite;
}

class CtrlBreak : public ::testing::TestWithParam<BreakCase> {};

// The write during which the break comes is still shown in full; "^C" and a line end follow it.
TEST_P(CtrlBreak, ActsAfterTheNextConsoleWrite_Exit255) {
  FailingPlatform platform = WithFortyLines();
  platform.breakDuringConsoleWrite(GetParam().consoleWrite);
  RunGeneratorWith(platform, {"in.txt"});
  EXPECT_EQ(platform.console(), Banner + GetParam().console);
  EXPECT_EQ(platform.exitCode(), 255);
  // A break is not a run-time error: there is no report, and the exit code is 255 whichever step
  // it ends.
  EXPECT_EQ(platform.standardOutput(), "");
  if (GetParam().fileSize == SIZE_MAX) {
    EXPECT_FALSE(platform.hasFile("IN.com"));
  } else {
    EXPECT_EQ(platform.file("IN.com").size(), GetParam().fileSize);
  }
}

INSTANTIATE_TEST_SUITE_P(
    ConsoleWrites, CtrlBreak,
    ::testing::Values(BreakCase{2, "^C\n", SIZE_MAX},     // the notice line
                      BreakCase{4, "\nWorking.^C\n", 0},  // before the template
                      BreakCase{5, "\nWorking..^C\n", TemplateWrites + 24 * 5},  // the first dot
                      BreakCase{6, "\nWorking..   Finished.^C\n", Complete}));

// No arguments are needed, since the run ends before it would look at them. The line end of the
// title still appears ahead of "^C".
TEST(CtrlBreak, DuringTheBannerTitle_StopsBeforeTheNotice) {
  FailingPlatform platform;
  platform.breakDuringConsoleWrite(1);
  RunGeneratorWith(platform, {});
  EXPECT_EQ(platform.console(), "Quillet  ASCII to COM file utility  Ver. 1.10B.\n^C\n");
  EXPECT_EQ(platform.exitCode(), 255);
}

}  // namespace
}  // namespace quillet
