// How a stretch of the run ends.  The processor and every service may stop it; the
// first reason given is the one reported, since everything after it is a
// consequence.  Only a wait for a key can be resumed: an exit and a fault end the
// run for good.
#pragma once

#include <cstdint>
#include <string>

#include "pcsim/machine_types.hpp"

namespace quillet::pcsim {

class RunState {
 public:
  // The processor must stop: the run ended or waits for a key.
  bool stopped() const { return stopped_; }
  Stop stop() const { return stop_; }
  Fault fault() const { return fault_; }
  const std::string& detail() const { return detail_; }
  uint8_t exitCode() const { return exitCode_; }

  void exit(uint8_t code) {
    if (halt(Stop::Exited, Fault::None, "")) exitCode_ = code;
  }
  void waitForKey() { halt(Stop::WaitingForKey, Fault::None, ""); }
  void fail(Fault fault, std::string detail) { halt(Stop::Fault, fault, std::move(detail)); }

  // A processor started again from a new state: nothing has stopped it yet.
  void reset() { *this = RunState(); }

  // A key came: the processor may run on.
  void resume() {
    if (stop_ == Stop::WaitingForKey) stopped_ = false;
  }

 private:
  bool halt(Stop stop, Fault fault, std::string detail) {
    if (stopped_) return false;
    stopped_ = true;
    stop_ = stop;
    fault_ = fault;
    detail_ = std::move(detail);
    return true;
  }

  bool stopped_ = false;
  Stop stop_ = Stop::Fault;
  Fault fault_ = Fault::None;
  std::string detail_;
  uint8_t exitCode_ = 0;
};

}  // namespace quillet::pcsim
