// The 8086 check that runs in front of every instruction.
#include "cpu/instruction_check.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace quillet::pcsim {
namespace {

struct Case {
  const char* what;
  std::vector<uint8_t> code;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.what;
}

class Accepted8086 : public ::testing::TestWithParam<Case> {};

// No reason returned means that the instruction is accepted.
TEST_P(Accepted8086, PassesTheCheck) {
  const Case& c = GetParam();
  EXPECT_EQ(ReasonNot8086(c.code), std::nullopt) << c.what;
}

// Several cases are close neighbours of a refused one. FFh 1Fh is a far call through memory, but
// FFh D8h has the same operation with a register operand. A shift by CL passes where a shift by an
// immediate does not, and 8Eh may load DS but not FS. WAIT passes although there is no 8087.
INSTANTIATE_TEST_SUITE_P(
    InstructionCheck, Accepted8086,
    ::testing::Values(Case{"NOP", {0x90}}, Case{"REP STOSW", {0xF3, 0xAB}},
                      Case{"ES: MOV AX,[BX]", {0x26, 0x8B, 0x07}}, Case{"INT 21h", {0xCD, 0x21}},
                      Case{"AAM", {0xD4, 0x0A}}, Case{"MOV DS,AX", {0x8E, 0xD8}},
                      Case{"JMP AX", {0xFF, 0xE0}}, Case{"CALL FAR [BX]", {0xFF, 0x1F}},
                      Case{"LEA SI,[BX+2]", {0x8D, 0x77, 0x02}}, Case{"WAIT", {0x9B}},
                      Case{"LOCK XCHG", {0xF0, 0x86, 0x07}},
                      Case{"ADD r/m8 imm (82h)", {0x82, 0xC0, 0x01}}, Case{"JO", {0x70, 0x00}},
                      Case{"SHL AX,CL", {0xD3, 0xE0}}, Case{"POP [BX]", {0x8F, 0x07}},
                      Case{"IN AL,DX", {0xEC}}));

// reasonContains is only a part of the message, so the wording around it can change without
// breaking the case.
struct Refusal {
  const char* what;
  std::vector<uint8_t> code;
  const char* reasonContains;
};

void PrintTo(const Refusal& r, std::ostream* out) {
  *out << r.what;
}

class RefusedInstruction : public ::testing::TestWithParam<Refusal> {};

// The ASSERT has to come first, because the next line dereferences the optional.
TEST_P(RefusedInstruction, IsNamedWithItsReason) {
  const Refusal& r = GetParam();
  auto reason = ReasonNot8086(r.code);
  ASSERT_TRUE(reason.has_value()) << r.what;
  EXPECT_NE(reason->find(r.reasonContains), std::string::npos) << r.what << ": " << *reason;
}

// The number after the slash is the middle three bits of the ModR/M byte: 38h is 00 111 000, hence
// FF /7. Some cases give only the opcode, so 0Fh and 60h must be refused without looking for more
// bytes. The check must also look past valid prefixes, as with CS: in front of FS:, and give a
// reason when sixteen prefixes are followed by no opcode.
INSTANTIATE_TEST_SUITE_P(
    InstructionCheck, RefusedInstruction,
    ::testing::Values(
        Refusal{"MOVZX", {0x0F, 0xB6, 0xC0}, "two-byte opcode 0Fh"},
        Refusal{"POP CS, which later processors reuse", {0x0F}, "0Fh"},
        Refusal{"PUSHA", {0x60}, "PUSHA (80186)"}, Refusal{"PUSH imm8", {0x6A, 0x01}, "80186"},
        Refusal{"operand-size prefix", {0x66, 0x90}, "operand-size prefix (80386)"},
        Refusal{"address-size prefix", {0x67, 0x8B, 0x00}, "address-size"},
        Refusal{"FS: after an 8086 prefix", {0x2E, 0x64, 0x8B, 0x07}, "FS: prefix"},
        Refusal{"REP INSB", {0xF3, 0x6C}, "INSB"},
        Refusal{"SHL AX,4", {0xC1, 0xE0, 0x04}, "shift by immediate (80186)"},
        Refusal{"ENTER", {0xC8, 0x02, 0x00, 0x00}, "ENTER"}, Refusal{"LEAVE", {0xC9}, "LEAVE"},
        Refusal{"SALC", {0xD6}, "SALC"}, Refusal{"INT1", {0xF1}, "F1h"},
        Refusal{"FLD (no 8087)", {0xD9, 0x06, 0x00, 0x02}, "no 8087"},
        Refusal{"FWAIT-less FNINIT", {0xDB, 0xE3}, "FPU escape"},
        Refusal{"MOV FS,AX", {0x8E, 0xE0}, "segment register"},
        Refusal{"LEA with a register", {0x8D, 0xC0}, "register operand"},
        Refusal{"LES with a register", {0xC4, 0xC0}, "register operand"},
        Refusal{"CALL FAR with a register", {0xFF, 0xD8}, "register operand"},
        Refusal{"FF /7", {0xFF, 0x38}, "undefined"}, Refusal{"FE /2", {0xFE, 0xD0}, "undefined"},
        Refusal{"8F /1", {0x8F, 0xC8}, "undefined"},
        Refusal{"C6 /1", {0xC6, 0x48, 0x00, 0x00}, "undefined"},
        Refusal{"SAL alias D1 /6", {0xD1, 0xF0}, "undefined shift"},
        Refusal{"TEST alias F7 /1", {0xF7, 0xC8, 0x00, 0x00}, "undefined"},
        Refusal{"only prefixes", std::vector<uint8_t>(16, 0x26), "prefixes without"}));

}  // namespace
}  // namespace quillet::pcsim
