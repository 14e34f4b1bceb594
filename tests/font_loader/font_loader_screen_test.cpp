// What a person sees of a program that carries its font, in DOSBox's VGA and
// EGA (Russian, Greek, and Polish with Czech, whose ě and ď lie among the codes
// C0h-DFh whose ninth column the VGA fills): the Viewer's first page in the carried glyphs, pixel
// for pixel the picture `quillet shot` makes of the same program on the same machine, and after Esc
// the prompt's characters in the glyphs they had before the program, DOSBox's ROM font or the code
// page 866 that keyb ru loads.
//
// Everything runs as a person runs it: `quillet make` writes the program from a
// text, `quillet shot` photographs it on the emulated PC, DOSBox shows it in a
// window of its own and photographs it with its screenshot key, and the PNGs are
// decoded and compared.  Before and after the program the batch file types the
// codes 80h-FFh, which every code page draws differently, and holds there for a
// picture with the cursor moved off the screen, since it blinks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/dosbox/dosbox_run.hpp"
#include "harness/dosbox/screen_captures.hpp"
#include "tests/font_loader/screen_moments.hpp"

namespace quillet {
namespace {

using dosbox::PixelsApartByALevel;
using dosbox::VideoCard;
using font_loader_test::Characters;
using font_loader_test::CharactersFile;
using font_loader_test::KeepPictures;
using font_loader_test::MadeProgram;
using font_loader_test::MakeAndShoot;
using font_loader_test::TypeAndHold;

struct ScreenCase {
  const char* name;
  VideoCard videoCard;
  const char* text;  // of the fixtures: greek in code page 737, russian 866, polish_czech 852
  bool keybFirst;    // KEYB RU 866 before anything else
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
  *out << c.name;
}

std::string MachineOption(VideoCard videoCard) {
  return videoCard == VideoCard::Ega ? "ega" : "vga";
}

class FontLoaderScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(FontLoaderScreen, ShowsWhatShotShowsAndGivesThePromptItsGlyphsBack) {
  const ScreenCase& c = GetParam();
  const MadeProgram program = MakeAndShoot(c.text, MachineOption(c.videoCard));
  ASSERT_GT(program.shot.width, 0);

  dosbox::DosboxRequest request;
  request.videoCard = c.videoCard;
  request.helpers = {"SCREEN.COM"};
  request.runnerFiles[CharactersFile] = Characters();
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
  const size_t at = c.keybFirst ? 1 : 0;
  // A Viewer's screen that never looks as shot's is photographed at the time limit.
  ASSERT_GE(run.pictures.size(), at + 2) << run.run.log;
  const picture::Picture& before = run.pictures[at];
  const picture::Picture& viewer = run.pictures[at + 1];

  // The EGA's colour text mode is 640 x 350 in 8-pixel cells, the VGA's 720 x 400.
  const bool ega = c.videoCard == VideoCard::Ega;
  EXPECT_EQ(viewer.width, ega ? 640 : 720);
  EXPECT_EQ(viewer.height, ega ? 350 : 400);
  EXPECT_EQ(PixelsApartByALevel(viewer, program.shot), 0u)
      << "DOSBox's screen is not quillet shot's; "
      << KeepPictures(c.name, {{"dosbox", &viewer}, {"shot", &program.shot}});
  ASSERT_EQ(run.pictures.size(), moments.size()) << run.run.log;
  EXPECT_TRUE(run.run.finishedInTime) << run.run.log;
  const picture::Picture& after = run.pictures[at + 2];
  EXPECT_EQ(PixelsApartByALevel(after, before), 0u)
      << "the prompt's characters look otherwise after the program; "
      << KeepPictures(c.name, {{"before", &before}, {"after", &after}});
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
                      ScreenCase{"PolishCzechVga", VideoCard::PlainVga, "polish_czech", false},
                      ScreenCase{"GreekVgaAfterKeybRu", VideoCard::PlainVga, "greek", true},
                      ScreenCase{"RussianEgaAfterKeybRu", VideoCard::Ega, "russian", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillet
