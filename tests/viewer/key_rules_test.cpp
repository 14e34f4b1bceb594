// The paging keys: which lines the screen shows after each key, on both
// Viewers: the extended Viewer pages exactly as the standard one.
#include <gtest/gtest.h>

#include "harness/support/viewer_run.hpp"

namespace quillet::viewer_test {
namespace {

using pcsim::Key;
namespace keys = pcsim::keys;

struct KeyCase {
  const char* name;
  int lineCount;
  std::vector<Key> keys;
  std::vector<std::vector<int>> pages;  // at the start and after each key
  bool standardOnly = false;            // the standard Viewer's letters that share key codes
};

void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

class KeyRules : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyRules, ShowTheExpectedLinesAfterEachKey) {
  const KeyCase& c = GetParam();
  for (ViewerKind viewer : {ViewerKind::Standard, ViewerKind::Extended}) {
    if (viewer == ViewerKind::Extended && c.standardOnly) continue;
    SCOPED_TRACE(::testing::PrintToString(viewer));
    const std::vector<uint8_t> program = GenerateFor(viewer, NumberedLines(c.lineCount));
    for (const char* tail : {"", " /s"}) {
      SCOPED_TRACE(tail);
      const pcsim::RunReport result = RunViewer(program, With(c.keys, tail));
      EXPECT_EQ(result.stop, pcsim::Stop::WaitingForKey);
      EXPECT_EQ(PagesAtEachKey(result), c.pages);
    }
  }
}

const std::vector<int> NoLines = Lines(0, -1);

INSTANTIATE_TEST_SUITE_P(
    Texts, KeyRules,
    ::testing::Values(
        // A tour of every paging key: 100 lines, thirteen keys after the first page.
        KeyCase{"PagingTour",
                100,
                {keys::PgDn, keys::PgDn, keys::PgDn, keys::PgDn, keys::PgDn, keys::PgUp, keys::PgUp,
                 keys::Up, keys::Down, keys::Home, keys::End, keys::Down, keys::Down},
                {Lines(0, 23), Lines(24, 47), Lines(48, 71), Lines(72, 95), Lines(96, 99),
                 Lines(76, 99), Lines(52, 75), Lines(28, 51), Lines(27, 50), Lines(28, 51),
                 Lines(0, 23), Lines(76, 99), Lines(77, 99), Lines(77, 99)}},
        // The same keys as the letters that share their codes.
        KeyCase{"UpperCaseLetters",
                100,
                {Key::character('Q'), Key::character('Q'), Key::character('I'), Key::character('H'),
                 Key::character('P'), Key::character('G'), Key::character('O')},
                {Lines(0, 23), Lines(24, 47), Lines(48, 71), Lines(24, 47), Lines(23, 46),
                 Lines(24, 47), Lines(0, 23), Lines(76, 99)},
                true},
        // After a short last page the paging keys count back from the end of the text.
        KeyCase{"AfterShortLastPage",
                30,
                {keys::PgDn, keys::PgDn, keys::PgDn, keys::PgUp, keys::PgDn, keys::Up, keys::PgDn,
                 keys::Down},
                {Lines(0, 23), Lines(24, 29), Lines(6, 29), Lines(6, 29), Lines(0, 23),
                 Lines(24, 29), Lines(5, 28), Lines(29, 29), Lines(7, 29)}},
        KeyCase{"DownAtTheEnd",
                50,
                {keys::End, keys::Down, keys::Down, keys::Up},
                {Lines(0, 23), Lines(26, 49), Lines(27, 49), Lines(27, 49), Lines(25, 48)}},
        KeyCase{"ShortText",
                5,
                {keys::PgDn, keys::PgUp, keys::Up, keys::Down, keys::Home, keys::End},
                {Lines(0, 4), Lines(0, 4), Lines(0, 4), Lines(0, 4), Lines(0, 4), Lines(0, 4),
                 Lines(0, 4)}},
        KeyCase{"ExactlyOnePage",
                24,
                {keys::Down, keys::Home, keys::PgDn, keys::PgUp, keys::Up, keys::End, keys::Down},
                {Lines(0, 23), Lines(1, 23), Lines(0, 23), Lines(0, 23), Lines(0, 23), Lines(0, 23),
                 Lines(0, 23), Lines(1, 23)}},
        // No line at all: the text area stays empty and every key keeps it so.
        KeyCase{"EmptyText",
                0,
                {keys::PgDn, keys::Down, keys::End, keys::PgUp, keys::Up, keys::Home},
                {NoLines, NoLines, NoLines, NoLines, NoLines, NoLines, NoLines}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// A key that is none of the paging keys nor Esc leaves TopLine and the screen
// alone and draws nothing; the next paging key counts from where the page stood.
TEST(OtherKeys, ChangeNothingAndDrawNothing) {
  const std::vector<Key> others{keys::Left,          keys::Right,         keys::Ins,
                                keys::Del,           keys::Enter,         Key::scan(0x3B) /* F1 */,
                                Key::scan(0x76),     Key::character('q'), Key::character('p'),
                                Key::character(0x03)};
  std::vector<Key> script{keys::PgDn};
  script.insert(script.end(), others.begin(), others.end());
  script.push_back(keys::Up);
  const pcsim::RunReport result = RunViewer(Generate(NumberedLines(100)), With(script));

  const std::vector<std::vector<int>> pages = PagesAtEachKey(result);
  ASSERT_EQ(pages.size(), others.size() + 3);
  for (size_t key = 1; key <= others.size() + 1; ++key) EXPECT_EQ(pages[key], Lines(24, 47));
  EXPECT_EQ(pages.back(), Lines(23, 46));
  // Passing a key over costs the key handling alone, a few dozen instructions;
  // a page drawn again would cost thousands.
  for (size_t key = 2; key <= others.size() + 1; ++key)
    EXPECT_LT(result.snapshots[key].sincePrevious.instructions, 100u) << "key " << key;
}

class BothViewers : public ::testing::TestWithParam<ViewerKind> {};

TEST_P(BothViewers, PauseOnlyModePagesOnWithEveryKeyButEsc) {
  const std::vector<Key> script{Key::character('x'), keys::PgUp, keys::Home, keys::Up,
                                keys::Left,          keys::End,  keys::PgDn};
  const pcsim::RunReport result =
      RunViewer(GenerateFor(GetParam(), NumberedLines(60)), With(script, " /p"));
  EXPECT_EQ(
      PagesAtEachKey(result),
      (std::vector<std::vector<int>>{Lines(0, 23), Lines(24, 47), Lines(48, 59), Lines(36, 59),
                                     Lines(36, 59), Lines(36, 59), Lines(36, 59), Lines(36, 59)}));
}

TEST_P(BothViewers, EscLeavesAtOnceInEveryMode) {
  const std::vector<uint8_t> program = GenerateFor(GetParam(), NumberedLines(100));
  for (const char* tail : {"", " /s", " /p", " /c"}) {
    SCOPED_TRACE(tail);
    const pcsim::RunReport result = RunViewer(program, With({keys::Esc, keys::PgDn}, tail));
    EXPECT_EQ(result.stop, pcsim::Stop::Exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.keysTaken, 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Viewers, BothViewers,
                         ::testing::Values(ViewerKind::Standard, ViewerKind::Extended),
                         [](const ::testing::TestParamInfo<ViewerKind>& info) {
                           return info.param == ViewerKind::Standard ? "Standard" : "Extended";
                         });

}  // namespace
}  // namespace quillet::viewer_test
