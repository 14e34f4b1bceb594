// Pictures of an emulator's screen taken during a run, and how they are held
// against each other and against quillet shot's.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "harness/dosbox/dosbox_run.hpp"
#include "quillet/picture/screen_picture.hpp"

namespace quillet::dosbox {

struct CapturedRun {
  DosboxResult run;
  // One for each moment reached, in order; a moment not reached and those after
  // it have none.
  std::vector<picture::Picture> pictures;
};

// The pixels whose colours differ by a step of the VGA's 6-bit colour levels or
// more (255 / 63, about 4 in 8 bits); SIZE_MAX when the sizes differ.  The
// emulators turn the levels into 8 bits each in their own way: DOSBox's plain
// VGA gives the level 2Ah as 173 in red and blue where it is 170 (2Ah of 3Fh
// of 255), less than a step and no difference an eye sees.
inline size_t PixelsApartByALevel(const picture::Picture& a, const picture::Picture& b) {
  constexpr int LessThanALevel = 3;
  if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size()) return SIZE_MAX;
  size_t apart = 0;
  for (size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
    bool differs = false;
    for (size_t gun = i; gun < i + 3; ++gun)
      differs |= std::abs(int{a.rgb[gun]} - int{b.rgb[gun]}) > LessThanALevel;
    apart += differs;
  }
  return apart;
}

// The batch line that holds a run at a moment to photograph: HOLD.COM
// (helpers/hold.asm) makes the empty file C:\RUNNER\NAME, waits for the space
// bar (no other key) and deletes the file.
inline const std::string HoldHelper = "HOLD.COM";
inline std::string HoldLine(const std::string& name) {
  return RunnerFolder + "\\" + HoldHelper + " " + RunnerFolder + "\\" + name;
}

}  // namespace quillet::dosbox
