// The emulated PC for the web page, behind a C interface that the page's worker
// calls: start a program, press keys one at a time, read the screen at each stop.
// The live machine throws nothing, so nothing crosses this C boundary but values.
#include <stdint.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/code_page_fonts/code_page_fonts.hpp"
#include "common/code_pages/code_pages.hpp"
#include "dos/program_loader.hpp"
#include "pcsim/live_machine.hpp"
#include "quillet/making/font_carrying.hpp"
#include "quillet/picture/screen_picture.hpp"

namespace {

using namespace quillet::pcsim;

enum class State : int { Waiting = 0, Exited = 1, Fault = 2, Refused = 3 };

struct Session {
  std::optional<LiveMachine> machine;
  std::string refusal;  // why the start was refused
  Page page;            // the page at the last stop
  // The character generator's block 0 at the start and at the last stop, on an
  // EGA or VGA; empty on a CGA or MDA.  fontLoaded: the program has changed it.
  std::vector<uint8_t> startGlyphs;
  std::vector<uint8_t> glyphs;
  bool fontLoaded = false;
  // The code page of the font the program carries, which its screen shows while
  // that font is loaded: code page 437 otherwise.
  const quillet::code_pages::CodePage* carriedCodePage = nullptr;
};

Session session;

State StateNow() {
  if (!session.machine || !session.machine->started()) return State::Refused;
  switch (session.machine->stop()) {
    case Stop::WaitingForKey:
      return State::Waiting;
    case Stop::Exited:
      return State::Exited;
    case Stop::Fault:
      break;
  }
  return State::Fault;
}

int AfterRun() {
  if (session.machine && session.machine->started()) {
    session.page = session.machine->page();
    session.glyphs = session.machine->glyphs();
    session.fontLoaded = !session.glyphs.empty();
    if (!session.fontLoaded) session.glyphs = session.startGlyphs;
  }
  return static_cast<int>(StateNow());
}

// The slots of the character generator holding 256 glyphs of `height` lines.
std::vector<uint8_t> GlyphSlots(const uint8_t* glyphs, size_t height) {
  constexpr size_t SlotBytes = 32;
  std::vector<uint8_t> slots(256 * SlotBytes, 0);
  for (size_t glyph = 0; glyph < 256; ++glyph)
    std::copy_n(glyphs + glyph * height, height, slots.begin() + glyph * SlotBytes);
  return slots;
}

// What the character generator holds at the start, as quillet shot starts it:
// on a VGA the console font; on an EGA, whose text modes have 14-line cells,
// code page 437's 14-line glyphs of the fonts the carried ones come from.
std::vector<uint8_t> StartGlyphs(Adapter adapter, const uint8_t* consoleFont) {
  const int height = CharacterHeight(adapter);
  if (height == 0 || !consoleFont) return {};
  if (height == static_cast<int>(quillet::code_page_fonts::ShortHeight)) {
    const auto* font = quillet::code_page_fonts::FontOf(quillet::code_pages::DefaultCodePage);
    return GlyphSlots(font->shorter.data(), quillet::code_page_fonts::ShortHeight);
  }
  return GlyphSlots(consoleFont, 16);
}

}  // namespace

