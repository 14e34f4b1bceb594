/*
 * Checks how paths are reduced to DOS's short names and how two names are judged to mean the same
 * file. The ShortNames cases give FoldToShortNames full paths and compare the text it leaves. The
 * SameFile cases go further: they give NameTheSameFile names as a user would type them, with a
 * FailingPlatform supplying the current drive and directories that complete them.
 */
#include "generator/platform/dos/dos_names.hpp"

#include <gtest/gtest.h>

#include <string>

#include "harness/support/failing_platform.hpp"

namespace quillet::dos {
namespace {

using test_support::FailingPlatform;

// The length is cut to 16 bits, so a text must stay below 65,536 characters.
TextView View(const std::string& text) {
  return TextView(text.data(), static_cast<uint16_t>(text.size()));
}

struct FoldCase {
  std::string path;
  std::string folded;
};

void PrintTo(const FoldCase& c, std::ostream* out) {
  *out << ::testing::PrintToString(c.path);
}

class ShortNames : public ::testing::TestWithParam<FoldCase> {};

TEST_P(ShortNames, KeepEightAndThreeCharacters) {
  FullPath path;
  path.append(View(GetParam().path));
  FullPath folded;
  FoldToShortNames(path, folded);
  EXPECT_EQ(std::string(folded.chars, folded.length), GetParam().folded);
}

// Every part of the path is cut, directories too: DIRECTORY.EXTENSION becomes DIRECTOR.EXT. A dot
// with nothing after it goes away, but one with nothing before it stays, so .PROFILE becomes .PRO.
INSTANTIATE_TEST_SUITE_P(
    Paths, ShortNames,
    ::testing::Values(FoldCase{"C:\\", "C:\\"}, FoldCase{"C:\\README.TXT", "C:\\README.TXT"},
                      FoldCase{"C:\\VERYLONGNAME.TEXT", "C:\\VERYLONG.TEX"},
                      FoldCase{"C:\\DIRECTORY.EXTENSION\\FILE", "C:\\DIRECTOR.EXT\\FILE"},
                      FoldCase{"C:\\NAME.", "C:\\NAME"}, FoldCase{"C:\\.PROFILE", "C:\\.PRO"}));

struct SameCase {
  std::string a;
  std::string b;
  bool same;
};

// A failing case shows its own words, not a dump of its bytes.
void PrintTo(const SameCase& c, std::ostream* out) {
  *out << ::testing::PrintToString(c.a) << " and " << ::testing::PrintToString(c.b);
}

class SameFile : public ::testing::TestWithParam<SameCase> {};

// Current drive C:, whose current directory is \WORK; D: is at its root.
TEST_P(SameFile, WhenFullShortPathsAreEqual) {
  FailingPlatform platform;
  // These directories decide the results: SELF.com stands for C:\WORK\SELF.COM, and D:SELF.COM for
  // a file in the root of D:.
  platform.useDosNames('C', {{'C', "WORK"}, {'D', ""}});
  EXPECT_EQ(NameTheSameFile(platform, View(GetParam().a), View(GetParam().b)), GetParam().same)
      << GetParam().a << " / " << GetParam().b;
}

INSTANTIATE_TEST_SUITE_P(Names, SameFile,
                         ::testing::Values(SameCase{"SELF.COM", "SELF.com", true},
                                           SameCase{"self.com", "SELF.com", true},
                                           SameCase{"..\\WORK\\SELF.COM", "SELF.com", true},
                                           SameCase{"C:\\WORK\\.\\SELF.COM", "SELF.com", true},
                                           SameCase{"C:SELF.COM", "SELF.com", true},
                                           // DOS keeps 8 and 3 characters of a name.
                                           SameCase{"SELFISHLY.COM", "SELFISHL.com", true},
                                           SameCase{"SELF.COMX", "SELF.com", true},
                                           SameCase{"D:SELF.COM", "SELF.com", false},
                                           SameCase{"SUB\\SELF.COM", "SELF.com", false},
                                           SameCase{"\\SELF.COM", "SELF.com", false},
                                           SameCase{"SELF.CO", "SELF.com", false},
                                           SameCase{"SELF", "SELF.com", false}));

}  // namespace
}  // namespace quillet::dos
