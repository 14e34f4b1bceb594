// What a person sees of a program that carries its font, in DOSBox's VGA and
// EGA: the Viewer's first page in the carried glyphs, pixel for pixel the
// picture `quillet shot` makes of the same program on the same machine, and
// after Esc the prompt's characters in the glyphs they had before the program,
// DOSBox's ROM font or the code page 866 that keyb ru loads.
//
// Everything runs as a person runs it: `quillet make` writes the program from a
// text, `quillet shot` photographs it on the emulated PC, DOSBox shows it in a
// window of its own and photographs it with its screenshot key, and the PNGs are
// decoded and compared.  Before and after the program the batch file types the
// codes 80h-FFh, which every code page draws differently, and holds there for a
// picture with the cursor moved off the screen, since it blinks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "harness/dosbox/dosbox_run.hpp"
#include "harness/dosbox/screen_captures.hpp"
#include "harness/support/files.hpp"
#include "harness/support/process.hpp"
#include "quillet/picture/png_file.hpp"

namespace quillet {
namespace {

using dosbox::VideoCard;
using test_support::ProcessOptions;
using test_support::ProcessResult;
using test_support::TemporaryDirectory;

struct ScreenCase {
  const char* name;
  VideoCard videoCard;
  const char* text;  // in the fixtures folder: GREEK.com, code page 737; RUSSIAN.com, 866
  bool keybFirst;    // KEYB RU 866 before anything else
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
  *out << c.name;
}

std::string MachineOption(VideoCard videoCard) {
  return videoCard == VideoCard::Ega ? "ega" : "vga";
}

// The program `quillet make` writes from the fixture, and `quillet shot`'s
// picture of it on the machine.
struct MadeProgram {
  std::string bytes;
  picture::Picture shot;
};

MadeProgram MakeAndShoot(const ScreenCase& c) {
  TemporaryDirectory folder;
  ProcessOptions options;
  options.directory = folder.path();
  const std::string text = std::string(FIXTURES_DIR) + "/" + c.text + ".txt";
  const ProcessResult made = RunProcess({QUILLET_PATH, "make", text, "-q", "-o", "P.com"}, options);
  EXPECT_EQ(made.exitCode, 0) << made.standardError;
  const ProcessResult shot = RunProcess(
      {QUILLET_PATH, "shot", "P.com", "--machine", MachineOption(c.videoCard), "-o", "p.png"},
      options);
  EXPECT_EQ(shot.exitCode, 0) << shot.standardError;
  std::string error;
  auto picture = picture::ReadPng(folder.path() + "/p.png", error);
  EXPECT_TRUE(picture) << error;
  return {test_support::ReadFile(folder.path() + "/P.com"),
          picture ? *picture : picture::Picture{}};
}

// 80h-FFh in four lines of 32, below a line of plain letters.
std::string Characters() {
  std::string text = "Quillet ABC abc 0123\r\n";
  for (int code = 0x80; code <= 0xFF; ++code) {
    text += static_cast<char>(code);
    if (code % 32 == 31) text += "\r\n";
  }
  return text;
}

// The codes typed on a blank screen, the cursor off it, held for a picture.
std::vector<std::string> TypeAndHold(const std::string& moment) {
  const std::string screen = dosbox::RunnerFolder + "\\SCREEN.COM";
  return {screen + " /C 07", "TYPE " + dosbox::RunnerFolder + "\\CHARS.TXT", screen + " /P 19 00",
          dosbox::HoldLine(moment)};
}

// The pixels whose colours differ by a step of the VGA's 6-bit colour levels
// or more (255 / 63, about 4 in 8 bits); SIZE_MAX when the sizes differ.
// DOSBox's plain VGA turns the level 2Ah into 173 in red and blue where it is
// 170 (2Ah of 3Fh of 255), less than a step and no difference an eye sees.
size_t PixelsApartByALevel(const picture::Picture& a, const picture::Picture& b) {
  constexpr int LessThanALevel = 3;
  if (a.width != b.width || a.height != b.height) return SIZE_MAX;
  size_t apart = 0;
  for (size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
    bool differs = false;
    for (size_t gun = i; gun < i + 3; ++gun)
      differs |= std::abs(a.rgb[gun] - b.rgb[gun]) > LessThanALevel;
    apart += differs;
  }
  return apart;
}

class FontLoaderScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(FontLoaderScreen, ShowsWhatShotShowsAndGivesThePromptItsGlyphsBack) {
  const ScreenCase& c = GetParam();
  const MadeProgram program = MakeAndShoot(c);
  ASSERT_GT(program.shot.width, 0);

