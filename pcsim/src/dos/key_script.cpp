/*
 * Hands out the script one byte per call; pendingScanCode_ holds an extended key's second byte
 * until the next call takes it.
 */
#include "dos/key_script.hpp"

namespace quillet::pcsim {

std::optional<uint8_t> KeyScript::nextByte() {
  if (pendingScanCode_) {
    const uint8_t scanCode = *pendingScanCode_;
    pendingScanCode_.reset();
    return scanCode;
  }
  if (next_ == keys_.size()) return std::nullopt;
  const Key key = keys_[next_++];
  if (!key.extended) return key.code;
  pendingScanCode_ = key.code;
  return 0;
}

}  // namespace quillet::pcsim
