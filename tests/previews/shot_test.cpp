// quillet shot as a user runs it: the built programs in a temporary folder, the
// pictures decoded and compared with the golden ones beside this file.
#include <gtest/gtest.h>

#include <filesystem>

#include "harness/support/files.hpp"
#include "harness/support/process.hpp"
#include "quillet/picture/png_file.hpp"

namespace quillet::previews_test {
namespace {

using test_support::ProcessOptions;
using test_support::ProcessResult;
using test_support::RunProcess;
using test_support::TemporaryDirectory;

// A folder with SAMPLE.com, made by quilgen from the sample text, and ALLCELLS.com.
class ShotFolder {
 public:
  // GoogleTest's ASSERT macros return from the function and so cannot stand in a constructor. A
  // failed step is recorded with EXPECT instead, and the test goes on in an incomplete folder.
  ShotFolder() {
    std::filesystem::copy_file(SAMPLE_TEXT_PATH, dir_ / "SAMPLE.TXT");
    std::filesystem::copy_file(ALL_CELLS_PATH, dir_ / "ALLCELLS.com");
    const ProcessResult made = run({QUILGEN_PATH, "SAMPLE.TXT", "/e"});
    EXPECT_EQ(made.exitCode, 0) << made.standardOutput;
    // Programs in code pages 737 and 866, which carry their fonts.
    for (const char* name : {"greek", "russian"}) {
      const std::string text = std::string(PREVIEW_TEST_SOURCE_DIR) + "/fixtures/" + name + ".txt";
      // Without -o the program has to land in the working directory, where the golden cases load
      // it as GREEK.com or RUSSIAN.com.
      const ProcessResult national = run({QUILLET_PATH, "make", text, "-q"});
      EXPECT_EQ(national.exitCode, 0) << national.standardError;
    }
  }
  ProcessResult run(const std::vector<std::string>& argv) const {
    // Each command runs inside the temporary folder, so bare names among its arguments mean files
    // there.
    ProcessOptions options;
    options.directory = dir_.path();
    return RunProcess(argv, options);
  }
  // Takes the words by value because it puts the path of quillet and the shot command in front of
  // them.
  ProcessResult shot(std::vector<std::string> words) const {
    words.insert(words.begin(), {QUILLET_PATH, "shot"});
    return run(words);
  }
  std::string operator/(const std::string& name) const { return dir_ / name; }

