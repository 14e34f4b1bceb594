// The colour adapter's two ports a generated file uses.
//
// 3DAh, the status register, reads with bit 3 (vertical retrace) set on every
// fourth read and clear otherwise, so a wait for retrace always ends, after a
// number of reads a test can predict.  On a monochrome machine no device answers
// at 3DAh and the read sees the open bus, FFh: the retrace bit is set at once.
//
// 3D8h, the CGA mode-control register, takes writes only, on every machine (on a
// monochrome one they reach no device); the bus keeps the log of them.
#pragma once

#include <cstdint>

#include "bus/bus.hpp"

namespace quillet::pcsim {

inline constexpr uint16_t ColourStatusPort = 0x3DA;
inline constexpr uint16_t CgaModeControlPort = 0x3D8;
inline constexpr uint8_t RetraceBit = 0x08;
inline constexpr uint64_t ReadsPerRetrace = 4;

class ColourStatusRegister : public PortDevice {
 public:
  explicit ColourStatusRegister(bool colourAdapter) : colourAdapter_(colourAdapter) {}

  uint8_t in(uint16_t port) override;
  void out(uint16_t, uint8_t) override {}

  uint64_t reads() const { return reads_; }
  uint64_t retraceReads() const { return retraceReads_; }

 private:
  bool colourAdapter_;
  uint64_t reads_ = 0;
  uint64_t retraceReads_ = 0;
};

// Blinking and the other mode bits change nothing here: the screen is reported as
// cells, not drawn.
class ModeControlRegister : public PortDevice {
 public:
  uint8_t in(uint16_t) override { return 0xFF; }
  void out(uint16_t, uint8_t) override {}
};

}  // namespace quillet::pcsim
