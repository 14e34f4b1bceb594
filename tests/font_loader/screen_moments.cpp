/*
 * Makes a program and its reference picture through the quillet command line, and builds the batch
 * lines and the character text that bring DOSBox or DOSBox-X to a screen worth photographing. When
 * a comparison fails, the pictures involved are written out as PNGs for a person to look at.
 */
#include "tests/font_loader/screen_moments.hpp"

#include <gtest/gtest.h>

#include "harness/dosbox/screen_pictures.hpp"
#include "harness/support/files.hpp"
#include "harness/support/process.hpp"
#include "quillet/picture/png_file.hpp"

namespace quillet::font_loader_test {

MadeProgram MakeAndShoot(const std::string& text, const std::string& machine) {
  test_support::TemporaryDirectory folder;
  test_support::ProcessOptions options;
  options.directory = folder.path();
  const std::string path = std::string(FIXTURES_DIR) + "/" + text + ".txt";
  const test_support::ProcessResult made =
      RunProcess({QUILLET_PATH, "make", path, "-q", "-o", "P.com"}, options);
  EXPECT_EQ(made.exitCode, 0) << made.standardError;
  const test_support::ProcessResult shot =
      RunProcess({QUILLET_PATH, "shot", "P.com", "--machine", machine, "-o", "p.png"}, options);
  EXPECT_EQ(shot.exitCode, 0) << shot.standardError;
  std::string error;
  // A failed step is recorded but does not stop here: without a readable PNG the caller gets an
  // empty picture, so its own checks must cope with one.
  auto picture = picture::ReadPng(folder / "p.png", error);
  EXPECT_TRUE(picture) << error;
  return {test_support::ReadFile(folder / "P.com"), picture ? *picture : picture::Picture{}};
}

std::string Characters() {
  std::string text = "Quillet ABC abc 0123\r\n";
  for (int code = 0x80; code <= 0xFF; ++code) {
    text += static_cast<char>(code);
    // Breaks after 9Fh, BFh, DFh and FFh: 9Fh is 159, and 159 % 32 is 31.
    if (code % 32 == 31) text += "\r\n";
  }
  return text;
}

std::vector<std::string> TypeAndHold(const std::string& moment) {
  const std::string screen = dosbox::RunnerFolder + "\\SCREEN.COM";
  // The cursor is moved only after TYPE, whose output would bring it back onto the screen.
  return {screen + " /C 07", "TYPE " + dosbox::RunnerFolder + "\\" + CharactersFile,
          screen + " /P 19 00", dosbox::HoldLine(moment)};
}

std::string KeepPictures(
    const std::string& name,
    const std::vector<std::pair<std::string, const picture::Picture*>>& pictures) {
  std::string kept = "the pictures:";
  for (const auto& [label, picture] : pictures) {
    std::string error;
    const auto png = picture::EncodePng(*picture, error);
    if (!png) continue;
    const std::string path = name + "-" + label + ".png";
    test_support::WriteFile(path, *png);
    kept += " " + path;
  }
  return kept;
}

}  // namespace quillet::font_loader_test
