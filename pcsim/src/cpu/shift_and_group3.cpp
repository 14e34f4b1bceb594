// The shifts and rotates (D0h-D3h) and the one-operand group F6h/F7h: TEST,
// NOT, NEG, MUL, IMUL, DIV and IDIV.
#include <string>

#include "cpu/arithmetic.hpp"
#include "cpu/cpu.hpp"

namespace quillet::pcsim {

// The operand is read and written back even for a count of 0.
void Cpu::executeShift(uint8_t opcode) {
  const bool word = opcode & 1;
  const unsigned count = opcode >= 0xD2 ? regs_[Cx] & 0xFF : 1;
  const uint8_t modrm = fetchByte();
  const Operand target = decodeModRm(modrm);
  const uint32_t value = readOperand(target, word);
  writeOperand(
      target, word,
      arithmetic::ShiftOrRotate((modrm >> 3) & 7, flags_, value, count, word, opcode < 0xD2));
}

// False where IDIV is refused before it runs: the 8086 raises a divide error
// for a quotient of -128 (-32768), which the earlier processor took.
bool Cpu::executeGroup3(uint8_t opcode) {
  const bool word = opcode & 1;
  const uint8_t modrm = fetchByte();
  const int operation = (modrm >> 3) & 7;
  const Operand target = decodeModRm(modrm);
  switch (operation) {
    case 0:
    case 1: {
      const uint32_t immediate = word ? fetchWord() : fetchByte();
      arithmetic::Logic(flags_, readOperand(target, word) & immediate, word);
      break;
    }
    case 2:
      writeOperand(target, word, ~readOperand(target, word));
      break;
    case 3:
      writeOperand(target, word, arithmetic::Negate(flags_, readOperand(target, word), word));
      break;
    case 4:
    case 5:
      arithmetic::Multiply(operation == 5, flags_, regs_[Ax], regs_[Dx], readOperand(target, word),
                           word);
      break;
    default: {
      const bool isSigned = operation == 7;
      const uint64_t readBefore = traffic_.read;
      const uint32_t divisor = readOperand(target, word);
      if (isSigned) {
        const int32_t quotient = arithmetic::SignedQuotient(regs_[Ax], regs_[Dx], divisor, word);
        if (quotient == (word ? -32768 : -128)) {
          // Refused in front of it: nothing fetched, read or counted.
          traffic_.read = readBefore;
          traffic_.fetched -= static_cast<uint16_t>(ip_ - instructionIp_);
          ip_ = instructionIp_;
          raised_ = Raised::None;
          state_.fail(
              Fault::CpuException,
              "divide error (interrupt 00h): IDIV with a quotient of " + std::to_string(quotient));
          return false;
        }
      }
      if (!arithmetic::Divide(isSigned, isSigned && repeat_, regs_[Ax], regs_[Dx], divisor, word))
        raise(Raised::Exception, DivideError);
      break;
    }
  }
  return true;
}

}  // namespace quillet::pcsim
