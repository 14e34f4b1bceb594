#include "video/crt_ports.hpp"

namespace quillet::pcsim {

uint8_t ColourStatusRegister::in(uint16_t) {
  ++reads_;
  // Display enable (bit 0) is off during vertical retrace too.
  const uint8_t value =
      !colourAdapter_ ? 0xFF : (reads_ % ReadsPerRetrace == 0 ? RetraceBit | 0x01 : 0x00);
  if (value & RetraceBit) ++retraceReads_;
  return value;
}

}  // namespace quillet::pcsim
