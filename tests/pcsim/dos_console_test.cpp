// INT 21h function 40h: bytes for standard output reach the screen the way DOS's
// console and the BIOS teletype put them there, or a capture when redirected;
// other handles, and a closed standard output, fail with error 6.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tiny_program.hpp"

namespace quillet::pcsim::test_support {
namespace {

using namespace std::string_literals;

// Every cell '.', in attribute 1Fh, so that what the console writes stands out
// and a kept attribute shows.
std::vector<uint8_t> dottedScreen() {
  std::vector<uint8_t> bytes(PageBytes);
  for (size_t i = 0; i < bytes.size(); i += 2) {
    bytes[i] = '.';
    bytes[i + 1] = 0x1F;
  }
  return bytes;
}

// Runs a program that writes the text to handle 1 and then waits for a key, so that the run stops
// with the screen as the write left it. After keepAxAndFlags the tests read the call's AX in SI
// and its flags in DI.
RunReport WriteToConsole(std::string_view text, CursorPosition start,
                         std::vector<uint8_t> screen = dottedScreen()) {
  MachineSettings settings;
  settings.startCursor = start;
  settings.startScreen = std::move(screen);
  return RunProgram(TinyProgram().write(1, text).keepAxAndFlags().waitForKey(), settings);
}

// One cell to look at after the run and the character it must hold. The attribute is not listed,
// since every probe expects the 1Fh that dottedScreen gives.
struct Probe {
  int row;
  int column;
  char character;
};

struct ConsoleCase {
  const char* what;
  std::string text;
  CursorPosition start;
  CursorPosition end;
  std::vector<Probe> probes;
};

// GoogleTest finds this overload by the argument's type; without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const ConsoleCase& c, std::ostream* out) {
  *out << c.what;
}

class ConsoleWrite : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleWrite, PutsTheBytesWhereDosWould) {
  const ConsoleCase& c = GetParam();
  RunReport result = WriteToConsole(c.text, c.start);
  ASSERT_EQ(result.stop, Stop::WaitingForKey) << result.faultDetail;
  EXPECT_EQ(result.cursor, c.end) << c.what;
  // Probes name cells the text wrote and cells it must not have touched. A '.' in the table is a
  // cell left alone, and 1Fh in a written cell shows that only its character byte was replaced.
  for (const Probe& p : c.probes)
    EXPECT_EQ(result.cell(p.row, p.column), (Cell{static_cast<uint8_t>(p.character), 0x1F}))
        << c.what << ": row " << p.row << ", column " << p.column;
  // The count covers the bytes taken, not the cells filled: "ab\r\ncd" gives 6 with four cells
  // written.
  EXPECT_EQ(result.registers.si, c.text.size()) << "AX: the count written";
  EXPECT_FALSE(result.registers.di & 1) << "carry clear";
  EXPECT_TRUE(result.standardOutput.empty());
}

