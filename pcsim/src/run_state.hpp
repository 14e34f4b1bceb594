// How a run ends.  The processor and every service may end it; the first reason
// given is the one reported, since everything after it is a consequence.
#pragma once

#include <cstdint>
#include <string>

#include "pcsim/machine.hpp"

namespace quillet::pcsim {

class RunState {
 public:
  bool ended() const { return ended_; }
  Stop stop() const { return stop_; }
  Fault fault() const { return fault_; }
  const std::string& detail() const { return detail_; }
  uint8_t exitCode() const { return exitCode_; }

  void exit(uint8_t code) {
    if (end(Stop::Exited, Fault::None, "")) exitCode_ = code;
  }
  void waitForKey() { end(Stop::WaitingForKey, Fault::None, ""); }
  void fail(Fault fault, std::string detail) { end(Stop::Fault, fault, std::move(detail)); }

 private:
  bool end(Stop stop, Fault fault, std::string detail) {
    if (ended_) return false;
    ended_ = true;
    stop_ = stop;
    fault_ = fault;
    detail_ = std::move(detail);
    return true;
  }

  bool ended_ = false;
  Stop stop_ = Stop::Fault;
  Fault fault_ = Fault::None;
  std::string detail_;
  uint8_t exitCode_ = 0;
};

}  // namespace quillet::pcsim
