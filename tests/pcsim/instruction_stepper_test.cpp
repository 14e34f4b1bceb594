// The processor alone: a state in, one instruction, the state out.
#include "pcsim/instruction_stepper.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "bus/bus.hpp"

namespace quillet::pcsim {
namespace {

// The general registers differ from one another, so a mix-up between two of them shows. Each
// segment register has its own 64 KiB, which keeps data writes away from the code at F000:FF00,
// physical FFF00h. DX doubles as the port number.
constexpr CpuRegisters Start{.ax = 0x1111,
                             .bx = 0x2222,
                             .cx = 0x3333,
                             .dx = 0x0060,
                             .si = 0x4444,
                             .di = 0x5555,
                             .bp = 0x6666,
                             .sp = 0x7770,
                             .cs = 0xF000,
                             .ds = 0xE000,
                             .es = 0xD000,
                             .ss = 0xC000,
                             .ip = 0xFF00,
                             .flags = 0xF002};

void Put(InstructionStepper& stepper, uint32_t address, std::initializer_list<uint8_t> bytes) {
  for (uint8_t byte : bytes) stepper.write(address++, byte);
}

// 1111h + 2222h = 3333h. The low byte 33h has four bits set, so parity is even and F002h becomes
// F006h. The NOP behind the ADD must not run, so IP moves by 2 only.
TEST(InstructionStepper, RunsOneInstructionFromTheGivenRegisters) {
  InstructionStepper stepper;
  Put(stepper, Physical(Start.cs, Start.ip), {0x01, 0xD8, 0x90});  // ADD AX,BX; NOP
  stepper.setRegisters(Start);
  ASSERT_TRUE(stepper.step()) << stepper.faultDetail();
  CpuRegisters expected = Start;
  expected.ax = 0x3333;
  expected.ip = Start.ip + 2;
  expected.flags = 0xF006;  // parity even; bits 12-15 read as set
  const CpuRegisters got = stepper.registers();
  EXPECT_EQ(std::tie(got.ax, got.bx, got.cx, got.dx, got.si, got.di, got.bp, got.sp, got.cs, got.ds,
                     got.es, got.ss, got.ip, got.flags),
            std::tie(expected.ax, expected.bx, expected.cx, expected.dx, expected.si, expected.di,
                     expected.bp, expected.sp, expected.cs, expected.ds, expected.es, expected.ss,
                     expected.ip, expected.flags));
}

TEST(InstructionStepper, WritesAnywhereInTheMegabyteAndListsWhere) {
  InstructionStepper stepper;
  // MOV [BX],AX with DS = E000h: above the 640 KiB a Machine has.
  Put(stepper, Physical(Start.cs, Start.ip), {0x89, 0x07});
  stepper.setRegisters(Start);
  ASSERT_TRUE(stepper.step()) << stepper.faultDetail();
  const uint32_t at = Physical(Start.ds, Start.bx);
  EXPECT_EQ(stepper.read(at), 0x11);
  EXPECT_EQ(stepper.read(at + 1), 0x11);
  // Physical E0000h + 2222h gives E2222h and E2223h. The code bytes stored by Put are not in the
  // list, which holds only what the instruction wrote.
  EXPECT_EQ(stepper.written(), (std::vector<uint32_t>{at, at + 1}));
}

// IN replaces AL alone, so AH keeps its 11h and AX becomes 11FFh. Port 60h, in DX here, is one
// that a full Machine refuses to read.
TEST(InstructionStepper, EveryPortReadsFFhAndTakesAWrite) {
  InstructionStepper stepper;
  Put(stepper, Physical(Start.cs, Start.ip), {0xEC, 0xEE});  // IN AL,DX; OUT DX,AL
  stepper.setRegisters(Start);
  ASSERT_TRUE(stepper.step()) << stepper.faultDetail();
  EXPECT_EQ(stepper.registers().ax, 0x11FF);
  ASSERT_TRUE(stepper.step()) << stepper.faultDetail();
}

// BX + SI is 6666h, and adding AL to the zero there leaves 11h. A Machine stops at such zeros with
// RanIntoZeros; the stepper has to run them.
TEST(InstructionStepper, TwoZeroBytesAreAnAddNotARunaway) {
  InstructionStepper stepper;
  stepper.setRegisters(Start);  // the memory at CS:IP is all zero: ADD [BX+SI],AL
  ASSERT_TRUE(stepper.step()) << stepper.faultDetail();
  EXPECT_EQ(stepper.read(Physical(Start.ds, Start.bx + Start.si)), 0x11);
}

TEST(InstructionStepper, RefusesWithTheFaultAndStartsAfreshFromNewRegisters) {
  InstructionStepper stepper;
  Put(stepper, Physical(Start.cs, Start.ip), {0x60, 0x90});  // PUSHA (80186); NOP
  stepper.setRegisters(Start);
  EXPECT_FALSE(stepper.step());
  EXPECT_EQ(stepper.fault(), Fault::Not8086Instruction);
  EXPECT_NE(stepper.faultDetail().find("PUSHA"), std::string::npos) << stepper.faultDetail();
  EXPECT_EQ(stepper.registers().ip, Start.ip) << "stopped in front of it";

  // Setting registers clears the fault but keeps memory, so the NOP stored behind PUSHA is still
  // at FF01h and a caller can go on with the same stepper.
  CpuRegisters atNop = Start;
  atNop.ip = Start.ip + 1;
  stepper.setRegisters(atNop);
  EXPECT_TRUE(stepper.step()) << stepper.faultDetail();
  EXPECT_EQ(stepper.fault(), Fault::None);
  EXPECT_EQ(stepper.registers().ip, Start.ip + 2);
}

}  // namespace
}  // namespace quillet::pcsim
