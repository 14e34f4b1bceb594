// pcsim's printout of the screen as a user runs it: the built programs in a
// temporary folder.  A program that carries its font shows its code page's
// letters wherever the font is loaded (an EGA or VGA), and code page 437's
// wherever it is not (a CGA or MDA, or the file made without its font), as
// quillet view shows them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "harness/support/files.hpp"
#include "harness/support/process.hpp"

namespace quillet::previews_test {
namespace {

using test_support::ProcessOptions;
using test_support::ProcessResult;
using test_support::RunProcess;
using test_support::TemporaryDirectory;

// The first line of the printed screen (the first after its top rule), without
// its frame and trailing blanks.
std::string FirstRow(const std::string& printout, size_t snapshot = 0) {
  size_t at = 0;
  for (size_t i = 0; i <= snapshot; ++i) at = printout.find("\n+---", at) + 1;
  const size_t start = printout.find("\n|", at) + 2;
  std::string row = printout.substr(start, printout.find("|\n", start) - start);
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

struct PrintoutCase {
  const char* text;     // in fixtures/
  const char* machine;  // pcsim's --machine
  bool font;            // made with its font
  bool inItsLetters;    // the first row in the code page's letters, else in 437's
};

void PrintTo(const PrintoutCase& c, std::ostream* out) {
  *out << c.text << " on " << c.machine << (c.font ? " with its font" : " without its font");
}

class Printout : public ::testing::TestWithParam<PrintoutCase> {};

TEST_P(Printout, ShowsTheCodePagesLettersWhereTheFontIsLoaded) {
  const PrintoutCase& c = GetParam();
  TemporaryDirectory dir;
  ProcessOptions options;
  options.directory = dir.path();
  const std::string text = std::string(PREVIEW_TEST_SOURCE_DIR) + "/fixtures/" + c.text;
  // The program with its font and without it, in the same bytes: its letters,
  // and what a screen without the code page's glyphs shows, code page 437.
  ASSERT_EQ(RunProcess({QUILLET_PATH, "make", text, "-o", "FONT.COM", "-q"}, options).exitCode, 0);
  ASSERT_EQ(RunProcess({QUILLET_PATH, "make", text, "-o", "PLAIN.COM", "-q", "--no-font"}, options)
                .exitCode,
            0);
  const std::string letters =
      RunProcess({QUILLET_PATH, "text", "FONT.COM"}, options).standardOutput;
  const std::string as437 =
      RunProcess({QUILLET_PATH, "text", "PLAIN.COM", "--codepage", "437"}, options).standardOutput;
  ASSERT_NE(letters.substr(0, letters.find('\n')), as437.substr(0, as437.find('\n')));

  const ProcessResult run = RunProcess(
      {PCSIM_PATH, "--every-key", "--machine", c.machine, c.font ? "FONT.COM" : "PLAIN.COM"},
      options);
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  const std::string expected = c.inItsLetters ? letters : as437;
  // The screen at the key request, printed once as a snapshot and once at the end.
  EXPECT_EQ(FirstRow(run.standardOutput, 0), expected.substr(0, expected.find('\n')));
  EXPECT_EQ(FirstRow(run.standardOutput, 2), FirstRow(run.standardOutput, 0));
}

INSTANTIATE_TEST_SUITE_P(Machines, Printout,
                         ::testing::Values(PrintoutCase{"russian.txt", "vga", true, true},
                                           PrintoutCase{"russian.txt", "ega-mono", true, true},
                                           PrintoutCase{"greek.txt", "vga", true, true},
                                           PrintoutCase{"russian.txt", "cga", true, false},
                                           PrintoutCase{"greek.txt", "mda", true, false},
                                           PrintoutCase{"russian.txt", "vga", false, false}),
                         [](const auto& info) {
                           std::string name = std::string(info.param.text).substr(0, 7) + "_" +
                                              info.param.machine +
                                              (info.param.font ? "" : "_nofont");
                           for (char& c : name) c = (c == '-' || c == '.') ? '_' : c;
                           return name;
                         });

}  // namespace
}  // namespace quillet::previews_test
