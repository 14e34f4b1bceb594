// The runner that photographs DOSBox's screen, on screens of one colour: held
// moments photographed as they are, HOLD's files gone once their keys came,
// and a screen awaited that never shows photographed at the run's time limit,
// the run then reported unfinished.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/dosbox/screen_captures.hpp"

namespace quillet::dosbox {
namespace {

// Waits for a key through the BIOS and ends: mov ah,0 / int 16h / int 20h
const std::string WaitForKey{'\xB4', '\x00', '\xCD', '\x16', '\xCD', '\x20'};

// The pixels of the picture that are not this colour.
size_t PixelsNotOf(const picture::Picture& picture, uint8_t red, uint8_t green, uint8_t blue) {
  size_t others = 0;
  for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
    others += picture.rgb[i] != red || picture.rgb[i + 1] != green || picture.rgb[i + 2] != blue;
  return others;
}

std::vector<std::string> Blank(const std::string& attribute) {
  const std::string screen = RunnerFolder + "\\SCREEN.COM";
  return {screen + " /C " + attribute, screen + " /P 19 00"};
}

TEST(ScreenCaptures, HeldMomentsAndAScreenAwaitedInVain) {
  DosboxRequest request;
  request.videoCard = VideoCard::Ega;
  request.helpers = {"SCREEN.COM"};
  request.files["WAIT.COM"] = {WaitForKey};
  request.timeLimit = std::chrono::seconds(10);
  for (const std::string& line : Blank("1F")) request.batchLines.push_back(line);
  request.batchLines.push_back(HoldLine("BLUE"));
  for (const std::string& line : Blank("4F")) request.batchLines.push_back(line);
  request.batchLines.push_back(HoldLine("RED"));
  request.batchLines.push_back("WAIT.COM");
  const std::vector<ScreenMoment> moments{
      {"BLUE", {}, "space"},
      {"RED", {}, "space"},
      {"", [](const picture::Picture&) { return false; }, "space"},
  };

  const CapturedRun run = RunDosboxCapturing(request, moments);
  ASSERT_EQ(run.pictures.size(), 3u) << run.run.log;
  for (const picture::Picture& picture : run.pictures) {
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 350);
  }
  EXPECT_EQ(PixelsNotOf(run.pictures[0], 0x00, 0x00, 0xAA), 0u);
  EXPECT_EQ(PixelsNotOf(run.pictures[1], 0xAA, 0x00, 0x00), 0u);
  EXPECT_EQ(PixelsNotOf(run.pictures[2], 0xAA, 0x00, 0x00), 0u);  // WAIT.COM draws nothing
  EXPECT_FALSE(run.run.finishedInTime);
  EXPECT_FALSE(run.run.runnerFiles.contains("BLUE"));
  EXPECT_FALSE(run.run.runnerFiles.contains("RED"));
}

}  // namespace
}  // namespace quillet::dosbox
