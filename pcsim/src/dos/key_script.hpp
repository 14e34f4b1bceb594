// The keys a run types, one after the other, as DOS character input reads them:
// an extended key arrives as two bytes, 0 and then its scan code.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pcsim/keys.hpp"

namespace quillet::pcsim {

class KeyScript {
 public:
  explicit KeyScript(std::vector<Key> keys = {}) : keys_(std::move(keys)) {}

  // One more key behind the others.
  void append(Key key) { keys_.push_back(key); }

  // True when the next byte read begins a new key rather than finishing one.
  bool atKeyStart() const { return !pendingScanCode_; }
  // The next byte, or nothing when the script has run dry.
  std::optional<uint8_t> nextByte();
  size_t keysTaken() const { return next_; }

 private:
  std::vector<Key> keys_;
  size_t next_ = 0;
  std::optional<uint8_t> pendingScanCode_;
};

}  // namespace quillet::pcsim
