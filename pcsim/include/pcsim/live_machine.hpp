// The emulated PC as a live session: the program runs until it asks for a key,
// ends or faults; a key pressed then completes its DOS read and it runs on to its
// next stop.  Screen, cursor, counters and the whole report can be read at every
// stop.
//
// No member throws: the front ends that drive it include a WebAssembly build
// behind a C boundary, so whatever fails comes back as a value (a start that is
// refused, a fault of the run).
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pcsim/keys.hpp"
#include "pcsim/machine_types.hpp"

namespace quillet::pcsim {

class LiveMachine {
 public:
  // The settings' keys are not typed here; every key comes from press().
  explicit LiveMachine(MachineSettings settings) noexcept;
  ~LiveMachine();
  LiveMachine(const LiveMachine&) = delete;
  LiveMachine& operator=(const LiveMachine&) = delete;
  LiveMachine(LiveMachine&&) noexcept;
  LiveMachine& operator=(LiveMachine&&) noexcept;

  // Powers the PC on with the program loaded and runs it to its first stop.  False,
  // with the reason in `error`, when the program or the command tail does not fit
  // where DOS would put it, or when the PC cannot be built; nothing runs then.
  bool start(std::span<const uint8_t> program, std::string& error) noexcept;

  // Hands the key to the program's waiting DOS read and runs on to the next stop.
  // False, and nothing happens, unless the program waits for a key.
  bool press(Key key) noexcept;

  bool started() const noexcept { return parts_ != nullptr; }
  bool waitingForKey() const noexcept { return stop() == Stop::WaitingForKey; }
  // Before a successful start: Fault, with Fault::None.
  Stop stop() const noexcept;
  Fault fault() const noexcept;
  std::string faultDetail() const noexcept;
  uint8_t exitCode() const noexcept;
  size_t keysTaken() const noexcept;

  // Display page 0, the cursor and its shape (a start line with bit 5 set hides
  // it), and the counters from power-on.
  Page page() const noexcept;
  CursorPosition cursor() const noexcept;
  CursorShape cursorShape() const noexcept;
  Counters counters() const noexcept;
  // On an EGA or VGA, block 0 of the character generator (256 slots of 32 bytes,
  // a glyph's rows first) once the program has changed it from
  // MachineSettings::startGlyphs; empty while it holds those, and on a CGA or MDA.
  std::vector<uint8_t> glyphs() const noexcept;

  // Everything Machine::run reports, as the PC stands now.  Empty before a start.
  RunReport report() const noexcept;

  const MachineSettings& settings() const noexcept { return settings_; }

 private:
  struct Parts;
  MachineSettings settings_;
  std::unique_ptr<Parts> parts_;
};

}  // namespace quillet::pcsim