  dosbox::DosboxRequest request;
  request.videoCard = c.videoCard;
  request.helpers = {"SCREEN.COM"};
  request.runnerFiles["CHARS.TXT"] = Characters();
  request.files["P.COM"] = {program.bytes};
  request.timeLimit = std::chrono::seconds(60);
  std::vector<dosbox::ScreenMoment> moments;
  auto add = [&](const std::vector<std::string>& lines) {
    request.batchLines.insert(request.batchLines.end(), lines.begin(), lines.end());
  };
  if (c.keybFirst) {
    add(TypeAndHold("ROM"));
    moments.push_back({"ROM", {}, "space"});
    add({"KEYB RU 866 >NUL"});
  }
  add(TypeAndHold("BEFORE"));
  moments.push_back({"BEFORE", {}, "space"});
  // The Viewer starts on a blank screen, as on the emulated PC, and waits for a key.
  add({dosbox::RunnerFolder + "\\SCREEN.COM /C 07", "P.COM"});
  moments.push_back(
      {"", [&](const picture::Picture& p) { return PixelsApartByALevel(p, program.shot) == 0; },
       "Escape"});
  add(TypeAndHold("AFTER"));
  moments.push_back({"AFTER", {}, "space"});

  const dosbox::CapturedRun run = dosbox::RunDosboxCapturing(request, moments);
  ASSERT_EQ(run.pictures.size(), moments.size()) << run.run.log.substr(0, 2000);
  EXPECT_TRUE(run.run.finishedInTime) << run.run.log;
  const size_t at = c.keybFirst ? 1 : 0;
  const picture::Picture& before = run.pictures[at];
  const picture::Picture& viewer = run.pictures[at + 1];
  const picture::Picture& after = run.pictures[at + 2];

  // The EGA's colour text mode is 640 x 350 in 8-pixel cells, the VGA's 720 x 400.
  const bool ega = c.videoCard == VideoCard::Ega;
  EXPECT_EQ(viewer.width, ega ? 640 : 720);
  EXPECT_EQ(viewer.height, ega ? 350 : 400);
  EXPECT_EQ(PixelsApartByALevel(viewer, program.shot), 0u)
      << "DOSBox's screen is not quillet shot's";
  EXPECT_EQ(PixelsApartByALevel(after, before), 0u)
      << "the prompt's characters look otherwise after the program";
  if (c.keybFirst) {
    // keyb's code page 866 shows 80h-FFh otherwise than the ROM font.
    EXPECT_GT(PixelsApartByALevel(before, run.pictures[0]), 1000u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Machines, FontLoaderScreen,
    ::testing::Values(ScreenCase{"RussianVga", VideoCard::PlainVga, "russian", false},
                      ScreenCase{"GreekVga", VideoCard::PlainVga, "greek", false},
                      ScreenCase{"RussianEga", VideoCard::Ega, "russian", false},
                      ScreenCase{"GreekEga", VideoCard::Ega, "greek", false},
                      ScreenCase{"GreekVgaAfterKeybRu", VideoCard::PlainVga, "greek", true},
                      ScreenCase{"RussianEgaAfterKeybRu", VideoCard::Ega, "russian", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillet
