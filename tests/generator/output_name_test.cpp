#include "generator/core/output_name.hpp"

#include <gtest/gtest.h>

#include <string>

#include "harness/support/failing_platform.hpp"

namespace quillet {
namespace {

using test_support::FailingPlatform;

std::string NameFor(FailingPlatform& platform, const std::string& input) {
  OutputName name;
  MakeOutputName(platform, TextView(input.data(), static_cast<uint16_t>(input.size())), name);
  return std::string(name.chars, name.length);
}

struct NameCase {
  std::string input;
  std::string output;
};

// A failing case shows its own words, not a dump of its bytes.
void PrintTo(const NameCase& c, std::ostream* out) {
  *out << ::testing::PrintToString(c.input);
}

class DosOutputName : public ::testing::TestWithParam<NameCase> {};

// Current drive C:, whose current directory is \DOCS\TEXT; drive A: is at its root.
TEST_P(DosOutputName, IsTheNamePartInCapitalsWithCom) {
  FailingPlatform platform;
  platform.useDosNames('C', {{'C', "DOCS\\TEXT"}, {'A', ""}});
  EXPECT_EQ(NameFor(platform, GetParam().input), GetParam().output) << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(
    Names, DosOutputName,
    ::testing::Values(
        NameCase{"readme.txt", "README.com"}, NameCase{"docs\\readme.txt", "README.com"},
        NameCase{"a:\\text\\ReadMe", "README.com"}, NameCase{"a:ReadMe.1st", "README.com"},
        NameCase{"verylongname.txt", "VERYLONG.com"}, NameCase{"a.b.c", "A.com"},
        NameCase{"..\\up.txt", "UP.com"}, NameCase{".\\here.txt", "HERE.com"},
        NameCase{"sub\\..\\.\\x.doc", "X.com"},
        // ".." climbs into the current directory's components ...
        NameCase{"..", "DOCS.com"}, NameCase{".", "TEXT.com"},
        // ... but never past the root of the drive.
        NameCase{"\\..\\..\\root.txt", "ROOT.com"}, NameCase{"a:..", ".com"},
        NameCase{"\\", ".com"}, NameCase{"\xE4qu\xE9.txt", "\xE4QU\xE9.com"},
        // DOS takes "/" as a separator too: the name stays in the
        // current directory, whole.
        NameCase{"data/readme.txt", "README.com"}, NameCase{"a:/text/../ReadMe", "README.com"},
        NameCase{"/top.txt", "TOP.com"}));

TEST(DosOutputName, CurrentDirectoryFails_OnlyTheSeparatorIsAdded) {
  FailingPlatform platform;
  platform.useDosNames('C', {});
  platform.failCurrentDirectory();
  EXPECT_EQ(NameFor(platform, "notes.txt"), "NOTES.com");
  EXPECT_EQ(NameFor(platform, ".."), ".com");
}

class PosixOutputName : public ::testing::TestWithParam<NameCase> {};

// The current directory is /home/user.
TEST_P(PosixOutputName, IsTheNamePartInCapitalsWithCom) {
  FailingPlatform platform;
  EXPECT_EQ(NameFor(platform, GetParam().input), GetParam().output) << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(Names, PosixOutputName,
                         ::testing::Values(NameCase{"docs/readme.txt", "README.com"},
                                           NameCase{"/tmp/Notes.md", "NOTES.com"},
                                           NameCase{"../x/./y.txt", "Y.com"},
                                           NameCase{"my file.txt", "MY FILE.com"},
                                           NameCase{"..", "HOME.com"}, NameCase{"/../..", ".com"},
                                           NameCase{"a\\b.txt", "A\\B.com"}));

// What DOS takes in a file name: everything above the blank but its separators
// and wildcards; DOS 2 and later take 7Fh and 80h to FFh.
TEST(DosNameCharacter, TakesWhatDosTakes) {
  for (char c : std::string("AZaz09!#$%&'()-@^_`{}~\x7F\x80\xE4\xFF")) {
    EXPECT_TRUE(IsDosNameCharacter(c)) << int(static_cast<uint8_t>(c));
  }
  for (char c : std::string(" \"*+,./:;<=>?[\\]|\x01\x1F\t")) {
    EXPECT_FALSE(IsDosNameCharacter(c)) << int(static_cast<uint8_t>(c));
  }
  EXPECT_FALSE(IsDosNameCharacter('\0'));
}

}  // namespace
}  // namespace quillet
