// The extended Viewer in DOSBox: the paging tour and pause-only mode as the
// standard Viewer's, and on a text of about 500 KB, unpacked behind the program,
// find, next match, go to line, help and save, each screen held against the
// emulated PC's.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness/support/viewer_run.hpp"
#include "tests/dosbox_viewer/case_runs.hpp"
#include "tests/dosbox_viewer/viewer_cases.hpp"

namespace quillet::dosbox_viewer_test {
namespace {

using pcsim::Key;
using viewer_test::Lines;
namespace keys = pcsim::keys;

TEST(ExtendedViewer, PagesFindsAndJumpsAsTheEmulatedPc) {
  const std::vector<CaseRuns> runs = RunOnBoth(dosbox::VideoCard::Vga, ExtendedViewerCases());
  ASSERT_FALSE(runs.empty());
  const std::vector<std::vector<int>> pages = PagesAtKeyRequests(runs[0].dosbox);
  ASSERT_GE(pages.size(), 2u);
  EXPECT_EQ(pages[0], Lines(0, 23));
  EXPECT_EQ(pages[1], Lines(24, 47));
}

std::vector<Key> Typed(const std::string& text) {
  std::vector<Key> typed;
  for (char c : text) typed.push_back(Key::character(static_cast<uint8_t>(c)));
  typed.push_back(keys::Enter);
  return typed;
}

std::string LongText(size_t bytes) {
  std::string text;
  for (int line = 0; text.size() < bytes; ++line)
    text += "Line " + std::to_string(line) + " of a long text, with words to look for\r\n";
  return text;
}

// Through the launcher, which keeps some memory of its own, a text of 300 KB:
// every screen of find, next match, go to line and help held against the
// emulated PC's.
TEST(ExtendedViewer, FindsAndJumpsInALongText) {
  std::vector<Key> script{keys::PgDn};
  for (const std::vector<Key>& part :
       {Typed("/line 3000 "),
        {Key::character('n')},
        Typed("G4321"),
        {Key::scan(0x3B), Key::character('x'), keys::Home, keys::Esc}})
    script.insert(script.end(), part.begin(), part.end());
  ViewerCase big{"300 KB", LongText(300'000), {}, "", script};
  big.output = Output::Screen;
  big.extended = true;
  const std::vector<CaseRuns> runs = RunOnBoth(dosbox::VideoCard::Vga, {big});
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].dosbox.exitCode, 0);
  const std::vector<std::vector<int>> pages = PagesAtKeyRequests(runs[0].dosbox);
  EXPECT_NE(std::find(pages.begin(), pages.end(), Lines(3000, 3023)), pages.end());
  EXPECT_NE(std::find(pages.begin(), pages.end(), Lines(4320, 4343)), pages.end());
}

// At the prompt, with DOS's own free memory, a text of 500 KB: unpacked, found
// in, jumped in, and saved back as TEXT.TXT, byte for byte.
TEST(ExtendedViewer, SavesAFiveHundredKilobyteTextAtThePrompt) {
  const std::string text = LongText(500'000);
  std::vector<Key> script{keys::PgDn};
  for (const std::vector<Key>& part :
       {Typed("/line 5000 "), Typed("G7777"), {Key::character('W'), keys::Esc}})
    script.insert(script.end(), part.begin(), part.end());
  ViewerCase big{"500 KB", text, {}, "", script};
  big.output = Output::Screen;
  big.start = Start::Prompt;
  big.extended = true;
  CaseBatch batch(dosbox::VideoCard::Vga, {big});
  const dosbox::DosboxResult run = dosbox::RunDosbox(batch.request());
  const std::vector<CaseRuns> runs = batch.compare(run, false);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].dosbox.exitCode, 0);
  bool saved = false;
  for (const auto& [name, bytes] : run.files) saved |= name.ends_with("TEXT.TXT") && bytes == text;
  EXPECT_TRUE(saved);
}

}  // namespace
}  // namespace quillet::dosbox_viewer_test
