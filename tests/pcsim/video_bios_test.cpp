// INT 10h: cursor shape and position, scroll window up, border colour, the blink
// switch, EGA information, each from a known start state to the change it must make.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/tiny_program.hpp"

namespace quillet::pcsim::test_support {
namespace {

// Row r holds the letter 'A' + r in attribute 40h + r, so a moved row shows
// where it came from.
std::vector<uint8_t> letteredScreen() {
  // Two bytes make a cell, the character first and the attribute second, as in text-mode video
  // memory. Row 2, column 10 is cell 170, so its letter 'C' lies at byte 340 and its attribute 42h
  // at byte 341.
  std::vector<uint8_t> bytes(PageBytes);
  for (int row = 0; row < ScreenRows; ++row)
    for (int column = 0; column < ScreenColumns; ++column) {
      bytes[(row * ScreenColumns + column) * 2] = static_cast<uint8_t>('A' + row);
      bytes[(row * ScreenColumns + column) * 2 + 1] = static_cast<uint8_t>(0x40 + row);
    }
  return bytes;
}

// The cell letteredScreen puts in each column of the row, so Letter(4) found in row 2 means the
// text moved up by two. The formulas in both places must stay the same.
Cell Letter(int row) {
  return {static_cast<uint8_t>('A' + row), static_cast<uint8_t>(0x40 + row)};
}
Cell Blank(uint8_t attribute) {
  return {0x20, attribute};
}

// Loads the four registers, calls INT 10h and then asks for a key that no test supplies, so the
// run stops with BX, CX and DX as the BIOS left them. The key request overwrites AH, which
// therefore cannot be checked.
TinyProgram Call(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
  TinyProgram program;
  program.mov(R16::Ax, ax).mov(R16::Bx, bx).mov(R16::Cx, cx).mov(R16::Dx, dx).interrupt(0x10);
  program.waitForKey();
  return program;
}

struct Probe {
  int row;
  int column;
  Cell expected;
};

struct ScrollCase {
  const char* what;
  // The registers of INT 10h function 06h: AL is the number of lines, BH the attribute of the
  // freed cells, CH and CL the upper-left row and column, DH and DL the lower-right ones. So 020Ah
  // is row 2, column 10, and 0513h is row 5, column 19.
  uint16_t ax, bx, cx, dx;
  std::vector<Probe> probes;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ScrollCase.
void PrintTo(const ScrollCase& c, std::ostream* out) {
  *out << c.what;
}

class ScrollWindowUp : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollWindowUp, MovesRowsAndBlanksTheFreedOnes) {
  const ScrollCase& c = GetParam();
  MachineSettings settings;
  settings.startScreen = letteredScreen();
  RunReport result = RunProgram(Call(c.ax, c.bx, c.cx, c.dx), settings);
  ASSERT_EQ(result.stop, Stop::WaitingForKey) << result.faultDetail;
  for (const Probe& p : c.probes)
    EXPECT_EQ(result.cell(p.row, p.column), p.expected)
        << c.what << ": row " << p.row << ", column " << p.column;
  // The call must hand these registers back as it got them, even where it clips the window or does
  // nothing.
  EXPECT_EQ(result.registers.bx, c.bx);
  EXPECT_EQ(result.registers.cx, c.cx);
  EXPECT_EQ(result.registers.dx, c.dx);
}

// In the window case, two lines up bring row 4 to row 2 and row 5 to row 3, and rows 4 and 5
// become blank; columns 9 and 20 and rows 1 and 6 lie just outside and keep their letters. A count
// of 0 and a count at or above the window's height both blank it: 18h is 24 lines over 24 rows,
// 0Ah is 10 lines over 4.
INSTANTIATE_TEST_SUITE_P(
    VideoBios, ScrollWindowUp,
    ::testing::Values(
        ScrollCase{"0 lines blank the whole window",
                   0x0600,
                   0x1F00,
                   0x0000,
                   0x184F,
                   {{0, 0, Blank(0x1F)}, {12, 40, Blank(0x1F)}, {24, 79, Blank(0x1F)}}},
        ScrollCase{
            "one line up over the whole screen",
            0x0601,
            0x0700,
            0x0000,
            0x184F,
            {{0, 0, Letter(1)}, {23, 79, Letter(24)}, {24, 0, Blank(0x07)}, {24, 79, Blank(0x07)}}},
        ScrollCase{"two lines in a window rows 2-5, columns 10-19",
                   0x0602,
                   0x7000,
                   0x020A,
                   0x0513,
                   {{2, 10, Letter(4)},
                    {3, 19, Letter(5)},
                    {4, 10, Blank(0x70)},
                    {5, 19, Blank(0x70)},
                    {2, 9, Letter(2)},
                    {2, 20, Letter(2)},
                    {1, 10, Letter(1)},
                    {6, 10, Letter(6)}}},
        ScrollCase{"24 lines over rows 0-23 blank them and keep row 24",
                   0x0618,
                   0x1F00,
                   0x0000,
                   0x174F,
                   {{0, 0, Blank(0x1F)}, {23, 79, Blank(0x1F)}, {24, 0, Letter(24)}}},
        ScrollCase{"more lines than the window has rows blank it",
                   0x060A,
                   0x0700,
                   0x0000,
                   0x034F,
                   {{0, 0, Blank(0x07)}, {3, 79, Blank(0x07)}, {4, 0, Letter(4)}}},
        ScrollCase{"a lower-right corner past the screen is clipped",
                   0x0601,
                   0x0700,
                   0x0000,
                   0xFFFF,
                   {{0, 0, Letter(1)}, {23, 79, Letter(24)}, {24, 79, Blank(0x07)}}},
        ScrollCase{"an upper-left corner below the lower-right one does nothing",
                   0x0601,
                   0x7000,
                   0x0500,
                   0x044F,
                   {{4, 0, Letter(4)}, {5, 0, Letter(5)}}},
        ScrollCase{"a window of one cell",
                   0x0601,
                   0x1F00,
                   0x0A0A,
                   0x0A0A,
                   {{10, 10, Blank(0x1F)}, {10, 11, Letter(10)}, {11, 10, Letter(11)}}}));

TEST(VideoBios, ScrollStaysOnDisplayPageZero) {
  // The lower-right corner is row 255, column 255, so a fill that was not clipped to 25 by 80
  // would run on into page 1, whose first cell lies at PageBytes.
  RunReport result = RunProgram(Call(0x0600, 0x5A00, 0x0000, 0xFFFF));
  EXPECT_EQ(result.cell(24, 79), Blank(0x5A));
  EXPECT_EQ(result.screenMemory.at(PageBytes), 0x20);  // page 1 keeps its blanks in 07h
  EXPECT_EQ(result.screenMemory.at(PageBytes + 1), 0x07);
}

// After the call the program reads the BIOS data area word into SI.
TinyProgram CallAndReadBiosWord(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx,
                                uint8_t biosOffset) {
  TinyProgram program;
  program.mov(R16::Ax, ax).mov(R16::Bx, bx).mov(R16::Cx, cx).mov(R16::Dx, dx).interrupt(0x10);
  // A segment register takes no immediate value, so 0040h goes through AX, which loses whatever
  // the call returned there. The word read next goes to SI because the key request leaves that
  // register alone.
  program.mov(R16::Ax, 0x0040).bytes({0x8E, 0xC0});     // mov es,ax
  program.bytes({0x26, 0x8B, 0x36, biosOffset, 0x00});  // mov si,[es:offset]
  program.waitForKey();
  return program;
}

TEST(VideoBios, CursorShapeIsSetAndKeptInTheBiosDataArea) {
  // CH is the start line and CL the end line; bit 5 of the start line, 20h, hides the cursor. The
  // word at 60h has the end line in its low byte and the start line in its high byte, so it reads
  // back as CX.
  RunReport hidden = RunProgram(CallAndReadBiosWord(0x0100, 0, 0x2000, 0, 0x60));
  EXPECT_EQ(hidden.cursorShape, (CursorShape{0x20, 0x00}));
  EXPECT_EQ(hidden.registers.si, 0x2000);

  RunReport mono = RunProgram(CallAndReadBiosWord(0x0100, 0, 0x0C0D, 0, 0x60));
  EXPECT_EQ(mono.cursorShape, (CursorShape{0x0C, 0x0D}));
}

TEST(VideoBios, CursorPositionIsSetOnPageZero) {
  // DH is the row and DL the column, so 0510h is row 5, column 16. BH 00h selects page 0, whose
  // position is the word at 50h.
  RunReport result = RunProgram(CallAndReadBiosWord(0x0200, 0x0000, 0, 0x0510, 0x50));
  EXPECT_EQ(result.cursor, (CursorPosition{5, 16}));
  EXPECT_EQ(result.registers.si, 0x0510);  // column byte, then row byte
}

TEST(VideoBios, BorderColourIsRecordedOnlyWhenSet) {
  // BH 00h selects the border and BL 09h is its colour. The second run makes no INT 10h call, so
  // an empty value means a border that was not set, as distinct from one set to 0.
  EXPECT_EQ(RunProgram(Call(0x0B00, 0x0009, 0, 0)).border, std::optional<uint8_t>(9));
  EXPECT_EQ(RunProgram(TinyProgram().waitForKey()).border, std::nullopt);
}

struct EgaCase {
  Adapter adapter;
  uint16_t bx, cx;  // after the call, which starts with BX = 0010h, CX = 1234h
};

void PrintTo(const EgaCase& c, std::ostream* out) {
  *out << c.adapter;
}

class EgaInformation : public ::testing::TestWithParam<EgaCase> {};

TEST_P(EgaInformation, AnswersAsTheAdaptersBiosDoes) {
  const EgaCase& c = GetParam();
  MachineSettings settings;
  settings.adapter = c.adapter;
  // BL 10h asks function 12h for the EGA information. A BIOS without it returns with BL still 10h,
  // which is how programs tell a CGA or MDA from an EGA, so the call must not fault on those
  // either.
  RunReport result = RunProgram(Call(0x1200, 0x0010, 0x1234, 0x5678), settings);
  ASSERT_EQ(result.stop, Stop::WaitingForKey) << result.faultDetail;
  EXPECT_EQ(result.registers.bx, c.bx) << c.adapter;
  EXPECT_EQ(result.registers.cx, c.cx) << c.adapter;
  EXPECT_EQ(result.registers.dx, 0x5678) << c.adapter;
}

// BH is 00h for colour and 01h for mono, BL 03h means 256 KB of video memory, and CL holds the
// switch settings. The CGA and MDA rows repeat the start values.
INSTANTIATE_TEST_SUITE_P(VideoBios, EgaInformation,
                         ::testing::Values(EgaCase{Adapter::VgaColour, 0x0003, 0x0009},
                                           EgaCase{Adapter::EgaMono, 0x0103, 0x000B},
                                           EgaCase{Adapter::Cga, 0x0010, 0x1234},
                                           EgaCase{Adapter::Mda, 0x0010, 0x1234}));

// Function 10h, AL 03h: only an EGA or VGA BIOS offers it, and it keeps the
// attribute controller's blink bit, which every text mode starts with set.
struct BlinkCall {
  uint16_t ax, bx;
};

struct BlinkCase {
  const char* what;
  Adapter adapter;
  std::vector<BlinkCall> calls;
  Stop stop;
  std::optional<bool> attributeBlinking;
  const char* faultDetail;
};

void PrintTo(const BlinkCase& c, std::ostream* out) {
  *out << c.what;
}

class BlinkSwitch : public ::testing::TestWithParam<BlinkCase> {};

TEST_P(BlinkSwitch, KeepsTheStateTheCallsLeave) {
  const BlinkCase& c = GetParam();
  MachineSettings settings;
  settings.adapter = c.adapter;
  TinyProgram program;
  for (const BlinkCall& call : c.calls)
    program.mov(R16::Ax, call.ax).mov(R16::Bx, call.bx).interrupt(0x10);
  program.waitForKey();
  RunReport result = RunProgram(program, settings);
  // A fault is the right result in some cases, so the stop is compared like the other values and
  // does not end the test.
  EXPECT_EQ(result.stop, c.stop) << result.faultDetail;
  EXPECT_EQ(result.attributeBlinking, c.attributeBlinking);
  EXPECT_EQ(result.faultDetail, c.faultDetail);
}

constexpr BlinkCall Off{0x1003, 0x0000};
constexpr BlinkCall On{0x1003, 0x0001};

// A refused call on a VGA must leave blinking on, as it was at the start, and the detail must name
// the AL and BL that were passed.
INSTANTIATE_TEST_SUITE_P(
    VideoBios, BlinkSwitch,
    ::testing::Values(
        BlinkCase{"VGA untouched", Adapter::VgaColour, {}, Stop::WaitingForKey, true, ""},
        BlinkCase{"VGA off", Adapter::VgaColour, {Off}, Stop::WaitingForKey, false, ""},
        BlinkCase{"VGA off then on", Adapter::VgaColour, {Off, On}, Stop::WaitingForKey, true, ""},
        BlinkCase{"EGA mono off", Adapter::EgaMono, {Off}, Stop::WaitingForKey, false, ""},
        BlinkCase{"CGA",
                  Adapter::Cga,
                  {Off},
                  Stop::Fault,
                  std::nullopt,
                  "INT 10h function 10h with AL 03h, BL 00h"},
        BlinkCase{"MDA",
                  Adapter::Mda,
                  {Off},
                  Stop::Fault,
                  std::nullopt,
                  "INT 10h function 10h with AL 03h, BL 00h"},
        BlinkCase{"VGA, BL 02h",
                  Adapter::VgaColour,
                  {{0x1003, 0x0002}},
                  Stop::Fault,
                  true,
                  "INT 10h function 10h with AL 03h, BL 02h"},
        BlinkCase{"VGA, AL 02h",
                  Adapter::VgaColour,
                  {{0x1002, 0x0000}},
                  Stop::Fault,
                  true,
                  "INT 10h function 10h with AL 02h, BL 00h"}));
}  // namespace
}  // namespace quillet::pcsim::test_support
