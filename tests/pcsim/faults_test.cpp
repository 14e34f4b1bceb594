// Everything outside the emulated PC stops the run with a reason and the place
// of the instruction that caused it, before the effect can be mistaken for a result.
#include <gtest/gtest.h>

#include <vector>

#include "support/fixtures.hpp"
#include "support/tiny_program.hpp"

namespace quillet::pcsim::test_support {
namespace {

// The checks are EXPECTs, so one failure still shows the others. ip is the offset where the
// faulting instruction begins. Programs start at offset 100h, so it is 100h plus the bytes in
// front: 102h behind a two-byte XOR.
void ExpectFault(const RunReport& result, Fault fault, uint16_t ip) {
  EXPECT_EQ(result.stop, Stop::Fault);
  EXPECT_EQ(result.fault, fault) << result.faultDetail;
  EXPECT_EQ(result.faultCs, ProgramSegment);
  EXPECT_EQ(result.faultIp, ip);
}

// The count of 1 is the instruction that ran ahead of PUSHA. The refused one is not counted,
// because the processor check comes before execution.
TEST(Faults, LaterProcessorInstructionStopsBeforeItRuns) {
  RunReport result = RunFixture("later_cpu");
  ExpectFault(result, Fault::Not8086Instruction, 0x103);
  EXPECT_EQ(result.faultDetail, "PUSHA (80186)");
  EXPECT_EQ(result.registers.sp, StartStackPointer);  // nothing was pushed
  EXPECT_EQ(result.totals.instructions, 1u);
}

// Each case carries a whole program by value, and detail is compared as the full text, so
// rewording a message in the emulator breaks the case.
struct InterruptCase {
  const char* what;
  TinyProgram program;
  Fault fault;
  const char* detail;
};

void PrintTo(const InterruptCase& c, std::ostream* out) {
  *out << c.what;
}

class RefusedInterrupt : public ::testing::TestWithParam<InterruptCase> {};

TEST_P(RefusedInterrupt, StopsAtTheInt) {
  const InterruptCase& c = GetParam();
  RunReport result = RunProgram(c.program);
  EXPECT_EQ(result.stop, Stop::Fault) << c.what;
  EXPECT_EQ(result.fault, c.fault) << c.what;
  EXPECT_EQ(result.faultDetail, c.detail) << c.what;
}

// AX goes in as one word, so 0200h means function 02h in AH and 0 in AL. The exit behind the
// interrupt gives a run that wrongly gets past it an end that is not a fault.
TinyProgram With(R16 r1, uint16_t v1, R16 r2, uint16_t v2, uint8_t vector) {
  TinyProgram program;
  program.mov(r1, v1).mov(r2, v2).interrupt(vector).exit();
  return program;
}

// Two refusals are told apart. UnsupportedInterrupt names just the interrupt, while
// UnsupportedFunction adds the function from AH and, where another register decided, that one too:
// AX 0200h with BX 0100h on INT 10h gives function 02h with BH 01h.
INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedInterrupt,
    ::testing::Values(
        InterruptCase{"keyboard BIOS read with an empty buffer", With(R16::Ax, 0, R16::Bx, 0, 0x16),
                      Fault::UnsupportedFunction, "INT 16h function 00h with no key in the buffer"},
        InterruptCase{"keyboard BIOS shift state", With(R16::Ax, 0x0200, R16::Bx, 0, 0x16),
                      Fault::UnsupportedFunction, "INT 16h function 02h"},
        InterruptCase{"BIOS clock", With(R16::Ax, 0, R16::Bx, 0, 0x1A), Fault::UnsupportedInterrupt,
                      "INT 1Ah"},
        InterruptCase{"DOS direct console input", With(R16::Ax, 0x0600, R16::Dx, 0xFF, 0x21),
                      Fault::UnsupportedFunction, "INT 21h function 06h with DL FFh (input)"},
        InterruptCase{"DOS terminate by INT 20h", With(R16::Ax, 0, R16::Bx, 0, 0x20),
                      Fault::UnsupportedInterrupt, "INT 20h"},
        InterruptCase{"INT 0 by instruction is an interrupt, not a divide error",
                      With(R16::Ax, 0, R16::Bx, 0, 0x00), Fault::UnsupportedInterrupt, "INT 00h"},
        InterruptCase{"DOS print string", With(R16::Ax, 0x0900, R16::Dx, 0x100, 0x21),
                      Fault::UnsupportedFunction, "INT 21h function 09h"},
        InterruptCase{"DOS character input with echo", With(R16::Ax, 0x0100, R16::Bx, 0, 0x21),
                      Fault::UnsupportedFunction, "INT 21h function 01h"},
        InterruptCase{"BIOS teletype", With(R16::Ax, 0x0E41, R16::Bx, 0, 0x10),
                      Fault::UnsupportedFunction, "INT 10h function 0Eh"},
        InterruptCase{"set video mode", With(R16::Ax, 0x0003, R16::Bx, 0, 0x10),
                      Fault::UnsupportedFunction, "INT 10h function 00h"},
        InterruptCase{"cursor position on page 1", With(R16::Ax, 0x0200, R16::Bx, 0x0100, 0x10),
                      Fault::UnsupportedFunction, "INT 10h function 02h with BH 01h"},
        InterruptCase{"CGA palette", With(R16::Ax, 0x0B00, R16::Bx, 0x0101, 0x10),
                      Fault::UnsupportedFunction, "INT 10h function 0Bh with BH 01h"},
        InterruptCase{"EGA subfunction other than 10h",
                      With(R16::Ax, 0x1200, R16::Bx, 0x0020, 0x10), Fault::UnsupportedFunction,
                      "INT 10h function 12h with BL 20h"}));

// XOR clears AL at 100h and DIV AL at 102h divides by that zero. The place reported is the DIV
// itself, not the instruction after it.
TEST(Faults, DivideErrorIsACpuException) {
  RunReport result =
      RunProgram(TinyProgram().bytes({0x31, 0xC0, 0xF6, 0xF0}).exit());  // xor ax,ax; div al
  ExpectFault(result, Fault::CpuException, 0x102);
  EXPECT_EQ(result.faultDetail, "divide error (interrupt 00h)");
}

// AAM divides AL by its immediate byte; with 0 the host must not divide at all.
TEST(Faults, AamWithBaseZeroIsADivideErrorNotAHostCrash) {
  // The NOP takes 100h, the CS: prefix 101h and the AAM opcode 102h. Expecting 101h fixes the rule
  // that an instruction begins at its first prefix.
  RunReport result =
      RunProgram(TinyProgram().bytes({0x90, 0x2E, 0xD4, 0x00}).exit());  // nop; cs: aam 0
  ExpectFault(result, Fault::CpuException, 0x101);
  EXPECT_EQ(result.faultDetail, "divide error (interrupt 00h): AAM 0");
}

// Whether a write is allowed depends on the adapter as well as the address, so each case names
// both.
struct WriteCase {
  const char* what;
  Adapter adapter;
  uint16_t segment;
  uint16_t offset;
  bool allowed;
};

void PrintTo(const WriteCase& c, std::ostream* out) {
  *out << c.what << " on " << c.adapter;
}

class WriteWindow : public ::testing::TestWithParam<WriteCase> {};

// mov ax,segment; mov es,ax; mov di,offset; mov byte [es:di],41h; then the end.
TEST_P(WriteWindow, DecidesWhetherTheWriteHappens) {
  const WriteCase& c = GetParam();
  TinyProgram program;
  program.mov(R16::Ax, c.segment).bytes({0x8E, 0xC0}).mov(R16::Di, c.offset);
  // Taken before the MOV to memory is added, this is the offset a refusal must report: 100h + 3 +
  // 2 + 3 = 108h.
  const uint16_t writeAt = program.here();
  // Reaching the wait for a key shows that the write was let through. The bus must then count
  // exactly one byte written, so the wait itself may add none; after a refusal the count must
  // still be 0.
  program.bytes({0x26, 0xC6, 0x05, 0x41}).waitForKey();
  MachineSettings settings;
  settings.adapter = c.adapter;
  RunReport result = RunProgram(program, settings);
  if (c.allowed) {
    EXPECT_EQ(result.stop, Stop::WaitingForKey) << c.what << ": " << result.faultDetail;
    EXPECT_EQ(result.totals.bus.written, 1u) << c.what;
  } else {
    ExpectFault(result, Fault::ForbiddenWrite, writeAt);
    EXPECT_EQ(result.totals.bus.written, 0u) << c.what;
  }
}

constexpr uint16_t Program = ProgramSegment;
// The cases sit on both sides of each limit. In the program's segment 476h to 645h and FE00h to
// FFFFh are writable, both ends included. Screen memory is 4000h bytes at B800h on a colour
// adapter and 1000h bytes at B000h on a monochrome one, and the other kind's segment is refused.
// Moving a limit means changing the case inside it and the one outside it.
INSTANTIATE_TEST_SUITE_P(
    Faults, WriteWindow,
    ::testing::Values(
        WriteCase{"first data block byte", Adapter::VgaColour, Program, 0x476, true},
        WriteCase{"last data block byte", Adapter::VgaColour, Program, 0x645, true},
        WriteCase{"code just below the data block", Adapter::VgaColour, Program, 0x475, false},
        WriteCase{"text just above the data block", Adapter::VgaColour, Program, 0x646, false},
        WriteCase{"program segment prefix", Adapter::VgaColour, Program, 0x80, false},
        WriteCase{"lowest stack byte", Adapter::VgaColour, Program, 0xFE00, true},
        WriteCase{"below the stack room", Adapter::VgaColour, Program, 0xFDFF, false},
        WriteCase{"top of the segment", Adapter::VgaColour, Program, 0xFFFF, true},
        WriteCase{"BIOS data area", Adapter::VgaColour, 0x0040, 0x0049, false},
        WriteCase{"interrupt vectors", Adapter::VgaColour, 0x0000, 0x0084, false},
        WriteCase{"colour screen start", Adapter::VgaColour, 0xB800, 0x0000, true},
        WriteCase{"colour screen end", Adapter::Cga, 0xB800, 0x3FFF, true},
        WriteCase{"past the colour screen", Adapter::VgaColour, 0xB800, 0x4000, false},
        WriteCase{"mono screen on a colour PC", Adapter::VgaColour, 0xB000, 0, false},
        WriteCase{"mono screen end", Adapter::Mda, 0xB000, 0x0FFF, true},
        WriteCase{"past the mono screen", Adapter::EgaMono, 0xB000, 0x1000, false},
        WriteCase{"colour screen on a mono PC", Adapter::Mda, 0xB800, 0, false}));

// Ports 60h and 61h fit the immediate form, so those instructions stand at 100h. Ports 3D8h and
// 3DAh need DX, and the three-byte MOV that loads it puts the access at 103h.
TEST(Faults, PortsOtherThanStatusAndModeControlAreRefused) {
  RunReport read = RunProgram(TinyProgram().bytes({0xE4, 0x60}).exit());  // in al,60h
  ExpectFault(read, Fault::ForbiddenPortRead, 0x100);
  EXPECT_EQ(read.faultDetail, "IN from port 0060h");

  RunReport write = RunProgram(TinyProgram().bytes({0xE6, 0x61}).exit());  // out 61h,al
  ExpectFault(write, Fault::ForbiddenPortWrite, 0x100);

  // mov dx,3D8h; in al,dx: the mode-control register cannot be read back.
  RunReport modeRead = RunProgram(TinyProgram().mov(R16::Dx, 0x3D8).bytes({0xEC}).exit());
  ExpectFault(modeRead, Fault::ForbiddenPortRead, 0x103);

  // mov dx,3DAh; out dx,al: the status register takes no writes.
  RunReport statusWrite = RunProgram(TinyProgram().mov(R16::Dx, 0x3DA).bytes({0xEE}).exit());
  ExpectFault(statusWrite, Fault::ForbiddenPortWrite, 0x103);
  // A refused write must also leave no entry in the list of port writes.
  EXPECT_TRUE(statusWrite.portWrites.empty());
}

// INC AX and the jump back to it take turns, so 1000 instructions are 500 of each and AX must be
// 500. One instruction too many or too few would change the total. The loop contains an INC, so it
// does not count as a jump that goes nowhere.
TEST(Faults, BudgetStopsAfterExactlyThatManyInstructions) {
  MachineSettings settings;
  settings.instructionBudget = 1000;
  // again: inc ax; jmp again
  RunReport result = RunProgram(TinyProgram().bytes({0x40, 0xEB, 0xFD}), settings);
  EXPECT_EQ(result.fault, Fault::InstructionBudget);
  EXPECT_EQ(result.totals.instructions, 1000u);
  EXPECT_EQ(result.registers.ax, 500u);
}

// The displacement FEh is -2, counted from the end of the two-byte jump at 105h, which leads back
// to 103h. The run must end with this fault instead of using up its instruction budget.
TEST(Faults, JumpToItselfIsAnEndlessLoop) {
  RunReport result = RunProgram(TinyProgram().mov(R16::Ax, 1).bytes({0xEB, 0xFE}));
  ExpectFault(result, Fault::EndlessLoop, 0x103);
}

// The jump ends at 103h, and 103h + FDh = 200h. Two zero bytes would decode as a valid ADD
// [BX+SI],AL, so a run through empty memory needs a check of its own. The count of 1 is the jump;
// the zeros do not run.
TEST(Faults, RunningIntoZeroBytesStopsThere) {
  // jmp 200h, past the end of the program, where memory is zero
  RunReport result = RunProgram(TinyProgram().bytes({0xE9, 0xFD, 0x00}));
  ExpectFault(result, Fault::RanIntoZeros, 0x200);
  EXPECT_EQ(result.totals.instructions, 1u);
}

// The jumps a runaway program sits in: to itself, or to a flag instruction
// right in front of it.  The jump runs (it counts), then the run ends.
TEST(Faults, EndlessLoopsAreTheJumpsThatGoNowhere) {
  // instructions counts the jump itself, so 1 or 2 shows that the loop was recognised the first
  // time round.
  struct Case {
    const char* what;
    std::vector<uint8_t> code;
    Fault fault;
    uint16_t ip;
    uint64_t instructions;
  };
  // The displacements ending in FDh are -3 from 103h, so those jumps go to 100h. Behind the CS:
  // prefix that is the start of the jump itself. Behind STI it is the STI, and the fault is placed
  // at the jump, 101h, after two instructions. With NOP the loop runs on: 100 instructions are 50
  // pairs, so the budget ends in front of the NOP at 100h. An odd budget would end at 101h.
  const Case cases[] = {
      {"short jump to itself", {0xEB, 0xFE}, Fault::EndlessLoop, 0x100, 1},
      {"near jump to itself", {0xE9, 0xFD, 0xFF}, Fault::EndlessLoop, 0x100, 1},
      {"after a prefix", {0x2E, 0xEB, 0xFD}, Fault::EndlessLoop, 0x100, 1},
      {"to STI in front", {0xFB, 0xEB, 0xFD}, Fault::EndlessLoop, 0x101, 2},
      {"to NOP in front: no flag instruction",
       {0x90, 0xEB, 0xFD},
       Fault::InstructionBudget,
       0x100,
       100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TinyProgram program;
    for (uint8_t byte : c.code) program.bytes({byte});
    MachineSettings settings;
    // A small budget ends the NOP case quickly and fixes its count; the endless loops must be
    // found well before it.
    settings.instructionBudget = 100;
    const RunReport result = RunProgram(program, settings);
    ExpectFault(result, c.fault, c.ip);
    EXPECT_EQ(result.totals.instructions, c.instructions);
  }
}

// The second byte of a word at offset FFFFh would lie at 10000h: the run stops
// after the instruction, which has counted its fetch and its read.
TEST(Faults, AWordAcrossTheEndOfASegmentIsACpuException) {
  RunReport result = RunProgram(TinyProgram().bytes({0xA1, 0xFF, 0xFF}).exit());  // mov ax,[0FFFFh]
  ExpectFault(result, Fault::CpuException, 0x100);
  EXPECT_EQ(result.faultDetail,
            "general protection (a word access across the end of a segment) (interrupt 0Dh)");
  EXPECT_EQ(result.totals.instructions, 1u);
  // The three bytes fetched are the opcode and its offset word. The read counts as 2 although the
  // second byte lies beyond the segment.
  EXPECT_EQ(result.totals.bus, (BusTraffic{.fetched = 3, .read = 2, .written = 0}));
}

// -256 / 2: a quotient the 8086 cannot hold in AL.  Refused before it runs, it
// counts nothing and changes nothing.
TEST(Faults, IdivWithAQuotientOfMinus128IsRefusedBeforeItRuns) {
  // FF00h is -256 and BL is 2. The MOVs take 3 and 2 bytes, which puts the IDIV at 105h and makes
  // up all 5 bytes fetched, so not even the fetch of the IDIV is counted.
  RunReport result =
      RunProgram(TinyProgram().mov(R16::Ax, 0xFF00).mov(R8::Bl, 2).bytes({0xF6, 0xFB}).exit());
  ExpectFault(result, Fault::CpuException, 0x105);
  EXPECT_EQ(result.faultDetail, "divide error (interrupt 00h): IDIV with a quotient of -128");
  EXPECT_EQ(result.totals.instructions, 2u);
  EXPECT_EQ(result.totals.bus, (BusTraffic{.fetched = 5, .read = 0, .written = 0}));
  EXPECT_EQ(result.registers.ip, 0x105);
  EXPECT_EQ(result.registers.ax, 0xFF00);
}

// SP at FFFCh shows that the push was done, so the call is complete and the fault belongs to the
// place it reached.
TEST(Faults, AFaultAfterCallSpIsPlacedWhereTheCallWent) {
  // call sp: to SP before the push, FFFEh, the start's 0 word, which runs into
  // zeros there (not at FFFCh, where SP points after the push).
  RunReport result = RunProgram(TinyProgram().bytes({0xFF, 0xD4}));
  ExpectFault(result, Fault::RanIntoZeros, 0xFFFE);
  EXPECT_EQ(result.registers.ip, 0xFFFE);
  EXPECT_EQ(result.registers.sp, 0xFFFC);
}

// The NOP moves HLT to 101h, so the place reported cannot be confused with the start of the
// program.
TEST(Faults, HaltWaitsForAnInterruptThatNeverComes) {
  RunReport result = RunProgram(TinyProgram().bytes({0x90, 0xF4}).exit());
  ExpectFault(result, Fault::Halted, 0x101);
}

// A budget of 2^62 is out of reach, which leaves the clock to end the loop after about a second.
// Only the fault is checked, because where the loop is when time runs out differs from run to run.
TEST(Faults, TimeoutEndsARunThatNeverStops) {
  MachineSettings settings;
  settings.instructionBudget = uint64_t{1} << 62;
  settings.timeoutSeconds = 1;
  RunReport result = RunProgram(TinyProgram().bytes({0x40, 0xEB, 0xFD}), settings);
  EXPECT_EQ(result.fault, Fault::Timeout);
}

}  // namespace
}  // namespace quillet::pcsim::test_support
