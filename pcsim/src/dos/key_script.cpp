#include "dos/key_script.hpp"

namespace quillet::pcsim {

std::optional<uint8_t> KeyScript::next_byte() {
  if (pending_scan_code_) {
    const uint8_t scan_code = *pending_scan_code_;
    pending_scan_code_.reset();
    return scan_code;
  }
  if (next_ == keys_.size()) return std::nullopt;
  const Key key = keys_[next_++];
  if (!key.extended) return key.code;
  pending_scan_code_ = key.code;
  return 0;
}

}  // namespace quillet::pcsim