// A tab is written as blanks, 8 minus the column modulo 8 of them. From column 3 that is 5 and x
// lands in column 8; from column 8 it is 8 and x lands in column 16. From column 77 it is 3, which
// fill the row up to column 79, so x wraps to column 0 of the next row. In "ab\nc" the line feed
// leaves column 2 as it is, so c goes to row 4, column 2.
INSTANTIATE_TEST_SUITE_P(
    DosConsole, ConsoleWrite,
    ::testing::Values(ConsoleCase{"text at the cursor, attributes kept",
                                  "Hi",
                                  {3, 5},
                                  {3, 7},
                                  {{3, 5, 'H'}, {3, 6, 'i'}, {3, 7, '.'}}},
                      ConsoleCase{"CR returns to column 0 of the same row",
                                  "abc\rX",
                                  {3, 0},
                                  {3, 1},
                                  {{3, 0, 'X'}, {3, 1, 'b'}}},
                      ConsoleCase{"LF goes down and keeps the column",
                                  "ab\nc",
                                  {3, 0},
                                  {4, 3},
                                  {{3, 1, 'b'}, {4, 2, 'c'}, {4, 0, '.'}}},
                      ConsoleCase{"CR LF starts the next line",
                                  "ab\r\ncd",
                                  {3, 4},
                                  {4, 2},
                                  {{3, 4, 'a'}, {4, 0, 'c'}, {4, 1, 'd'}}},
                      ConsoleCase{"the row wraps after column 79",
                                  "xyz",
                                  {10, 78},
                                  {11, 1},
                                  {{10, 78, 'x'}, {10, 79, 'y'}, {11, 0, 'z'}}},
                      ConsoleCase{"backspace moves left and erases nothing",
                                  "ab\bX",
                                  {2, 0},
                                  {2, 2},
                                  {{2, 0, 'a'}, {2, 1, 'X'}}},
                      ConsoleCase{
                          "backspace stops at column 0", "\b\bX", {2, 0}, {2, 1}, {{2, 0, 'X'}}},
                      ConsoleCase{"bell shows nothing and does not move",
                                  "a\ab",
                                  {2, 0},
                                  {2, 2},
                                  {{2, 0, 'a'}, {2, 1, 'b'}}},
                      ConsoleCase{"tab from column 0 goes to column 8",
                                  "\tx",
                                  {1, 0},
                                  {1, 9},
                                  {{1, 0, ' '}, {1, 7, ' '}, {1, 8, 'x'}}},
                      ConsoleCase{"tab goes to the next multiple of 8",
                                  "abc\tx",
                                  {1, 0},
                                  {1, 9},
                                  {{1, 3, ' '}, {1, 8, 'x'}}},
                      ConsoleCase{"tab on a tab stop still moves 8",
                                  "12345678\tx",
                                  {1, 0},
                                  {1, 17},
                                  {{1, 8, ' '}, {1, 15, ' '}, {1, 16, 'x'}}},
                      ConsoleCase{"tab from column 7 writes one blank",
                                  "1234567\tx",
                                  {1, 0},
                                  {1, 9},
                                  {{1, 7, ' '}, {1, 8, 'x'}}},
                      ConsoleCase{"tab near the end of a row wraps to the next",
                                  "\tx",
                                  {5, 77},
                                  {6, 1},
                                  {{5, 77, ' '}, {5, 79, ' '}, {6, 0, 'x'}}},
                      ConsoleCase{"Esc is a glyph without an ANSI driver",
                                  "\x1b[2J",
                                  {0, 0},
                                  {0, 4},
                                  {{0, 0, '\x1b'}, {0, 1, '['}, {0, 3, 'J'}}}));

TEST(DosConsole, LineFeedOnTheBottomRowScrollsTheScreen) {
  std::vector<uint8_t> screen = dottedScreen();
  // A row is 160 bytes, 80 cells of two bytes. The rows begin with A to Y, so after one scroll row
  // 0 must begin with B, and row 23 with the Y that stood on row 24.
  for (int row = 0; row < ScreenRows; ++row) screen[row * 160] = static_cast<uint8_t>('A' + row);
  // On row 24, column 6 starts 12 bytes in, and the 1 picks its attribute byte. As 4Eh differs
  // from the 1Fh of the other cells, a fill taken from another cell would show.
  screen[24 * 160 + 2 * 6 + 1] = 0x4E;  // the attribute under the cursor fills the new line
  RunReport result = WriteToConsole("\n", {24, 6}, screen);
  EXPECT_EQ(result.cursor, (CursorPosition{24, 6}));
  EXPECT_EQ(result.cell(0, 0).character, 'B');
  EXPECT_EQ(result.cell(23, 0).character, 'Y');
  EXPECT_EQ(result.cell(24, 0), (Cell{' ', 0x4E}));
  EXPECT_EQ(result.cell(24, 79), (Cell{' ', 0x4E}));
}

TEST(DosConsole, WrapOnTheBottomRowScrollsAndLeavesTheCursorOnIt) {
  // Q fills the last cell of the screen, and the wrap scrolls it up to row 23. R then goes to
  // column 0 of the emptied row 24.
  RunReport result = WriteToConsole("QR", {24, 79});
  EXPECT_EQ(result.cell(23, 79).character, 'Q');
  EXPECT_EQ(result.cell(24, 0), (Cell{'R', 0x1F}));
  EXPECT_EQ(result.cursor, (CursorPosition{24, 1}));
}

