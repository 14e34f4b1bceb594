// quillet view: the live player.  The generated file runs on the emulated PC; the
// terminal shows its screen and hands it the keys typed, until it ends.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iostream>

#include "common/code_pages/code_pages.hpp"
#include "pcsim/live_machine.hpp"
#include "quillet/cli/command.hpp"
#include "quillet/making/font_carrying.hpp"
#include "quillet/preview/preview_options.hpp"
#include "quillet/terminal/terminal_keys.hpp"
#include "quillet/terminal/terminal_screen.hpp"

namespace quillet::cli {
namespace {

constexpr int ExitFailure = 1;

using preview::FaultPlace;
using preview::FaultText;

struct ViewOptions {
  pcsim::ProgramRunOptions run;
};

// Builds the line below the picture, for example "keys: 12 | F12 leaves" behind the adapter's
// name. The hint follows the machine's state and has to agree with the keys on which Play leaves
// its loop.
std::string Status(const pcsim::LiveMachine& live, const std::string& note) {
  std::string text = " " + std::string(pcsim::NameOf(live.settings().adapter)) +
                     " | keys: " + std::to_string(live.keysTaken()) + " | ";
  switch (live.stop()) {
    case pcsim::Stop::WaitingForKey:
      text += "F12 leaves";
      break;
    case pcsim::Stop::Exited:
      text += "exit code " + std::to_string(live.exitCode()) + " | any key leaves";
      break;
    case pcsim::Stop::Fault:
      // The reason's name and place first: a long detail may run past the line.
      text += "stopped: " + std::string(pcsim::NameOf(live.fault())) + " at " +
              FaultPlace(live.report()) + " | any key leaves | " + live.faultDetail();
      break;
  }
  if (!note.empty()) text += " | " + note;
  return text;
}

// Each pass paints the machine's present state, waits for one key and hands it over, so the effect
// of a key shows at the top of the next pass. The machine must have been started and the screen
// opened before.
int Play(pcsim::LiveMachine& live, terminal::TerminalScreen& screen,
         const code_pages::CodePage& codePage) {
  const bool monochrome = pcsim::IsMonochrome(live.settings().adapter);
  std::string note;
  for (;;) {
    // While the terminal is too small nothing is painted, but keys are still read and still reach
    // the program.
    if (screen.fits()) {
      screen.paint(live.page(), monochrome, codePage);
      screen.showStatus(Status(live, note));
      screen.placeCursor(live.cursor(), live.cursorShape());
    }
    screen.update();
    // A note set for an ignored key is painted in the following pass and dropped here, so it lasts
    // until the next key.
    note.clear();
    const auto key = screen.nextKey();
    if (!key) return ExitFailure;  // the terminal went away
    // A resize arrives as a key event too. It is handled ahead of the leave test, so that resizing
    // the window does not end the player after the program has stopped.
    if (key->resized) {
      if (!screen.fits()) note = "the terminal is smaller than 80 x 26";
      continue;
    }
    // Once the program has exited or faulted it waits for no key, and whatever is pressed leaves;
    // until then its last screen stays up.
    if (!live.waitingForKey() || key->leave) break;
    if (auto pcKey = terminal::PcKeyOf(key->isFunctionKey, key->code))
      live.press(*pcKey);
    else
      note = "no PC key for that one, ignored";
  }
  // The program's own exit code appears only in the status line: a program that ends with code 5
  // still gives 0 here, as does leaving with F12.
  return live.stop() == pcsim::Stop::Fault ? ExitFailure : 0;
}

int RunView(const ViewOptions& options) {
  // Both are needed, as the keys come from one and the picture goes to the other. Tested before
  // the program is loaded or the screen opened.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::cerr << "quillet view: standard input and output must be a terminal; "
                 "quillet shot makes a picture of the screen instead\n";
    return ExitFailure;
  }
  auto prepared = preview::PrepareRun(options.run, "quillet view");
  if (!prepared) return ExitFailure;
  pcsim::MachineSettings settings = prepared->settings;
  settings.recordSnapshots = false;  // a long session needs none
  terminal::TerminalScreen screen;
  std::string error;
  if (!screen.open(error)) {
    std::cerr << "quillet view: " << error << "; quillet shot makes a picture instead\n";
    return ExitFailure;
  }
  pcsim::LiveMachine live(settings);
  if (!live.start(prepared->program, error)) {
    screen.close();
    std::cerr << "quillet view: " << error << '\n';
    return ExitFailure;
  }
  // A program that carries its font shows its code page's letters on an EGA or
  // VGA, whose character generator it loads; other screens keep code page 437.
  const auto font = making::FindCarriedFont(prepared->program);
  // Null when no font is carried, when the adapter has no character height, or when the font's
  // page is unknown; Play then gets code page 437.
  const code_pages::CodePage* codePage = font && pcsim::CharacterHeight(settings.adapter) > 0
                                             ? code_pages::Find(font->codePage)
                                             : nullptr;
  const int status = Play(live, screen, codePage ? *codePage : code_pages::Cp437());
  // The screen is closed before the fault is printed, as in the failed start above, so the message
  // does not land in the player's picture. It repeats the fault because the status line is gone by
  // then.
  screen.close();
  if (live.stop() == pcsim::Stop::Fault)
    std::cerr << "quillet view: the program stopped: " << FaultText(live.report()) << '\n';
  return status;
}

}  // namespace

Command AddViewCommand(CLI::App& parent) {
  // Shared with the run lambda, because parsing fills the options only after this function has
  // returned.
  auto options = std::make_shared<ViewOptions>();
  Command command;
  command.app = parent.add_subcommand(
      "view", "Run a generated file live in the terminal on the emulated PC, with real keys");
  pcsim::AddProgramRunOptions(*command.app, options->run, {});
  command.app->footer(
      "Keys: PgUp PgDn arrows Home End Esc, letters and digits, F1-F10 reach the program; "
      "F12 leaves the player.  The terminal needs at least 80 x 26 cells.");
  command.run = [options] { return RunView(*options); };
  return command;
}

}  // namespace quillet::cli
