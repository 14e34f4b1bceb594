// A program that carries its font in DOSBox-X on a processor that is really an
// 8086 (cputype=8086), on its VGA and its EGA, in one browser: the loader
// loads the carried glyphs and the Viewer runs, its first page pixel for pixel
// quillet shot's of the same program on the same machine; after Esc the font
// before it is back, in the character generator (FONT.COM's dumps before and
// after) and on the screen (the codes 80h-FFh typed before and after look the
// same), also when keyb ru has loaded DOSBox-X's own code page 866 first.  The
// pictures are taken from DOSBox-X's frame (run_bundles.mjs).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/dosbox/dosbox_run.hpp"
#include "harness/dosbox/screen_pictures.hpp"
#include "harness/dosbox_x/dosbox_x_run.hpp"
#include "tests/font_loader/screen_moments.hpp"

namespace quillet {
namespace {

using dosbox::PixelsApartByALevel;
using dosbox::VideoCard;

struct Machine {
  VideoCard videoCard;
  const char* shotMachine;  // quillet shot's --machine
  const char* text;
  int width;
  int height;
  bool keybFirst;  // KEYB RU 866 before anything else
};

const Machine Machines[] = {
    {VideoCard::Vga, "vga", "greek", 720, 400, false},
    {VideoCard::Ega, "ega", "russian", 640, 350, false},
    {VideoCard::Vga, "vga", "greek", 720, 400, true},
    {VideoCard::Ega, "ega", "russian", 640, 350, true},
};

TEST(FontLoaderInDosboxX, On8086TheFontIsShownWhileTheViewerRunsAndBackAfterEsc) {
  const std::string font = dosbox::RunnerFolder + "\\FONT.COM ";
  std::vector<font_loader_test::MadeProgram> programs;
  std::vector<dosbox_x::Bundle> bundles;
  for (const Machine& machine : Machines) {
    programs.push_back(font_loader_test::MakeAndShoot(machine.text, machine.shotMachine));
    dosbox_x::Bundle bundle;
    bundle.processor = dosbox_x::Processor::Intel8086;
    dosbox::DosboxRequest& request = bundle.request;
    request.videoCard = machine.videoCard;
    request.helpers = {"SCREEN.COM", "FONT.COM"};
    request.runnerFiles[font_loader_test::CharactersFile] = font_loader_test::Characters();
    request.files["P.COM"] = {programs.back().bytes};
    request.timeLimit = std::chrono::seconds(60);
    auto add = [&](const std::vector<std::string>& lines) {
      request.batchLines.insert(request.batchLines.end(), lines.begin(), lines.end());
    };
    if (machine.keybFirst) {
      add({font + "ROM.BIN"});
      add(font_loader_test::TypeAndHold("ROM"));
      add({"KEYB RU 866 >NUL"});
      bundle.moments.push_back({"ROM", {}, dosbox_x::Key::Space});
    }
    add({font + "BEFORE.BIN"});
    add(font_loader_test::TypeAndHold("BEFORE"));
    add({dosbox::RunnerFolder + "\\SCREEN.COM /C 07", "P.COM"});
    add(font_loader_test::TypeAndHold("AFTER"));
    add({font + "AFTER.BIN"});
    bundle.moments.push_back({"BEFORE", {}, dosbox_x::Key::Space});
    bundle.moments.push_back({"", programs.back().shot, dosbox_x::Key::Escape});
    bundle.moments.push_back({"AFTER", {}, dosbox_x::Key::Space});
    bundles.push_back(std::move(bundle));
  }

  const std::vector<dosbox::CapturedRun> runs = dosbox_x::RunDosboxXCapturing(bundles);
  ASSERT_EQ(runs.size(), bundles.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    const Machine& machine = Machines[i];
    SCOPED_TRACE(dosbox::MachineName(machine.videoCard) +
                 std::string(machine.keybFirst ? " after keyb ru" : ""));
    const dosbox::CapturedRun& run = runs[i];
    const size_t at = machine.keybFirst ? 1 : 0;
    // A Viewer's screen that never looks as shot's is photographed at the time limit.
    ASSERT_GE(run.pictures.size(), at + 2) << run.run.log;
    const picture::Picture& before = run.pictures[at];
    const picture::Picture& viewer = run.pictures[at + 1];
    EXPECT_EQ(viewer.width, machine.width);
    EXPECT_EQ(viewer.height, machine.height);
    const std::string name =
        "DosboxX" + std::string(machine.shotMachine) + (machine.keybFirst ? "AfterKeybRu" : "");
    EXPECT_EQ(PixelsApartByALevel(viewer, programs[i].shot), 0u)
        << "DOSBox-X's screen is not quillet shot's; "
        << font_loader_test::KeepPictures(name,
                                          {{"dosbox-x", &viewer}, {"shot", &programs[i].shot}});
    ASSERT_TRUE(run.run.finishedInTime) << run.run.log;
    ASSERT_EQ(run.pictures.size(), at + 3);
    const picture::Picture& after = run.pictures[at + 2];
    EXPECT_EQ(PixelsApartByALevel(after, before), 0u)
        << "the prompt's characters look otherwise after the program; "
        << font_loader_test::KeepPictures(name, {{"before", &before}, {"after", &after}});
    const std::string& fontBefore = run.run.files.at("BEFORE.BIN");
    EXPECT_EQ(fontBefore.size(), 256u * 32);
    EXPECT_EQ(run.run.files.at("AFTER.BIN"), fontBefore);
    if (machine.keybFirst) {
      // keyb's code page 866 is in the character generator, and shows
      // 80h-FFh otherwise than the ROM font.
      EXPECT_NE(fontBefore, run.run.files.at("ROM.BIN"));
      EXPECT_GT(PixelsApartByALevel(before, run.pictures[0]), 1000u)
          << font_loader_test::KeepPictures(name, {{"rom", &run.pictures[0]}, {"before", &before}});
    }
  }
}

}  // namespace
}  // namespace quillet
