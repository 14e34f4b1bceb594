// The instructions where the emulator core, left alone, ends in a state an 8086
// never reaches: each class run on the processor with the values that show it
// (the 8086's results as recorded on a real processor).
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "bus/bus.hpp"
#include "pcsim/instruction_stepper.hpp"
#include "support/tiny_program.hpp"

namespace quillet::pcsim {
namespace {

using Bytes = std::vector<std::pair<uint32_t, uint8_t>>;
using Field = uint16_t CpuRegisters::*;

// Runs single instructions from a chosen processor state and compares the state they leave with
// the 8086's. A case's registers come from State; its code and memory bytes are written into a new
// InstructionStepper, the registers are set, one step is taken, and just the registers, flags and
// bytes the case lists are compared. RaisesDivideError prepares the stepper the same way but
// expects the step to be refused. The plain tests at the end run small programs on the whole
// machine instead, where the start state and the writable areas count too.
constexpr uint16_t Code = 0x1000;
// The code, data and stack segments start 64 KiB apart, at 10000h, 20000h and 30000h, so a byte
// written through the wrong segment does not land where a case looks for it.
constexpr uint16_t Data = 0x2000;
// A physical address, unlike Code and Data, which are segment values: Stack + 0xFE is the byte at
// SS:00FEh.
constexpr uint32_t Stack = 0x30000;  // SS = 3000h

// Starts from SP = 0100h, so that one push lands at 00FEh and 00FFh, and from flags with only bit
// 1 and bits 12 to 15 set. The listed values are applied last and so override these defaults.
CpuRegisters State(std::initializer_list<std::pair<Field, uint16_t>> values) {
  CpuRegisters r{.cs = Code, .ds = Data, .es = Data, .ss = 0x3000, .ip = 0x0100, .flags = 0xF002};
  r.sp = 0x0100;
  for (const auto& [field, value] : values) r.*field = value;
  return r;
}

struct Case {
  const char* what;
  std::vector<uint8_t> code;  // at CS:IP
  CpuRegisters before;
  // Pairs of a physical address and a byte, written after the code, so they can also supply or
  // replace instruction bytes.
  Bytes memory;
  // A register not listed here is not checked. The value given for Flags must hold no bit outside
  // flagMask, because only the flags read back are masked.
  std::vector<std::pair<Field, uint16_t>> after = {};  // flags compared under flagMask
  uint16_t flagMask = 0;
  Bytes memoryAfter = {};
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.what;
}

// The cases run under names such as Shifts/Corrected, so the plain TEST(Corrected, ...) tests
// below form a suite of their own, without a parameter.
class Corrected : public ::testing::TestWithParam<Case> {};

TEST_P(Corrected, EndsAsThe8086Does) {
  const Case& c = GetParam();
  InstructionStepper stepper;
  // The address counts up without wrapping at the end of the segment. Code at the default
  // 1000h:0100h goes to 10100h onward; a case whose code crosses offset FFFFh must place its bytes
  // through memory.
  uint32_t at = Physical(c.before.cs, c.before.ip);
  for (uint8_t byte : c.code) stepper.write(at++, byte);
  for (const auto& [address, value] : c.memory) stepper.write(address, value);
  stepper.setRegisters(c.before);
  // Stops the test here when the instruction is refused, since the registers would then say
  // nothing about its result.
  ASSERT_TRUE(stepper.step()) << c.what << ": " << stepper.faultDetail();

  CpuRegisters got = stepper.registers();
  for (const auto& [field, value] : c.after) {
    if (field == &CpuRegisters::flags)
      EXPECT_EQ(got.flags & c.flagMask, value) << c.what << ": flags " << std::hex << got.flags;
    else
      EXPECT_EQ(got.*field, value) << c.what << std::hex << ": got " << got.*field;
  }
  for (const auto& [address, value] : c.memoryAfter)
    EXPECT_EQ(stepper.read(address), value) << c.what << std::hex << " at " << address;
}

// Member pointers under short names let a case write {Ax, 0x0014} both for setting a register and
// for checking it.
constexpr Field Ax = &CpuRegisters::ax;
constexpr Field Bx = &CpuRegisters::bx;
constexpr Field Cx = &CpuRegisters::cx;
constexpr Field Dx = &CpuRegisters::dx;
constexpr Field Sp = &CpuRegisters::sp;
constexpr Field Ip = &CpuRegisters::ip;
constexpr Field Flags = &CpuRegisters::flags;
// CF is 01h, PF 04h, ZF 40h and SF 80h, together C5h. AF is left out because shifts leave it
// undefined, and OF because it is defined only for a shift by 1.
constexpr uint16_t CarryZeroSignParity = 0x00C5;

// The 8086 shifts by all of CL, where later processors keep its low five bits. CL=34 would count
// as 2 there and turn AH=F3h into CCh; here AH ends as 0, and flags 44h are ZF and PF. With CL=16
// the last bit out of 8000h is bit 15, which adds CF for 45h. In the case with two prefixes the
// word at CS:0010h is shifted and the equal word at ES:0010h must stay. The last case starts with
// OF set and uses mask 0801h, for OF and CF.
INSTANTIATE_TEST_SUITE_P(
    Shifts, Corrected,
    ::testing::Values(
        Case{"SAR AX,CL with CL=16 fills AX with the sign",
             {0xD3, 0xF8},
             State({{Ax, 0xEDDB}, {Cx, 16}}),
             {},
             {{Ax, 0xFFFF}, {Flags, 0x0085}},
             CarryZeroSignParity},
        Case{"SHL AH,CL with CL=34 shifts every bit out, the last one 0 into CF",
             {0xD2, 0xE4},
             State({{Ax, 0xF3D2}, {Cx, 0x0022}, {Flags, 0xF0D7}}),
             {},
             {{Ax, 0x00D2}, {Flags, 0x0044}},
             CarryZeroSignParity},
        Case{"SHR word [BX],CL with CL=16: bit 15 is the last into CF",
             {0xD3, 0x2F},
             State({{Bx, 0x0010}, {Cx, 16}}),
             {{0x20010, 0x00}, {0x20011, 0x80}},
             {{Flags, 0x0045}},
             CarryZeroSignParity,
             {{0x20010, 0x00}, {0x20011, 0x00}}},
        Case{"SHR word [BX],CL with CL=36 leaves 0 with PF set and CF clear",
             {0xD3, 0x2F},
             State({{Bx, 0x0010}, {Cx, 0x0024}, {Flags, 0xF013}}),
             {{0x20010, 0xD2}, {0x20011, 0xDE}},
             {{Flags, 0x0044}},
             CarryZeroSignParity,
             {{0x20010, 0x00}, {0x20011, 0x00}}},
        Case{"SHR word ES: CS: [BX],CL with CL=16 shifts the word of the last segment named",
             {0x26, 0x2E, 0xD3, 0x2F},
             State({{Bx, 0x0010}, {Cx, 16}}),
             {{0x10010, 0x00}, {0x10011, 0x80}, {0x20010, 0x00}, {0x20011, 0x80}},
             {{Flags, 0x0045}},
             CarryZeroSignParity,
             {{0x10010, 0x00}, {0x10011, 0x00}, {0x20010, 0x00}, {0x20011, 0x80}}},
        Case{"SAR AL,1 clears OF",
             {0xD0, 0xF8},
             State({{Ax, 0x0081}, {Flags, 0xF802}}),
             {},
             {{Ax, 0x00C0}, {Flags, 0x0001}},
             0x0801}));

// A pushed word lies low byte first: flags F003h become 03h at 00FEh and F0h at 00FFh. Popping
// 0FFFh gives FFD7h, as bits 3 and 5 read as 0 and bits 12 to 15 as 1. PUSH SP from 0100h stores
// 00FEh, the lowered value, where a 286 and its successors store 0100h. CALL SP is two bytes long
// at 0100h, so it stores the return address 0102h at 02FEh and still jumps to 0300h. Cases with
// mask 0 list no flags, so none are compared.
INSTANTIATE_TEST_SUITE_P(
    FlagsAndStack, Corrected,
    ::testing::Values(
        Case{"PUSHF pushes bits 12 to 15 set",
             {0x9C},
             State({{Flags, 0xF003}}),
             {},
             {{Sp, 0x00FE}},
             0,
             {{Stack + 0xFE, 0x03}, {Stack + 0xFF, 0xF0}}},
        Case{"POPF takes no reserved bit from the stack",
             {0x9D},
             State({{Sp, 0x00FE}}),
             {{Stack + 0xFE, 0xFF}, {Stack + 0xFF, 0x0F}},
             {{Flags, 0xFFD7}},
             0xFFFF},
        Case{"SAHF leaves bits 3 and 5 clear",
             {0x9E},
             State({{Ax, 0xFF00}}),
             {},
             {{Flags, 0xF0D7}},
             0xFFFF},
        Case{"PUSH SP pushes SP after the decrement",
             {0x54},
             State({}),
             {},
             {{Sp, 0x00FE}},
             0,
             {{Stack + 0xFE, 0xFE}, {Stack + 0xFF, 0x00}}},
        Case{"PUSH SP as FF /6 pushes SP after the decrement",
             {0xFF, 0xF4},
             State({}),
             {},
             {{Sp, 0x00FE}},
             0,
             {{Stack + 0xFE, 0xFE}, {Stack + 0xFF, 0x00}}},
        Case{"CALL SP goes to SP as it was before the return address went on the stack",
             {0xFF, 0xD4},
             State({{Sp, 0x0300}}),
             {},
             {{Ip, 0x0300}, {Sp, 0x02FE}},
             0,
             {{Stack + 0x2FE, 0x02}, {Stack + 0x2FF, 0x01}}}));

// Where AF is set, DAA adds 60h only above 9Fh: 9Ah becomes A0h with CF clear. DAS of 0 likewise
// takes off only 6, giving FAh. AAA turns AL=FDh into 03h and adds just 1 to AH, C1h to C2h;
// adding 0106h to the whole of AX would carry once more and give C3h. A repeat prefix flips the
// sign of IDIV's quotient but not of its remainder: 100 / 7 gives F2h, or -14, in AL and 2 in AH.
// Mask F7FFh leaves out OF, which DAA and DAS leave undefined.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, Corrected,
    ::testing::Values(Case{"AAM 10 with AX=0014h sets ZF for AL=0",
                           {0xD4, 0x0A},
                           State({{Ax, 0x0014}}),
                           {},
                           {{Ax, 0x0200}, {Flags, 0x0044}},
                           0x00C4},
                      Case{"AAM 93h: SF, ZF and PF from AL",
                           {0xD4, 0x93},
                           State({{Ax, 0xF593}, {Flags, 0xF417}}),
                           {},
                           {{Ax, 0x0100}, {Flags, 0x0044}},
                           0x00C4},
                      Case{"DAA with AF set compares AL with 9Fh",
                           {0x27},
                           State({{Ax, 0x939A}, {Flags, 0xF492}}),
                           {},
                           {{Ax, 0x93A0}, {Flags, 0xF496}},
                           0xF7FF},
                      Case{"DAS of 0 with AF set borrows nothing from the high digit",
                           {0x2F},
                           State({{Ax, 0x0000}, {Flags, 0xF012}}),
                           {},
                           {{Ax, 0x00FA}, {Flags, 0xF096}},
                           0xF7FF},
                      Case{"AAA adds to AL and AH apart",
                           {0x37},
                           State({{Ax, 0xC1FD}, {Flags, 0xF8D2}}),
                           {},
                           {{Ax, 0xC203}, {Flags, 0x0011}},
                           0x0011},
                      Case{"AAS subtracts from AL and AH apart",
                           {0x3F},
                           State({{Ax, 0x0000}, {Flags, 0xF0D3}}),
                           {},
                           {{Ax, 0xFF0A}, {Flags, 0x0011}},
                           0x0011},
                      Case{"IDIV CL with a REP prefix negates the quotient",
                           {0xF3, 0xF6, 0xF9},
                           State({{Ax, 100}, {Cx, 7}}),
                           {},
                           {{Ax, 0x02F2}}},
                      Case{"IDIV CX with a REPNE prefix negates the quotient",
                           {0xF2, 0xF7, 0xF9},
                           State({{Ax, 1000}, {Dx, 0}, {Cx, 7}}),
                           {},
                           {{Ax, static_cast<uint16_t>(-142)}, {Dx, 6}}}));

// The code list is empty because the test body would write the third byte at 20000h. Placed
// through memory, the bytes A1h and 24h lie at the end of the segment and AFh at its start,
// 10000h. IP wraps with them: FFFEh plus 3 is 0001h.
INSTANTIATE_TEST_SUITE_P(
    Fetch, Corrected,
    ::testing::Values(Case{
        "MOV AX,[AF24h] at IP FFFEh takes its offset's high byte from CS:0",
        {},
        State({{Ip, 0xFFFE}}),
        {{0x1FFFE, 0xA1}, {0x1FFFF, 0x24}, {0x10000, 0xAF}, {0x2AF24, 0x5A}, {0x2AF25, 0xF2}},
        {{Ax, 0xF25A}, {Ip, 0x0001}}}));

struct DivideError {
  const char* what;
  std::vector<uint8_t> code;
  CpuRegisters before;
};

void PrintTo(const DivideError& c, std::ostream* out) {
  *out << c.what;
}

class RaisesDivideError : public ::testing::TestWithParam<DivideError> {};

// The 8086 raises interrupt 0 where the core would give the quotient.
TEST_P(RaisesDivideError, AsACpuException) {
  const DivideError& c = GetParam();
  InstructionStepper stepper;
  uint32_t at = Physical(c.before.cs, c.before.ip);
  for (uint8_t byte : c.code) stepper.write(at++, byte);
  stepper.setRegisters(c.before);
  // A refused step returns false and leaves its reason in fault() and faultDetail().
  EXPECT_FALSE(stepper.step());
  EXPECT_EQ(stepper.fault(), Fault::CpuException);
  EXPECT_NE(stepper.faultDetail().find("divide error"), std::string::npos) << stepper.faultDetail();
  // An unchanged AX shows that no quotient was stored before the fault.
  EXPECT_EQ(stepper.registers().ax, c.before.ax) << "stopped before it ran";
}

// The 8086 takes signed quotients only from -127 to 127, or -32767 to 32767 for words, so the
// lowest two's complement value counts as overflow. AX=FF80h is -128, and DX:AX=FFFF8000h is
// -32768; divided by 1, each gives just that value.
INSTANTIATE_TEST_SUITE_P(
    SignedDivide, RaisesDivideError,
    ::testing::Values(
        DivideError{"IDIV CL: -128 / 1", {0xF6, 0xF9}, State({{Ax, 0xFF80}, {Cx, 1}})},
        DivideError{"IDIV byte [BX]: 128 / -1", {0xF6, 0x3F}, State({{Ax, 0x0080}, {Bx, 0x0000}})},
        DivideError{
            "IDIV CX: -32768 / 1", {0xF7, 0xF9}, State({{Ax, 0x8000}, {Dx, 0xFFFF}, {Cx, 1}})}));

// In the machine's own start state: what processor-detection code reads.
TEST(Corrected, PushfInTheStartStateGivesTheFlagsOfAn8086) {
  test_support::TinyProgram program;
  program.bytes({0x9C, 0x5E}).waitForKey();  // PUSHF; POP SI
  const RunReport result = test_support::RunProgram(program);
  ASSERT_EQ(result.stop, Stop::WaitingForKey) << result.faultDetail;
  // F202h is bits 12 to 15, the interrupt flag (0200h) and bit 1. Detection code tells an 8086 by
  // bits 12 to 15 reading as set.
  EXPECT_EQ(result.registers.si, 0xF202);
}

// The same on the machine, whose memory the processor reads in place: with CS
// = 1001h, offset FFFFh and offset 0 of the segment lie in different pages
// from each other but the byte after FFFFh (20010h) in the same one.
TEST(Corrected, AWordFetchedAcrossTheSegmentEndWrapsOnTheMachine) {
  // The program builds its last instruction in memory: B8h and 34h go to 2000Eh and 2000Fh, which
  // are 1001h:FFFEh and FFFFh, and ABh goes to 10010h, which is 1001h:0000h. The far jump then
  // runs it.
  test_support::TinyProgram program;
  program.mov(test_support::R16::Ax, 0x2000)
      .bytes({0x8E, 0xC0})                                // MOV ES,AX
      .bytes({0x26, 0xC7, 0x06, 0x0E, 0x00, 0xB8, 0x34})  // MOV word [ES:000Eh],34B8h
      .bytes({0xC6, 0x06, 0x10, 0x00, 0xAB})              // MOV byte [0010h],0ABh
      .bytes({0xEA, 0xFE, 0xFF, 0x01, 0x10});             // JMP 1001h:FFFEh, to MOV AX,0AB34h
  MachineSettings settings;
  // Both places the program writes to lie outside the screen, data block and stack, so
  // conventional memory is opened for writing.
  settings.writableAreas = ConventionalMemoryAreas();
  // Five instructions prepare and jump, and the sixth is the MOV under test. Running out of budget
  // right after it is the expected end, before whatever follows at 1001h:0001h could run.
  settings.instructionBudget = 6;
  const RunReport result = test_support::RunProgram(program, settings);
  ASSERT_EQ(result.fault, Fault::InstructionBudget) << result.faultDetail;
  EXPECT_EQ(result.registers.ax, 0xAB34);
  EXPECT_EQ(result.registers.ip, 0x0001);
}

// A shift by 32 writes its operand on the 8086 even where the core, counting 0,
// would not: outside the areas a program may write, that is refused as ever.
TEST(Corrected, AShiftsWriteStaysInsideTheWritableAreas) {
  // A count cut to five bits would make 32 into 0 and leave the operand alone, so the refusal
  // shows that the write is attempted and checked.
  test_support::TinyProgram program;
  program.mov(test_support::R8::Cl, 32)
      .bytes({0xD2, 0x26, 0x00, 0x00})  // SHL byte [0000h],CL: the PSP's INT 20h
      .waitForKey();
  const RunReport result = test_support::RunProgram(program);
  EXPECT_EQ(result.fault, Fault::ForbiddenWrite) << result.faultDetail;
  // MOV CL,32 takes two bytes, so the fault names the shift itself and not the instruction after
  // it.
  EXPECT_EQ(result.faultIp, ProgramOffset + 2);
  EXPECT_EQ(result.programMemory.at(0), 0xCD) << "the write did not happen";
}

}  // namespace
}  // namespace quillet::pcsim
