// DOS memory allocation, INT 21h 48h, 49h and 4Ah: a program starts owning all
// the memory from its PSP to the end, must shrink its block before it can
// allocate more, and gets DOS's errors 8 (BX the largest size there is) and 9.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

#include "support/tiny_program.hpp"

namespace quillet::pcsim::test_support {
namespace {

constexpr uint8_t Es = 0xC0;  // the ModR/M of MOV ES, AX

// ES = segment, BX = paragraphs, then the call; AX and the flags kept in SI, DI.
TinyProgram& Call(TinyProgram& program, uint8_t function, uint16_t segment, uint16_t paragraphs) {
  program.mov(R16::Ax, segment).bytes({0x8E, Es}).mov(R16::Bx, paragraphs);
  return program.mov(R8::Ah, function).interrupt(0x21);
}

struct MemoryCase {
  const char* name;
  uint16_t memoryEnd;
  // Calls before the one whose result counts: function, ES, BX.
  std::vector<std::array<uint16_t, 3>> before;
  std::array<uint16_t, 3> call;
  bool carry;
  uint16_t ax;  // with carry: the error
  uint16_t bx;
};

void PrintTo(const MemoryCase& c, std::ostream* out) {
  *out << c.name;
}

class DosMemory : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(DosMemory, AnswersAsDos) {
  const MemoryCase& c = GetParam();
  TinyProgram program;
  for (const auto& [function, segment, paragraphs] : c.before)
    Call(program, static_cast<uint8_t>(function), segment, paragraphs);
  Call(program, static_cast<uint8_t>(c.call[0]), c.call[1], c.call[2]);
  program.keepAxAndFlags().waitForKey();
  MachineSettings settings;
  settings.memoryEnd = c.memoryEnd;
  const RunReport result = RunProgram(program, settings);
  ASSERT_EQ(result.stop, Stop::WaitingForKey) << result.faultDetail;
  EXPECT_EQ((result.registers.di & 1) != 0, c.carry);
  if (c.carry || c.call[0] == 0x48) {
    EXPECT_EQ(result.registers.si, c.ax);
  }
  EXPECT_EQ(result.registers.bx, c.bx);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, DosMemory,
    ::testing::Values(
        MemoryCase{"ShrinkTheProgramsBlock", 0xA000, {}, {0x4A, 0x1000, 0x1000}, false, 0, 0x1000},
        MemoryCase{"GrowPastTheEnd", 0xA000, {}, {0x4A, 0x1000, 0x9001}, true, 8, 0x9000},
        MemoryCase{"LessMemoryOnThisPc", 0x3000, {}, {0x4A, 0x1000, 0x2001}, true, 8, 0x2000},
        MemoryCase{"AllocateWhileTheProgramOwnsAll", 0xA000, {}, {0x48, 0, 0x100}, true, 8, 0},
        MemoryCase{"AllocateAfterShrinking",
                   0xA000,
                   {{0x4A, 0x1000, 0x1000}},
                   {0x48, 0, 0x100},
                   false,
                   0x2000,
                   0x100},
        MemoryCase{"AllocateTooMuch",
                   0xA000,
                   {{0x4A, 0x1000, 0x1000}},
                   {0x48, 0, 0x8001},
                   true,
                   8,
                   0x8000},
        MemoryCase{"GrowIntoABlock",
                   0xA000,
                   {{0x4A, 0x1000, 0x1000}, {0x48, 0, 0x100}},
                   {0x4A, 0x1000, 0x1001},
                   true,
                   8,
                   0x1000},
        MemoryCase{"FreeABlock",
                   0xA000,
                   {{0x4A, 0x1000, 0x1000}, {0x48, 0, 0x100}},
                   {0x49, 0x2000, 0},
                   false,
                   0,
                   0},
        MemoryCase{"FreeWhatIsNoBlock", 0xA000, {}, {0x49, 0x2000, 0}, true, 9, 0},
        MemoryCase{"ResizeWhatIsNoBlock", 0xA000, {}, {0x4A, 0x1234, 1}, true, 9, 1}),
    [](const ::testing::TestParamInfo<MemoryCase>& info) { return info.param.name; });

// An EXE header of two paragraphs for a load module, no allocation beyond it.
std::vector<uint8_t> Exe(const std::vector<uint8_t>& module, uint16_t ip,
                         std::vector<uint16_t> relocations = {}) {
  const uint32_t size = 32 + static_cast<uint32_t>(module.size());
  std::vector<uint8_t> file(32, 0);
  auto put = [&](size_t at, uint16_t value) {
    file[at] = static_cast<uint8_t>(value);
    file[at + 1] = static_cast<uint8_t>(value >> 8);
  };
  put(0, 0x5A4D);
  put(2, size % 512);
  put(4, static_cast<uint16_t>((size + 511) / 512));
  put(6, static_cast<uint16_t>(relocations.size()));
  put(8, 2);
  put(12, 0xFFFF);
  put(14, 0);  // SS = the load module
  put(16, 0x0100);
  put(20, ip);
  put(22, 0);  // CS = the load module
  put(24, 28);
  if (relocations.size() > 1) ADD_FAILURE() << "one relocation fits the header";
  for (uint16_t offset : relocations) {
    put(28, offset);
    put(30, 0);
  }
  file.insert(file.end(), module.begin(), module.end());
  return file;
}

TEST(ExeLoader, StartsAtTheHeadersAddressesWithTheModuleRelocated) {
  // A word to relocate, then: MOV AX, [0] with CS: ; wait for a key.
  const std::vector<uint8_t> module{0x00, 0x00, 0x2E, 0xA1, 0x00, 0x00, 0xB4, 0x07, 0xCD, 0x21};
  const RunReport result = Machine({}).run(Exe(module, 2, {0}));
  ASSERT_EQ(result.stop, Stop::WaitingForKey) << result.faultDetail;
  EXPECT_EQ(result.registers.cs, 0x1010);  // right behind the PSP
  EXPECT_EQ(result.registers.ss, 0x1010);
  EXPECT_EQ(result.registers.ds, 0x1000);  // the PSP's
  EXPECT_EQ(result.registers.es, 0x1000);
  EXPECT_EQ(result.registers.al(), 0x10);  // the program read the relocated word
  // The relocated word, at the module's start, 100h of the PSP's segment.
  EXPECT_EQ(result.programMemory[0x100] | result.programMemory[0x101] << 8, 0x1010);
}

// An EXE may write the memory it owns, and only that: after it gave some back,
// a write there is refused.
TEST(ExeLoader, WritesTheMemoryItOwns) {
  // MOV AX, 5000h; MOV ES, AX; MOV [ES:0], AL; ...
  const std::vector<uint8_t> write{0xB8, 0x00, 0x50, 0x8E, 0xC0, 0x26, 0xA2, 0x00, 0x00};
  // MOV AX, 1000h; MOV ES, AX; MOV BX, 1000h; MOV AH, 4Ah; INT 21h
  const std::vector<uint8_t> shrink{0xB8, 0x00, 0x10, 0x8E, 0xC0, 0xBB,
                                    0x00, 0x10, 0xB4, 0x4A, 0xCD, 0x21};
  const std::vector<uint8_t> wait{0xB4, 0x07, 0xCD, 0x21};
  std::vector<uint8_t> owned = write;
  owned.insert(owned.end(), wait.begin(), wait.end());
  EXPECT_EQ(Machine({}).run(Exe(owned, 0)).stop, Stop::WaitingForKey);

  std::vector<uint8_t> givenBack = shrink;
  givenBack.insert(givenBack.end(), write.begin(), write.end());
  givenBack.insert(givenBack.end(), wait.begin(), wait.end());
  const RunReport refused = Machine({}).run(Exe(givenBack, 0));
  EXPECT_EQ(refused.stop, Stop::Fault);
  EXPECT_EQ(refused.fault, Fault::ForbiddenWrite);
}

TEST(ExeLoader, RefusesAModuleLargerThanMemory) {
  MachineSettings settings;
  settings.memoryEnd = 0x1100;
  EXPECT_THROW(Machine(settings).run(Exe(std::vector<uint8_t>(0x1000, 0x90), 0)),
               std::invalid_argument);
}

}  // namespace
}  // namespace quillet::pcsim::test_support
