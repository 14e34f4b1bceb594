// What quillet view and quillet shot cost: keys per second of the live machine on
// the largest text (31,000 one-character lines, End and Home alternating), the
// time from a key to a redrawn terminal (the program's work, the ncurses drawing
// and its output; the terminal's own rendering is not in it), the time per PNG,
// and how far the picture of the sample's first page is from DOSBox's own.
// A report, not a test: the machines are shared and noisy.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "harness/support/viewer_run.hpp"
#include "pcsim/live_machine.hpp"
#include "quillet/picture/png_file.hpp"
#include "quillet/picture/psf_font.hpp"
#include "quillet/picture/screen_picture.hpp"
#include "quillet/terminal/terminal_screen.hpp"

namespace {

using namespace quillet;
using Clock = std::chrono::steady_clock;

constexpr int Keys = 400;
constexpr int Pictures = 50;

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

std::vector<uint8_t> LargestText() {
  std::string text;
  for (int line = 0; line < 31000; ++line) text += std::to_string(line % 10) + "\r\n";
  return viewer_test::Generate(text);
}

pcsim::Key Alternate(int i) {
  return i % 2 == 0 ? pcsim::keys::End : pcsim::keys::Home;
}

pcsim::LiveMachine Started(const std::vector<uint8_t>& program) {
  pcsim::MachineSettings settings;
  settings.recordSnapshots = false;
  pcsim::LiveMachine live(settings);
  std::string error;
  if (!live.start(program, error)) {
    std::cerr << "preview_bench: " << error << '\n';
    std::exit(1);
  }
  return live;
}

// Keys handed to the live machine alone.
double KeysPerSecond(const std::vector<uint8_t>& program) {
  pcsim::LiveMachine live = Started(program);
  const auto begin = Clock::now();
  for (int i = 0; i < Keys; ++i) live.press(Alternate(i));
  return Keys / std::chrono::duration<double>(Clock::now() - begin).count();
}

// A key, then the page painted and the terminal brought up to date, its output
// going to /dev/null as a 256-colour terminal of 80 x 26.
struct Redraw {
  double average = 0;  // ms
  double longest = 0;
};

Redraw KeyToRedrawMilliseconds(const std::vector<uint8_t>& program) {
  setenv("TERM", "xterm-256color", 1);
  setenv("LINES", "26", 1);
  setenv("COLUMNS", "80", 1);
  FILE* output = std::fopen("/dev/null", "w");
  FILE* input = std::fopen("/dev/null", "r");
  terminal::TerminalScreen screen;
  std::string error;
  if (!output || !input || !screen.open(error, output, input)) {
    std::cerr << "preview_bench: " << error << '\n';
    std::exit(1);
  }
  pcsim::LiveMachine live = Started(program);
  Redraw redraw;
  const auto begin = Clock::now();
  for (int i = 0; i < Keys; ++i) {
    const auto keyBegin = Clock::now();
    live.press(Alternate(i));
    screen.paint(live.page(), false);
    screen.showStatus(" VGA colour | keys: " + std::to_string(i + 1));
    screen.placeCursor(live.cursor(), live.cursorShape());
    screen.update();
    redraw.longest = std::max(redraw.longest, Milliseconds(Clock::now() - keyBegin));
  }
  redraw.average = Milliseconds(Clock::now() - begin) / Keys;
  screen.close();
  std::fclose(output);
  std::fclose(input);
  return redraw;
}

picture::Font LoadFont() {
  std::string error;
  auto font = picture::ReadPsfFont(picture::DefaultFontPath, error);
  if (!font) {
    std::cerr << "preview_bench: " << error << '\n';
    std::exit(1);
  }
  return *font;
}

double PngMilliseconds(const pcsim::Page& page, const picture::Font& font,
                       const std::string& path) {
  const auto begin = Clock::now();
  for (int i = 0; i < Pictures; ++i) {
    std::string error;
    const auto png = picture::EncodePng(picture::DrawScreen(page, false, font), error);
    std::FILE* file = png ? std::fopen(path.c_str(), "wb") : nullptr;
    if (!file || std::fwrite(png->data(), 1, png->size(), file) != png->size() ||
        std::fclose(file) != 0) {
      std::cerr << "preview_bench: cannot write " << path << ": " << error << '\n';
      std::exit(1);
    }
  }
  return Milliseconds(Clock::now() - begin) / Pictures;
}

}  // namespace

int main() {
  const std::vector<uint8_t> largest = LargestText();
  const std::string sampleText = [] {
    std::FILE* file = std::fopen(SAMPLE_TEXT_PATH, "rb");
    std::string text;
    for (int c; file && (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    if (file) std::fclose(file);
    return text;
  }();
  const std::vector<uint8_t> sample = viewer_test::Generate(sampleText, {"/e"});
  const picture::Font font = LoadFont();
  const pcsim::Page firstPage = Started(sample).page();

  const Redraw redraw = KeyToRedrawMilliseconds(largest);
  const double keysPerSecond = KeysPerSecond(largest);
  const std::string scratch =
      std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/preview_bench.png";
  const double png = PngMilliseconds(firstPage, font, scratch);
  std::remove(scratch.c_str());

  std::string error;
  const auto dosbox = picture::ReadPng(DOSBOX_PICTURE, error);
  const picture::Picture eightWide = picture::DrawScreen(firstPage, false, font, 8);

  std::printf("| Measure | Figure |\n|---|---:|\n");
  std::printf(
      "| Keys per second, live machine alone, 31,000 one-character lines, End and Home alternating "
      "| %.0f |\n",
      keysPerSecond);
  std::printf(
      "| Key to redrawn terminal (ncurses output to /dev/null), same text: average, ms | %.2f |\n",
      redraw.average);
  std::printf("| the same, the longest of %d keys, ms | %.2f |\n", Keys, redraw.longest);
  std::printf("| PNG of a screen (draw and write), ms | %.2f |\n", png);
  if (dosbox)
    std::printf(
        "| Sample's first page at 640 x 400 against the README's DOSBox picture, pixels apart | "
        "%zu |\n",
        picture::PixelsApart(eightWide, *dosbox));
  else
    std::printf("| DOSBox picture | %s |\n", error.c_str());
  return 0;
}