 private:
  TemporaryDirectory dir_;
};

picture::Picture Decoded(const std::string& path) {
  std::string error;
  auto picture = picture::ReadPng(path, error);
  // A picture that cannot be read is recorded as a failure here, and the caller gets an empty one
  // to go on with, so the comparisons need no check of their own.
  EXPECT_TRUE(picture) << error;
  return picture ? *picture : picture::Picture{};
}

struct GoldenCase {
  const char* golden;  // in golden/
  std::vector<std::string> words;
  // The sizes follow from 80 columns by 25 rows: cells of 9 by 16 pixels give 720 by 400, cells of
  // 9 by 14 give 720 by 350, and cells of 8 by 14 give 640 by 350.
  int height = 400;  // 350: an EGA's 14-line cells
  int width = 720;   // 640: a colour EGA's 8-pixel cells
};

// A failing case shows its own words, not a dump of its bytes.
void PrintTo(const GoldenCase& c, std::ostream* out) {
  *out << c.golden;
}

class GoldenPicture : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenPicture, MatchesPixelForPixel) {
  const GoldenCase& c = GetParam();
  ShotFolder folder;
  std::vector<std::string> words = c.words;
  words.insert(words.end(), {"-o", "out.png"});
  const ProcessResult shot = folder.shot(words);
  ASSERT_EQ(shot.exitCode, 0) << shot.standardError;
  const picture::Picture made = Decoded(folder / "out.png");
  // The sizes are compared on their own, so that a wrong cell size is reported as such beside the
  // count of differing pixels.
  EXPECT_EQ(made.width, c.width);
  EXPECT_EQ(made.height, c.height);
  EXPECT_EQ(picture::PixelsApart(made, Decoded(std::string(GOLDEN_DIR) + "/" + c.golden)), 0u)
      << c.golden;
}

// The same cases as scripts/golden-pictures.sh.
INSTANTIATE_TEST_SUITE_P(
    Screens, GoldenPicture,
    ::testing::Values(GoldenCase{"all-cells-vga.png", {"ALLCELLS.com"}},
                      GoldenCase{"all-cells-mda.png", {"ALLCELLS.com", "--machine", "mda"}},
                      GoldenCase{"sample-vga.png", {"SAMPLE.com"}},
                      GoldenCase{"greek-vga.png", {"GREEK.com"}},
                      GoldenCase{"russian-vga.png", {"RUSSIAN.com"}},
                      GoldenCase{
                          "russian-ega-mono.png", {"RUSSIAN.com", "--machine", "ega-mono"}, 350},
                      GoldenCase{"russian-ega.png", {"RUSSIAN.com", "--machine", "ega"}, 350, 640},
                      GoldenCase{"sample-ega-mono-pgdn.png",
                                 {"SAMPLE.com", "--machine", "ega-mono", "--keys", "PgDn"},
                                 350},
                      GoldenCase{"sample-ega.png", {"SAMPLE.com", "--machine", "ega"}, 350, 640}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in a test's name, so the hyphens
      // go: russian-ega-mono.png becomes russianegamono. Two golden names that differ only in
      // their hyphens would clash.
      std::string name = std::filesystem::path(info.param.golden).stem().string();
      std::erase(name, '-');
      return name;
    });

TEST(Shot, KeysChangeThePicture) {
  ShotFolder folder;
  ASSERT_EQ(folder.shot({"SAMPLE.com", "-o", "first.png"}).exitCode, 0);
  ASSERT_EQ(folder.shot({"SAMPLE.com", "--keys", "End", "-o", "last.png"}).exitCode, 0);
  // A screen here has 720 by 400 pixels, 288,000 in all, and more than 1000 of them must differ,
  // so a change of a few pixels does not count as another page.
  EXPECT_GT(picture::PixelsApart(Decoded(folder / "first.png"), Decoded(folder / "last.png")),
            1000u);
}

TEST(Shot, DefaultNameIsTheProgramsWithPng) {
  ShotFolder folder;
  ASSERT_EQ(folder.shot({"SAMPLE.com"}).exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(folder / "SAMPLE.png"));
}

// One picture at each key request: at the start, after PgDn, after the second PgDn.
TEST(Shot, EveryKeyWritesOnePictureAtEachKeyRequest) {
  ShotFolder folder;
  // Two keys make three requests, since the program asks once more after the last key. The number
  // goes before the extension and counts from 000; page-003.png would mean a request too many, and
  // the plain name page.png must stay unused.
  const ProcessResult shot =
      folder.shot({"SAMPLE.com", "--keys", "PgDn,PgDn", "--every-key", "-o", "page.png"});
  ASSERT_EQ(shot.exitCode, 0) << shot.standardError;
  for (const char* name : {"page-000.png", "page-001.png", "page-002.png"})
    EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
  EXPECT_FALSE(std::filesystem::exists(folder / "page-003.png"));
  EXPECT_FALSE(std::filesystem::exists(folder / "page.png"));
  // Shows that the first PgDn took effect before the second picture was made.
  EXPECT_GT(
      picture::PixelsApart(Decoded(folder / "page-000.png"), Decoded(folder / "page-001.png")), 0u);
}

struct RefusalCase {
  const char* what;
  std::vector<std::string> words;
  // It only has to occur somewhere in standard error, so the printed line may go on after it, as
  // the system's own wording does after "No such file".
  const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << c.what;
}

class ShotRefusal : public ::testing::TestWithParam<RefusalCase> {};

// A picture that was there before stays as it was.
TEST_P(ShotRefusal, SaysWhyInOneLineAndLeavesThePictureAlone) {
  const RefusalCase& c = GetParam();
  ShotFolder folder;
  // F4h is the HLT instruction, so this program of one byte halts at once and provides the case of
  // a fault.
  test_support::WriteFile(folder / "HALT.com", std::string(1, '\xF4'));
  // This is no picture at all. Only its bytes are compared afterwards, which shows whether the
  // file was emptied or replaced before the refusal.
  test_support::WriteFile(folder / "out.png", "old");
  const ProcessResult shot = folder.shot(c.words);
  EXPECT_EQ(shot.exitCode, 1) << c.what;
  EXPECT_NE(shot.standardError.find(c.message), std::string::npos)
      << c.what << ": " << shot.standardError;
  // Exactly one newline means one finished line; a second message or a missing line end fails.
  EXPECT_EQ(std::count(shot.standardError.begin(), shot.standardError.end(), '\n'), 1) << c.what;
  EXPECT_EQ(test_support::ReadFile(folder / "out.png"), "old") << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, ShotRefusal,
    ::testing::Values(RefusalCase{"unknown key",
                                  {"SAMPLE.com", "--keys", "PgDown", "-o", "out.png"},
                                  "quillet shot: cannot read the key list 'PgDown'"},
                      RefusalCase{"missing program",
                                  {"NOSUCH.com", "-o", "out.png"},
                                  "quillet shot: cannot read 'NOSUCH.com': No such file"},
                      RefusalCase{"a fault",
                                  {"HALT.com", "-o", "out.png"},
                                  "quillet shot: the program stopped: halted"},
                      RefusalCase{"no such folder",
                                  {"SAMPLE.com", "-o", "missing/out.png"},
                                  "quillet shot: cannot write 'missing/out.png'"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace quillet::previews_test