extern "C" {

// Starts program on a fresh PC: adapter as pcsim's --machine names it ("vga",
// "ega", "ega-mono", "cga", "mda"); tail
// the command tail (" /s"); budget the instructions the start and each key may
// take; anyProgram lets the program write anywhere in conventional memory, as
// any small .COM program may, instead of only where a generated file writes;
// consoleFont the screen's 256 glyphs of 16 lines (4,096 bytes), which a VGA's
// character generator holds at the start, as quillet shot starts it.
// Returns the state: 0 waiting for a key, 1 ended, 2 fault, 3 refused.
int PcStart(const uint8_t* program, uint32_t size, const char* adapter, const char* tail,
            uint32_t budget, int anyProgram, const uint8_t* consoleFont) {
  session.machine.reset();
  session.refusal.clear();
  session.page = Page{};
  session.startGlyphs.clear();
  session.glyphs.clear();
  session.fontLoaded = false;
  session.carriedCodePage = nullptr;
  const std::optional<Adapter> named = AdapterNamed(adapter);
  if (!named) {
    session.refusal = "the machine is not known";
    return static_cast<int>(State::Refused);
  }
  MachineSettings settings;
  settings.adapter = *named;
  settings.commandTail = tail;
  settings.instructionBudget = budget;
  settings.recordSnapshots = false;
  if (anyProgram) settings.writableAreas = ConventionalMemoryAreas();
  session.startGlyphs = StartGlyphs(settings.adapter, consoleFont);
  settings.startGlyphs = session.startGlyphs;
  const std::span<const uint8_t> bytes(program, size);
  if (const auto font = quillet::making::FindCarriedFont(bytes))
    session.carriedCodePage = quillet::code_pages::Find(font->codePage);
  session.machine.emplace(std::move(settings));
  if (!session.machine->start(bytes, session.refusal)) return static_cast<int>(State::Refused);
  return AfterRun();
}

// Types one key, named as pcsim names keys ("PgDn", "Esc", "x").  Returns the
// state as PcStart does, or -1 for a name that is no key.
int PcPressNamed(const char* name) {
  const std::optional<Key> key = ParseKey(name);
  if (!key) return -1;
  if (StateNow() == State::Waiting) session.machine->press(*key);
  return AfterRun();
}

// The largest .COM program DOS loads into its segment, in bytes.
uint32_t PcLargestProgram() {
  return static_cast<uint32_t>(MaxComProgram);
}

// Display page 0 at the last stop as 80 x 25 pairs of character and attribute.
const uint8_t* PcPage() {
  return session.page.bytes.data();
}

// The page's 25 rows as UTF-8 text, each ended by a line feed: the letters of
// the code page whose font the program loaded, as quillet view shows them, or
// of code page 437.
const char* PcPageText() {
  static std::string text;
  text.clear();
  const quillet::code_pages::CodePage& codePage = session.fontLoaded && session.carriedCodePage
                                                      ? *session.carriedCodePage
                                                      : quillet::code_pages::Cp437();
  for (int row = 0; row < ScreenRows; ++row)
    text += quillet::code_pages::ToUtf8(codePage, session.page.rowText(row)) + "\n";
  return text.c_str();
}

// The character generator's block 0 at the last stop (256 slots of 32 bytes):
// the glyphs an EGA or VGA shows; null on a CGA or MDA, whose font is fixed.
const uint8_t* PcGlyphs() {
  return session.glyphs.empty() ? nullptr : session.glyphs.data();
}

// The scan lines of a character on the adapter: 16 on the VGA, 14 on the EGA,
// 0 for the CGA's and MDA's fixed fonts.
int PcCharacterHeight() {
  return session.machine ? CharacterHeight(session.machine->settings().adapter) : 0;
}

// The pixels of a cell's width on the adapter's screen: 8 on a colour EGA, 9 on
// the others, as quillet shot draws them.
int PcCellWidth() {
  return session.machine ? quillet::picture::CellWidth(session.machine->settings().adapter)
                         : quillet::picture::VgaCellWidth;
}

int PcCursorRow() {
  return StateNow() == State::Refused ? 0 : session.machine->cursor().row;
}
int PcCursorColumn() {
  return StateNow() == State::Refused ? 0 : session.machine->cursor().column;
}
// The cursor is hidden when its start line has bit 5 set, as the CRT controller takes it.
int PcCursorVisible() {
  return StateNow() != State::Refused && (session.machine->cursorShape().startLine & 0x20) == 0;
}
int PcExitCode() {
  return StateNow() == State::Exited ? session.machine->exitCode() : 0;
}
double PcInstructions() {
  return StateNow() == State::Refused
             ? 0
             : static_cast<double>(session.machine->counters().instructions);
}
int PcKeysTaken() {
  return StateNow() == State::Refused ? 0 : static_cast<int>(session.machine->keysTaken());
}
// Why the program was stopped or refused, for people; "" otherwise.
const char* PcFault() {
  static std::string text;
  if (StateNow() == State::Refused)
    text = session.refusal;
  else if (StateNow() == State::Fault)
    text = std::string(NameOf(session.machine->fault())) + ": " + session.machine->faultDetail();
  else
    text.clear();
  return text.c_str();
}

}  // extern "C"
