// Pages through DOS standard output (/s and /p): the bytes written, the line
// ends by line length, and the cursor at the top left before each page.
#include <gtest/gtest.h>

#include "harness/support/viewer_run.hpp"

namespace quillet::viewer_test {
namespace {

namespace keys = pcsim::keys;

const std::string Legend =
    "Active Keys: PgDn     PgUp     Home    End    \x18     \x19                  Esc:EXIT";
const std::string Prompt = "           Press Any Key to Continue                      ESC to Quit";

// Lines of the lengths around the row width, then numbered lines to 30; line
// ends are CR LF for lines up to 79 characters and nothing from 80 on.
struct Text {
  std::vector<std::string> lines;

  static Text build(bool expandTabs) {
    Text text;
    std::vector<size_t> lengths{1, 78, 79, 80};
    if (expandTabs) lengths.insert(lengths.end(), {81, 159, 160, 255});
    for (size_t n = 0; n < lengths.size(); ++n)
      text.lines.push_back(std::string(lengths[n], static_cast<char>('a' + n)));
    while (text.lines.size() < 30)
      text.lines.push_back("Line " + std::to_string(text.lines.size()));
    return text;
  }
  std::string file() const {
    std::string file;
    for (const std::string& line : lines) file += line + "\r\n";
    return file;
  }
  std::string output(size_t first, size_t last) const {
    std::string out;
    for (size_t line = first; line <= last; ++line)
      out += lines[line] + (lines[line].size() < 80 ? "\r\n" : "");
    return out;
  }
};

TEST(StandardOutput, CarriesTheLegendAndThePagesWithLineEndsByLength) {
  for (const bool expandTabs : {false, true}) {
    for (const char* tail : {" /s", " /p"}) {
      SCOPED_TRACE(std::string(tail) + (expandTabs ? " with tabs expanded" : ""));
      const Text text = Text::build(expandTabs);
      pcsim::MachineSettings settings = With({keys::PgDn, keys::Up, keys::Esc}, tail);
      settings.standardOutput = pcsim::StandardOutput::Captured;
      const pcsim::RunReport result =
          RunViewer(Generate(text.file(), expandTabs ? std::vector<std::string>{"/e"}
                                                     : std::vector<std::string>{}),
                    settings);
      ASSERT_EQ(result.stop, pcsim::Stop::Exited);
      EXPECT_EQ(result.exitCode, 0);
      // Pause-only mode pages on with every key: Up acts as PgDn there.
      const std::string expected =
          std::string(tail) == " /s"
              ? Legend + text.output(0, 23) + text.output(24, 29) + text.output(5, 28)
              : Prompt + text.output(0, 23) + text.output(24, 29) + text.output(6, 29);
      EXPECT_EQ(result.standardOutput, expected);
    }
  }
}

// On the console every page starts at the top left, whatever the last one
// left the cursor; a line of 79 characters ends its row like a shorter one.
TEST(StandardOutput, StartsEveryPageAtTheTopLeftOfTheConsole) {
  std::string file = std::string(79, 'n') + "\r\n" + std::string(80, 'e') + "\r\n";
  for (int line = 2; line < 30; ++line) file += "Line " + std::to_string(line) + "\r\n";
  const pcsim::RunReport result =
      RunViewer(Generate(file), With({keys::PgDn, keys::Home, keys::Down, keys::PgDn}, " /s"));
  ASSERT_EQ(result.snapshots.size(), 5u);

  const pcsim::Page first = result.snapshots[0].page;
  EXPECT_EQ(first.rowText(0), std::string(79, 'n') + " ");
  EXPECT_EQ(first.rowText(1), std::string(80, 'e'));
  EXPECT_EQ(RowFrom(first, 2, 0).substr(0, 7), "Line 2 ");
  EXPECT_EQ(result.snapshots[0].cursor, (pcsim::CursorPosition{24, 0}));

  EXPECT_EQ(LinesOnRows(result.snapshots[1].page), Lines(24, 29));
  EXPECT_EQ(result.snapshots[1].cursor, (pcsim::CursorPosition{6, 0}));
  EXPECT_EQ(result.snapshots[2].page.rowText(0), first.rowText(0));
  EXPECT_EQ(result.snapshots[2].page.rowText(1), first.rowText(1));
  EXPECT_EQ(result.snapshots[3].page.rowText(0), std::string(80, 'e'));
  EXPECT_EQ(LinesOnRows(result.snapshots[4].page), Lines(25, 29));
  for (const pcsim::Snapshot& snapshot : result.snapshots)
    EXPECT_EQ(snapshot.page.rowText(24), Legend + " ");
}

// A line longer than a row wraps on the console, and the next line follows
// right behind its end.
TEST(StandardOutput, LetsTheConsoleWrapALongLine) {
  const std::string file = std::string(100, 'w') + "\r\nLine 1\r\nLine 2\r\n";
  const pcsim::RunReport result = RunViewer(Generate(file, {"/e"}), With({}, " /s"));
  const pcsim::Page page = result.snapshots.at(0).page;
  EXPECT_EQ(page.rowText(0), std::string(80, 'w'));
  EXPECT_EQ(page.rowText(1), std::string(20, 'w') + "Line 1" + std::string(54, ' '));
  EXPECT_EQ(page.rowText(2).substr(0, 7), "Line 2 ");
}

// The prompt goes wherever the cursor stood at the start: on row 24 it stays
// under the pages; higher up, the first page's clear removes it.
TEST(PauseOnlyMode, ShowsThePromptWhereTheCursorStood) {
  const std::vector<uint8_t> program = Generate(NumberedLines(30));
  pcsim::MachineSettings settings = With({keys::PgDn}, " /p");
  const pcsim::RunReport onRow24 = RunViewer(program, settings);
  for (const pcsim::Snapshot& snapshot : onRow24.snapshots)
    EXPECT_EQ(snapshot.page.rowText(24), Prompt + std::string(11, ' '));

  settings.startCursor = {10, 0};
  const pcsim::RunReport onRow10 = RunViewer(program, settings);
  const pcsim::Page page = onRow10.snapshots.at(0).page;
  EXPECT_EQ(LinesOnRows(page), Lines(0, 23));
  EXPECT_EQ(page.rowText(24), std::string(80, ' '));
}

}  // namespace
}  // namespace quillet::viewer_test
