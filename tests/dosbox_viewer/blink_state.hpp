// The VGA's blink state around a Viewer run, as SCREEN /A reads it: the
// attribute controller's mode control register (index 10h through ports 3DAh,
// 3C0h and 3C1h) before the Viewer and after it.  Blinking is on in the BIOS's
// text mode, and the Viewer leaves it off, so that ColorByte 9Fh shows white on
// light blue, not blinking.  Shared by the DOSBox and DOSBox-X suites.
#pragma once

#include "harness/dosbox/dosbox_run.hpp"

namespace quillet::dosbox_viewer_test {

// The run on a VGA, with its steps: SCREEN /A, the Viewer with ColorByte 9Fh
// and PgDn, Esc, SCREEN /A again.
dosbox::DosboxRequest BlinkStateRequest();

// Adds a test failure unless the run read blinking on before the Viewer and
// off after it, and the emulated PC's VGA ends with blinking off as well.
void ExpectBlinkingOffAfterTheViewer(const dosbox::DosboxResult& run);

}  // namespace quillet::dosbox_viewer_test
