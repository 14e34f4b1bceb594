/*
 * Holds the inputs for the Viewer runs: each case function returns fresh cases that join a text
 * and a command tail with a key sequence and a place for the output. The text builders count on 80
 * columns, text on rows 0 to 23 and the legend on row 24, so their loop bounds decide on which row
 * a long line falls. Each key sequence ends in Esc, which ends the Viewer. Tests pick many of the
 * cases by index, so the order and number of cases in a table matter to them.
 */
#include "tests/dosbox_viewer/viewer_cases.hpp"

#include "harness/support/viewer_run.hpp"

namespace quillet::dosbox_viewer_test {

namespace keys = pcsim::keys;
using namespace std::string_literals;
using pcsim::Key;
using viewer_test::NumberedLines;

namespace {

std::string Repeated(char c, size_t count) {
  // The count comes first in this constructor. Swapped arguments would still compile: 'b' and 79
  // would give 98 letters 'O' instead of 79 letters 'b'.
  return std::string(count, c);
}

const std::vector<Key> TwoPages{keys::PgDn, keys::Up, keys::End, keys::Esc};

const std::vector<Key> Paging{keys::PgDn, keys::End, keys::Up, keys::Esc};

const std::vector<Key> UpperCaseLetters{
    Key::character('Q'), Key::character('Q'), Key::character('I'), Key::character('H'),
    Key::character('P'), Key::character('G'), Key::character('O'), keys::Esc};

// Any key pages on in pause-only mode.
const std::vector<Key> AnyKeys{Key::character(' '), Key::character('a'), keys::PgUp, keys::Home,
                               keys::Enter,         Key::character('x'), keys::Esc};

// Lines of 78, 79, 80 and 5 characters, short lines, and on row 23 another of
// 80, which on the console leaves the cursor on row 24 without a scroll.
std::string RowWidthText() {
  std::string text =
      Repeated('a', 78) + "\r\n" + Repeated('b', 79) + "\r\n" + Repeated('c', 80) + "\r\nddddd\r\n";
  for (int line = 4; line < 23; ++line) text += "short " + std::to_string(line) + "\r\n";
  text += Repeated('e', 80) + "\r\n";
  for (int line = 24; line < 30; ++line) text += "short " + std::to_string(line) + "\r\n";
  return text;
}

// With tabs expanded, so that lines keep up to 255 characters: a line of 97,
// short lines, a line of 170 on row 23 that is cut at the row's end, before the
// legend, and a last line.
std::string LongLineText() {
  // Of the 92 letters, 12 run over into row 1. The next line has only four characters, so eight of
  // them stay visible behind it and show that the continuation was overwritten and not cleared.
  std::string text = Repeated('x', 92) + "\tz\r\nnext\r\n";
  for (int line = 2; line < 23; ++line) text += "line " + std::to_string(line) + "\r\n";
  // In screen memory 80 of the 170 characters fit on row 23; the rest would land on the legend if
  // the line were not cut.
  text += Repeated('y', 170) + "\r\nlast\r\n";
  return text;
}

// The longest record, 255 characters, as line 23: on row 23 on the first page,
// on row 22 after Down.
std::string LongestOnRow23Text() {
  std::string text = viewer_test::NumberedLines(23) + Repeated('w', 255) + "\r\n";
  for (int line = 24; line < 30; ++line) text += "Line " + std::to_string(line) + "\r\n";
  return text;
}

// A line that runs past row 24 through /s on the console: the console scrolls.
std::string ScrollingText() {
  std::string text;
  for (int line = 0; line < 23; ++line) text += "line " + std::to_string(line) + "\r\n";
  // The long line starts on row 23. Its 170 characters fill rows 23 and 24 and leave ten over,
  // which need a row the screen does not have.
  return text + std::string(170, 'y') + "\r\nlast\r\n";
}

}  // namespace

// At 24 lines a page, 100 lines make five pages, so the fifth PgDn asks for more than the text
// holds. The two Down keys after End do the same from the last page.
const std::vector<Key> PagingTourKeys{keys::PgDn, keys::PgDn, keys::PgDn, keys::PgDn, keys::PgDn,
                                      keys::PgUp, keys::PgUp, keys::Up,   keys::Down, keys::Home,
                                      keys::End,  keys::Down, keys::Down, keys::Esc};

// PgDn comes last before Esc, so the case also shows that paging still works after the keys that
// are not paging keys.
const std::vector<Key> OtherKeys{keys::Left,
                                 keys::Right,
                                 Key::scan(0x3B),  // F1
                                 keys::Ins,
                                 keys::Del,
                                 Key::scan(0x76),  // Ctrl-PgDn
                                 Key::scan(0x77),  // Ctrl-Home
                                 Key::character('q'),
                                 Key::character('g'),
                                 keys::Enter,
                                 Key::character(0x03),  // Ctrl-C
                                 Key::character(' '),
                                 keys::PgDn,
                                 keys::Esc};

// Used on texts of 30, 24, 5 and 0 lines: six more than a page, exactly a page, less than one and
// none. The repeated PgDn and the Down after End therefore press against the end of the text.
const std::vector<Key> ShortTextKeys{keys::PgDn, keys::PgDn, keys::PgDn, keys::PgUp, keys::Up,
                                     keys::Down, keys::Home, keys::End,  keys::Down, keys::Esc};

const std::vector<Key> Record255Keys = [] {
  std::vector<Key> downs(12, keys::Down);
  downs.push_back(keys::End);
  downs.push_back(keys::Esc);
  return downs;
}();

// Text and keys are the same in the three cases, so only the way of output differs.
// ExtendedViewerCases reuses them.
std::vector<ViewerCase> PagingTourCases() {
  const std::vector<Key>& keys = PagingTourKeys;
  const std::string text = NumberedLines(100);
  return {
      {"screen memory", text, {}, "", keys, Output::Screen},
      {"/s on the console", text, {}, " /s", keys, Output::Screen},
      {"/s into a file", text, {}, " /s", keys, Output::File},
  };
}

std::vector<ViewerCase> KeyCases() {
  const std::vector<Key>& paging = ShortTextKeys;
  return {
      {"other keys", NumberedLines(100), {}, "", OtherKeys, Output::Screen},
      {"upper-case letters", NumberedLines(100), {}, "", UpperCaseLetters, Output::Screen},
      {"Esc first", NumberedLines(100), {}, "", {keys::Esc}, Output::Screen},
      {"Esc first, /s", NumberedLines(100), {}, " /s", {keys::Esc}, Output::File},
      {"30 lines", NumberedLines(30), {}, "", paging, Output::Screen},
      {"24 lines", NumberedLines(24), {}, "", paging, Output::Screen},
      {"5 lines", NumberedLines(5), {}, "", paging, Output::Screen},
      {"5 lines, /s", NumberedLines(5), {}, " /s", paging, Output::File},
      {"no line", "", {}, "", paging, Output::Screen},
      {"no line, /s", "", {}, " /s", paging, Output::File},
  };
}

// ExtendedViewerCases takes the first case by position, so the one into a file has to stay in
// front.
std::vector<ViewerCase> PauseOnlyCases() {
  const std::string text = NumberedLines(100);
  return {
      {"/p into a file", text, {}, " /p", AnyKeys, Output::File},
      {"/p on the console, from row 24",
       text,
       {},
       " /p",
       AnyKeys,
       Output::Screen,
       Start::Launcher,
       24},
      {"/p on the console, from row 5",
       text,
       {},
       " /p",
       AnyKeys,
       Output::Screen,
       Start::Launcher,
       5},
      {"/p, Esc first", text, {}, " /p", {keys::Esc}, Output::Screen, Start::Launcher, 24},
  };
}

// The modes fit a reading by position. As second character, c or p is an option by itself; if the
// second character is a slash, the third may be s, c or p. So "/s" and " s" both give help, having
// s in second place, and "  /s" does too, having a blank there.
const std::vector<TailCase> Tails{
    {"", Mode::ScreenMemory},
    {" /s", Mode::StandardOutput},
    {" /c", Mode::ScreenMemory},
    {" c", Mode::ScreenMemory},
    {" copy", Mode::ScreenMemory},
    {" /p", Mode::PauseOnly},
    {" p", Mode::PauseOnly},
    {" print", Mode::PauseOnly},
    // One option is read: what follows its letter is not.
    {" /s/c/p", Mode::StandardOutput},
    {" /cs", Mode::ScreenMemory},
    // Typed straight after the name, the letter is the second character.
    {"/c", Mode::ScreenMemory, true},
    {"/p", Mode::PauseOnly, true},
    {"/s", Mode::Help, true},
    {" s", Mode::Help},
    {" /S", Mode::Help},
    {" /C", Mode::Help},
    {" /P", Mode::Help},
    {" /x", Mode::Help},
    {" /", Mode::Help},
    {"  /s", Mode::Help},
    {" ", Mode::Help, true},
};

// Appends to modes without clearing it, so the caller should pass an empty vector if its indexes
// are to match those of the cases. A null pointer leaves the modes out.
std::vector<ViewerCase> TailCases(std::vector<Mode>* modes) {
  std::vector<ViewerCase> cases;
  for (const TailCase& t : Tails) {
    for (const Start start : {Start::Launcher, Start::Prompt}) {
      // Skips before either vector grows, which keeps the two in step. Of 21 tails, four are left
      // out at the prompt, which makes 38 cases.
      if (start == Start::Prompt && t.shellChangesIt) continue;
      const std::string how = start == Start::Launcher ? " through the launcher" : " at the prompt";
      // Standard output goes to a file because the mode is told from what is written there.
      cases.push_back({"\"" + t.tail + "\"" + how,
                       NumberedLines(30),
                       {},
                       t.tail,
                       {keys::Esc},
                       Output::File,
                       start});
      if (modes != nullptr) modes->push_back(t.mode);
    }
  }
  return cases;
}

// The test reads these by index: the first two for the help page, the third for the scrolled one
// and the last three for a refused legend or prompt.
std::vector<ViewerCase> HelpAndClosedOutputCases() {
  const std::string text = NumberedLines(30);
  return {
      {"help on the console", text, {}, " /x", {keys::Esc}, Output::Screen, Start::Prompt},
      {"help through the launcher", text, {}, " /x", {keys::Esc}, Output::Screen},
      // From the bottom row, where the prompt usually is, the console scrolls.
      {"help from row 24", text, {}, " /x", {keys::Esc}, Output::Screen, Start::Launcher, 24},
      {"help, refused", text, {}, " /x", {keys::Esc}, Output::Closed},
      {"legend refused", text, {}, "", {keys::Esc}, Output::Closed},
      {"prompt refused", text, {}, " /p", {keys::Esc}, Output::Closed},
      {"legend of /s refused", text, {}, " /s", {keys::Esc}, Output::Closed},
  };
}

// Indexes 0 to 2 share one text and 3 to 5 another, each in screen memory, on the console and into
// a file. The test relies on this order.
std::vector<ViewerCase> RowWidthCases() {
  return {
      {"79 and 80, screen memory", RowWidthText(), {}, "", TwoPages, Output::Screen},
      {"79 and 80, /s on the console", RowWidthText(), {}, " /s", TwoPages, Output::Screen},
      {"79 and 80, /s into a file", RowWidthText(), {}, " /s", TwoPages, Output::File},
      {"over 80, screen memory", LongLineText(), {"/e"}, "", TwoPages, Output::Screen},
      // In 07h, the attribute DOSBox gives every row its console scrolls in,
      // where a PC's BIOS takes the attribute under the cursor (see the
      // departures); then the two show the same.
      {"over 80, /s on the console", LongLineText(), {"/e", "7"}, " /s", TwoPages, Output::Screen},
      {"over 80, /s into a file", LongLineText(), {"/e"}, " /s", TwoPages, Output::File},
      {"255 on row 23, screen memory",
       LongestOnRow23Text(),
       {"/e"},
       "",
       {keys::Down, keys::Esc},
       Output::Screen},
  };
}

std::vector<ViewerCase> Record255Cases() {
  std::string text;
  for (int line = 0; line < 50; ++line) {
    text += "Line " + std::to_string(line) + (line == 10 ? Repeated('z', 248) : "") + "\r\n";
  }
  return {
      {"255, screen memory", text, {"/e"}, "", Record255Keys, Output::Screen},
      {"255, /s into a file", text, {"/e"}, " /s", Record255Keys, Output::File},
  };
}

std::string ControlBytesOnTheConsole() {
  // The s suffix keeps the zero byte: a plain literal would end at it when turned into a string. A
  // hex escape also swallows every hex digit after it, so the character behind one must not be 0
  // to 9 or a to f in either case.
  return "first\r\ntab\there\r\nbell\x07!\r\nback\x08X\r\n"s +
         "nul\x00 and \xFF\r\nglyphs \x01\x02\x18\x19\x7F\xB0\xDB\r\n"s + Repeated('w', 78) +
         "\tx\r\nend\r\n"s;
}

std::string ControlBytesText() {
  // The extra line goes at the end, so the lines before it keep the same rows in both texts.
  return ControlBytesOnTheConsole() + "feed\x0Ahere and \x1B[7m\r\n"s;
}

std::vector<ViewerCase> ControlByteCases() {
  return {
      {"control bytes, screen memory", ControlBytesText(), {}, "", {keys::Esc}, Output::Screen},
      {"control bytes, /s on the console",
       ControlBytesOnTheConsole(),
       {},
       " /s",
       {keys::Esc},
       Output::Screen},
      {"control bytes, /s into a file", ControlBytesText(), {}, " /s", {keys::Esc}, Output::File},
  };
}

std::vector<ViewerCase> AdapterCases() {
  const std::string text = NumberedLines(60);
  return {
      {"default", text, {}, "", Paging, Output::Screen},
      {"/c", text, {}, " /c", Paging, Output::Screen},
      {"/s into a file", text, {}, " /s", Paging, Output::File},
      {"/p on the console", text, {}, " /p", Paging, Output::Screen, Start::Launcher, 24},
      {"bright background", text, {"$9F"}, "", Paging, Output::Screen},
      {"black on black", text, {"0"}, " /s", Paging, Output::Screen},
      {"Esc first", text, {"$4E"}, "", {keys::Esc}, Output::Screen},
  };
}

std::vector<ViewerCase> ConsoleDepartureCases() {
  std::vector<ViewerCase> cases{
      {"the scroll's new row in 07h",
       ScrollingText(),
       {"/e"},
       " /s",
       {keys::PgDn, keys::Esc},
       Output::Screen},
      {"a line feed returns to column 0",
       "first\r\nfeed\x0Ahere\r\nlast\r\n",
       {},
       " /s",
       {keys::Esc},
       Output::Screen},
      {"ANSI escape sequences",
       "plain\r\nesc\x1B[7mreverse\r\n",
       {},
       " /s",
       {keys::Esc},
       Output::Screen},
  };
  // Each case is marked as a departure under its own name, so a case added above needs no marking
  // by hand.
  for (ViewerCase& c : cases) c.dosboxDeparture = c.name;
  return cases;
}

std::vector<ViewerCase> ExtendedViewerCases() {
  // These are copies, so the new names and the extended flag below do not reach the plain tables.
  std::vector<ViewerCase> cases = PagingTourCases();
  cases.push_back(PauseOnlyCases().front());
  for (ViewerCase& c : cases) {
    c.name = "extended, " + c.name;
    c.extended = true;
  }
  // Find, its next match and the one before, go to line and help, in screen
  // memory, on 2,000 lines.
  std::vector<Key> keys{keys::PgDn, Key::character('/')};
  for (char c : std::string("ine 1999")) keys.push_back(Key::character(static_cast<uint8_t>(c)));
  keys.insert(keys.end(), {keys::Enter, Key::character('N'), Key::scan(0x3D), Key::character('G'),
                           Key::character('7'), Key::character('7'), keys::Enter, Key::scan(0x3B),
                           Key::character('x'), keys::Esc});
  ViewerCase find{
      "extended, find, go to line, help", NumberedLines(2000), {}, "", keys, Output::Screen};
  // Added after the loop, so this case sets its flag and carries its prefix itself.
  find.extended = true;
  cases.push_back(find);
  return cases;
}

// Call this only once static initialisation is over: the tables copy key vectors defined at
// namespace scope, which another file's initialiser could find not yet built.
std::vector<CaseTable> ViewerTables() {
  return {
      {"PagingTour", PagingTourCases()},
      {"Keys", KeyCases()},
      {"PauseOnly", PauseOnlyCases()},
      {"Tails", TailCases()},
      {"HelpAndClosedOutput", HelpAndClosedOutputCases()},
      {"RowWidth", RowWidthCases()},
      {"Record255", Record255Cases()},
      {"ControlBytes", ControlByteCases()},
      {"Adapters", AdapterCases()},
  };
}

}  // namespace quillet::dosbox_viewer_test
