// DOSBox runs whose screen is photographed as a person sees it.
//
// DOSBox runs in a window of its own on a virtual X display (Xvfb, started for
// the run on a display number it picks itself), and the test types what a
// person would with xdotool: DOSBox's screenshot key, Ctrl-F5, and the keys a
// program waits for.  DOSBox writes each screenshot as a PNG of the emulated
// screen's own pixels (720 x 400 for the VGA's text mode, 640 x 350 for the
// EGA's, no scaling), which is decoded here.
//
// A moment to photograph is either
// - a batch line `C:\RUNNER\HOLD.COM NAME` (helpers/hold.asm): HOLD makes the
//   file C:\RUNNER\NAME and waits for a key; the run is there when the file
//   exists, and its picture is taken once two screenshots in a row agree, as
//   DOSBox draws a frame a part at a time; or
// - a program waiting for a key, whose moment cannot be told from outside: the
//   run is there when the screen's picture is one the test awaits.  A screen
//   that never shows one is photographed once the run's time is up, so that the
//   test sees how it differs.
// After the picture the moment's key is typed, and the batch file goes on; HOLD
// deletes its file when the key comes, and a key it did not take is typed again.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "harness/dosbox/dosbox_run.hpp"
#include "harness/dosbox/screen_pictures.hpp"

namespace quillet::dosbox {

struct ScreenMoment {
  std::string heldBy;  // HOLD's file name, or empty: wait for `awaited`
  std::function<bool(const picture::Picture&)> awaited;
  // An X key name: "space", "Escape".  HOLD takes only "space".
  std::string keyAfter = "space";
};

// The request's time limit bounds the whole run; the files collected afterwards
// as RunDosbox does.  Read-only files are refused.
CapturedRun RunDosboxCapturing(const DosboxRequest& request,
                               const std::vector<ScreenMoment>& moments);

}  // namespace quillet::dosbox