TEST(DosConsole, ThirtyLinesScrollTheFirstFiveAway) {
  std::string text;
  for (int line = 0; line < 30; ++line)
    text += std::string(1, static_cast<char>('a' + line % 26)) + "\r\n";
  RunReport result = WriteToConsole(text, {0, 0});
  EXPECT_EQ(result.cell(0, 0).character, 'a' + 6);  // six lines went over the top
  EXPECT_EQ(result.cell(23, 0).character, 'a' + 29 % 26);
  EXPECT_EQ(result.cursor, (CursorPosition{24, 0}));
}

TEST(DosConsole, RedirectedOutputIsCapturedAndLeavesTheScreen) {
  MachineSettings settings;
  settings.standardOutput = StandardOutput::Captured;
  settings.startCursor = {7, 3};
  // The s suffix keeps the full length of 12 bytes; a plain literal would be cut at its zero byte.
  // The tab, 1Ah and 00h must come back unchanged, since a capture neither expands a tab nor ends
  // at one of these values.
  const std::string text = "line\r\n\t\x1a\0end"s;
  RunReport result =
      RunProgram(TinyProgram().write(1, text).keepAxAndFlags().waitForKey(), settings);
  EXPECT_EQ(result.standardOutput, text);
  EXPECT_EQ(result.registers.si, text.size());
  EXPECT_FALSE(result.registers.di & 1);
  EXPECT_EQ(result.cursor, (CursorPosition{7, 3}));
  EXPECT_EQ(result.cell(7, 3), (Cell{' ', 0x07}));
}

// DS:DX and the count address bytes of one segment: past offset FFFFh the write
// goes on at offset 0 of DS, where the program segment prefix begins with its
// INT 20h (CDh 20h), not at the next segment's bytes.
TEST(DosConsole, HandleWriteWrapsItsOffsetInsideTheSegment) {
  MachineSettings settings;
  settings.standardOutput = StandardOutput::Captured;
  TinyProgram program;
  // The byte has to be in place before the call, being the first of the three written: offsets
  // FFFFh, 0000h and 0001h give 41h, CDh and 20h.
  program.bytes({0xC6, 0x06, 0xFF, 0xFF, 'A'});  // mov byte [0FFFFh], 'A'
  program.mov(R8::Ah, 0x40).mov(R16::Bx, 1).mov(R16::Cx, 3).mov(R16::Dx, 0xFFFF);
  program.interrupt(0x21).keepAxAndFlags().waitForKey();
  RunReport result = RunProgram(program, settings);
  ASSERT_EQ(result.stop, Stop::WaitingForKey) << result.faultDetail;
  EXPECT_EQ(result.standardOutput, "A\xCD\x20");
  EXPECT_EQ(result.registers.si, 3);
}

struct HandleCase {
  const char* what;
  uint16_t handle;
  StandardOutput standardOutput;
};

void PrintTo(const HandleCase& c, std::ostream* out) {
  *out << c.what;
}

class RefusedHandle : public ::testing::TestWithParam<HandleCase> {};

TEST_P(RefusedHandle, FailsWithInvalidHandle) {
  const HandleCase& c = GetParam();
  MachineSettings settings;
  settings.standardOutput = c.standardOutput;
  RunReport result =
      RunProgram(TinyProgram().write(c.handle, "text").keepAxAndFlags().waitForKey(), settings);
  ASSERT_EQ(result.stop, Stop::WaitingForKey) << result.faultDetail;
  // A 6 in AX could also be a count of bytes; the carry flag checked next is what makes it an
  // error number.
  EXPECT_EQ(result.registers.si, 6) << c.what;
  EXPECT_TRUE(result.registers.di & 1) << c.what << ": carry set";
  EXPECT_TRUE(result.standardOutput.empty()) << c.what;
  EXPECT_EQ(result.cell(24, 0), (Cell{' ', 0x07})) << c.what;
}

// Handle 5 runs with capture on, so a write that took it for standard output would show up in the
// captured text. Handle 1 works in the tests above and is refused here because the settings close
// it.
INSTANTIATE_TEST_SUITE_P(
    DosConsole, RefusedHandle,
    ::testing::Values(HandleCase{"standard input", 0, StandardOutput::Console},
                      HandleCase{"standard error", 2, StandardOutput::Console},
                      HandleCase{"a file handle never opened", 5, StandardOutput::Captured},
                      HandleCase{"a closed standard output", 1, StandardOutput::Closed}));

}  // namespace
}  // namespace quillet::pcsim::test_support
