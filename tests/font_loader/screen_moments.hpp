// What the tests of the font loader's screens in DOSBox and DOSBox-X share: the
// program and quillet shot's picture of it, made as a person makes them, and
// the batch lines that type the codes 80h-FFh and hold there for a picture.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "quillet/picture/screen_picture.hpp"

namespace quillet::font_loader_test {

struct MadeProgram {
  std::string bytes;
  picture::Picture shot;
};

// `quillet make` of the fixture text ("russian": code page 866, "greek": 737,
// "polish_czech": 852)
// in a temporary folder, and `quillet shot` of it on the machine ("vga", "ega").
MadeProgram MakeAndShoot(const std::string& text, const std::string& machine);

// C:\RUNNER\CHARS.TXT: a line of plain letters, then 80h-FFh in four lines of
// 32, which every code page draws otherwise.
inline const std::string CharactersFile = "CHARS.TXT";
std::string Characters();

// The codes typed on a blank screen in 07h, the cursor moved off it (it
// blinks), held for a picture by HOLD.COM's file `moment`.  SCREEN.COM is among
// the helpers.
std::vector<std::string> TypeAndHold(const std::string& moment);

// Writes the pictures as NAME-LABEL.png in the current folder (the test's
// build folder under ctest) for a person to look at when a comparison fails,
// and names the files.
std::string KeepPictures(
    const std::string& name,
    const std::vector<std::pair<std::string, const picture::Picture*>>& pictures);

}  // namespace quillet::font_loader_test
