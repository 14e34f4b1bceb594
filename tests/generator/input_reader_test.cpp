/*
 * Checks how the reader cuts a text into lines, and what it reports when a read fails. A reader is
 * opened on a platform and then asked for one line after another; each call fills the caller's
 * Line and returns a status with an error number. LinesOf runs that loop to the end for the table
 * of texts. The tests behind the table drive the reader call by call, because they look at the
 * number of reads, at single failures and at the rewind.
 */
#include "generator/core/input_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/support/failing_platform.hpp"

namespace quillet {
namespace {

using test_support::FailingPlatform;
using test_support::Operation;
using test_support::ToBytes;

std::vector<std::string> LinesOf(const std::string& text) {
  FailingPlatform platform;
  platform.addFile("IN.TXT", ToBytes(text));
  InputReader reader;
  // EXPECT and not ASSERT, since the ASSERT macros of GoogleTest return without a value and so
  // cannot stand in a function that returns one.
  EXPECT_TRUE(reader.open(platform, "IN.TXT"));
  std::vector<std::string> lines;
  Line line;
  for (ReadResult result = reader.readLine(line); result.status != ReadStatus::End;
       result = reader.readLine(line)) {
    EXPECT_EQ(result.status, ReadStatus::Line);
    EXPECT_EQ(result.error, dos_error::None);
    // The failed expectation above does not leave the loop, so a status other than Line has to end
    // it here.
    if (result.status != ReadStatus::Line) break;
    // Built from pointer and length, because a line may hold a NUL and is not taken to end in one.
    lines.emplace_back(reinterpret_cast<const char*>(line.chars), line.length);
  }
  return lines;
}

struct ReaderCase {
  std::string name;
  std::string text;
  std::vector<std::string> lines;
};

// A failing case shows its own words, not a dump of its bytes.
void PrintTo(const ReaderCase& c, std::ostream* out) {
  *out << c.name;
}

class InputReaderLines : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(InputReaderLines, DeliverTheLinesOfTheText) {
  EXPECT_EQ(LinesOf(GetParam().text), GetParam().lines);
}

// Longer than the 255 characters a line can hold: the reader keeps the first 255 and skips the
// other 45 up to the line end, so the next line starts cleanly with "x".
const std::string Long300(300, 'a');

// A CR ends a line and takes one LF behind it along; an LF anywhere else is a character of the
// line. Ctrl-Z (0x1A) ends the text wherever it stands, and what came before it in its line still
// counts. "\x1A" and "after" are separate literals because "a" and "f" would be read as further
// hex digits. The text with a NUL gives its length, 8, since it would otherwise end at the NUL. In
// CrLfAcrossBlocks the CR is byte 128 and the LF opens the next block.
INSTANTIATE_TEST_SUITE_P(
    Texts, InputReaderLines,
    ::testing::Values(
        ReaderCase{"CrLf", "one\r\ntwo\r\n", {"one", "two"}},
        ReaderCase{"LoneCr", "one\rtwo\r", {"one", "two"}},
        ReaderCase{"LfThenCr", "one\n\rtwo", {"one\n", "two"}},
        ReaderCase{"CrCrLf", "one\r\r\ntwo", {"one", "", "two"}},
        ReaderCase{"LfOnlyIsOneLine", "a\nb\nc\n", {"a\nb\nc\n"}},
        ReaderCase{"LastLineWithoutCr", "one\r\nlast", {"one", "last"}},
        ReaderCase{"NoEmptyLineAfterTheLastEnd", "one\r\n", {"one"}},
        ReaderCase{"EmptyFile", "", {}},
        ReaderCase{"CtrlZFirst",
                   "\x1A"
                   "after\r\n",
                   {}},
        ReaderCase{"CtrlZInALine", "one\r\ntw\x1Ao\r\nthree", {"one", "tw"}},
        ReaderCase{"CtrlZAfterCr", "one\r\x1A\nx", {"one"}}, ReaderCase{"OnlyCrLf", "\r\n", {""}},
        ReaderCase{
            "TabAndNulStay", std::string("a\tb\0c\xFF\r\n", 8), {std::string("a\tb\0c\xFF", 6)}},
        ReaderCase{
            "Exactly255", std::string(255, 'x') + "\r\nnext", {std::string(255, 'x'), "next"}},
        ReaderCase{"Of256DropsTheLast", std::string(256, 'x') + "\r\n", {std::string(255, 'x')}},
        ReaderCase{"Of300ThenX", Long300 + "\r\nx", {std::string(255, 'a'), "x"}},
        ReaderCase{"LongLfOnlyFile",
                   std::string(200, 'a') + "\n" + std::string(200, 'b') + "\n",
                   {std::string(200, 'a') + "\n" + std::string(54, 'b')}},
        // Line ends and lines that straddle the 128-byte blocks.
        ReaderCase{
            "CrLfAcrossBlocks", std::string(127, 'p') + "\r\nq", {std::string(127, 'p'), "q"}},
        ReaderCase{"LineAcrossBlocks", std::string(200, 'r') + "\r\n", {std::string(200, 'r')}}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

TEST(InputReader, ReadsInBlocksOf128Bytes) {
  FailingPlatform platform;
  platform.addFile("IN.TXT", ToBytes(std::string(300, 'z')));
  InputReader reader;
  ASSERT_TRUE(reader.open(platform, "IN.TXT"));
  Line line;
  // No CR ends the 300 characters, so this one call stores 255 of them, skips the other 45 and
  // uses up the file.
  EXPECT_EQ(reader.readLine(line).status, ReadStatus::Line);
  EXPECT_EQ(reader.readLine(line).status, ReadStatus::End);
  // 128 + 128 + 44 bytes, the read that finds the end, and one more: every look
  // at the next character past the end asks the file again.
  EXPECT_EQ(platform.calls(Operation::Read), 5);
}

TEST(InputReader, OpenFails_GivesFalse) {
  FailingPlatform platform;
  InputReader reader;
  EXPECT_FALSE(reader.open(platform, "MISSING.TXT"));
}

TEST(InputReader, FailedRead_LooksLikeTheEndAndLeavesTheError) {
  FailingPlatform platform;
  platform.addFile("IN.TXT", ToBytes(std::string(130, 'a') + "\r\n"));
  platform.failOn(Operation::Read, 2, dos_error::ReadFault);
  InputReader reader;
  ASSERT_TRUE(reader.open(platform, "IN.TXT"));
  Line line;
  const ReadResult failed = reader.readLine(line);
  EXPECT_EQ(failed.status, ReadStatus::FailedInLine);
  // The first block delivered 128 characters before the second read failed. They stay in the line,
  // and FailedInLine tells the caller that it is incomplete.
  EXPECT_EQ(line.length, 128);
  EXPECT_EQ(failed.error, dos_error::ReadFault);
  // The error goes with the result that met it; the next call does not repeat it.
  EXPECT_EQ(reader.readLine(line).error, dos_error::None);
}

// Here the very first read fails, so no character belongs to the line. The separate status lets a
// caller tell this from a line that was cut short.
TEST(InputReader, FailedReadBeforeALine_IsToldApart) {
  FailingPlatform platform;
  platform.addFile("IN.TXT", ToBytes("one\r\n"));
  platform.failOn(Operation::Read, 1, dos_error::ReadFault);
  InputReader reader;
  ASSERT_TRUE(reader.open(platform, "IN.TXT"));
  Line line;
  const ReadResult failed = reader.readLine(line);
  EXPECT_EQ(failed.status, ReadStatus::FailedBeforeLine);
  EXPECT_EQ(failed.error, dos_error::ReadFault);
  EXPECT_EQ(line.length, 0);
}

TEST(InputReader, Rewind_ReadsTheTextAgainFromItsStart) {
  FailingPlatform platform;
  platform.addFile("IN.TXT", ToBytes("first\r\nsecond\r\n"));
  InputReader reader;
  ASSERT_TRUE(reader.open(platform, "IN.TXT"));
  Line line;
  ASSERT_EQ(reader.readLine(line).status, ReadStatus::Line);
  // The whole text is 15 bytes and already sits in the reader's first block. The rewind must drop
  // what is buffered as well as move the file position, or "second" would come next.
  ASSERT_EQ(reader.rewind(), dos_error::None);
  ASSERT_EQ(reader.readLine(line).status, ReadStatus::Line);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(line.chars), line.length), "first");
}

}  // namespace
}  // namespace quillet
