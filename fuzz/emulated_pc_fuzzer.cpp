// The emulated PC runs any program: 1 to 4,096 bytes as a .COM file, any command
// tail and keys. Every run ends in a stop, or in a fault with its reason, within
// the instruction budget; nothing the program does reaches the host.
//
// Input: one byte with the tail's length (taken modulo 127), the tail, one byte
// with the number of keys, two bytes a key (code, then 1 for an extended key),
// one byte choosing the adapter and standard output, and the program.
#include <stddef.h>
#include <stdint.h>

#include <cstdlib>
#include <span>

#include "pcsim/scripted_run.hpp"

namespace {

constexpr uint64_t Budget = 200'000;

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::span<const uint8_t> rest() const { return {data_ + at_, size_ - at_}; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillet::pcsim;
  Input input(data, size);
  MachineSettings settings;
  const int tailLength = input.byte() % 127;
  for (int i = 0; i < tailLength; ++i) settings.commandTail += static_cast<char>(input.byte());
  const int keyCount = input.byte() % 32;
  for (int i = 0; i < keyCount; ++i) {
    const uint8_t code = input.byte();
    settings.keys.push_back((input.byte() & 1) ? Key::scan(code) : Key::character(code));
  }
  const uint8_t machine = input.byte();
  settings.adapter = static_cast<Adapter>(machine % 4);
  settings.standardOutput = static_cast<StandardOutput>(machine / 4 % 3);
  settings.instructionBudget = Budget;
  settings.timeoutSeconds = 20;
  const std::span<const uint8_t> program = input.rest();
  if (program.empty() || program.size() > 4096) return 0;

  const RunReport result = Machine(settings).run(program);
  switch (result.stop) {
    case Stop::Exited:
    case Stop::WaitingForKey:
      if (result.fault != Fault::None) std::abort();
      break;
    case Stop::Fault:
      // A fault names its kind and says what exactly was refused.
      if (result.fault == Fault::None || result.faultDetail.empty()) std::abort();
      break;
    default:
      std::abort();
  }
  if (result.keysTaken > settings.keys.size()) std::abort();
  if (result.totals.instructions > Budget) std::abort();
  return 0;
}
