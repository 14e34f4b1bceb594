// The product's in-memory platform gives what quilgen gives: the same generated
// bytes, console text, report and exit code for the same words and text.
#include "generator/platform/memory/memory_platform.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/file_layout.hpp"
#include "generator/core/generator.hpp"
#include "harness/support/files.hpp"
#include "harness/support/process.hpp"

namespace quillet {
namespace {

using test_support::ProcessResult;
using test_support::ReadFile;
using test_support::RunProcess;
using test_support::TemporaryDirectory;
using test_support::WriteFile;

// Runs each case twice, once as a quilgen process in a temporary folder and once through
// RunGenerator on a MemoryPlatform, and compares the results. The process is the reference: its
// exit code, streams and NOTES.com are the expected values, so the table holds inputs and no
// expected output. The in-memory side needs its file and its three buffers handed over before
// RunGenerator is called, and is read back through the platform's accessors afterwards.
struct Case {
  const char* what;
  std::vector<std::string> words;
  std::string text;  // the contents of notes.txt
};

// A failing case shows its own words, not a dump of its bytes.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.what;
}

std::string Repeated(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

class InMemory : public ::testing::TestWithParam<Case> {};

TEST_P(InMemory, GivesWhatQuilgenGives) {
  const Case& c = GetParam();

  TemporaryDirectory dir;
  WriteFile(dir / "notes.txt", c.text);
  std::vector<std::string> argv{QUILGEN_PATH};
  argv.insert(argv.end(), c.words.begin(), c.words.end());
  test_support::ProcessOptions options;
  options.directory = dir.path();
  const ProcessResult host = RunProcess(argv, options);

  MemoryPlatform platform;
  const std::vector<uint8_t> text(c.text.begin(), c.text.end());
  // The text is added under this name in the MissingInput case too; there the words ask for
  // other.txt, so both sides look for a file that does not exist.
  ASSERT_TRUE(platform.addFile("notes.txt", text.data(), static_cast<uint32_t>(text.size())));
  // Sized to the largest file that may be generated, so a conversion within the limit has room.
  std::vector<uint8_t> output(layout::MaxGeneratedFileSize);
  platform.setOutputBuffer(output.data(), static_cast<uint32_t>(output.size()));
  std::vector<char> console(8192), report(256);
  platform.setConsoleBuffer(console.data(), static_cast<uint32_t>(console.size()));
  platform.setStandardOutputBuffer(report.data(), static_cast<uint32_t>(report.size()));
  std::vector<TextView> words;
  for (const std::string& word : c.words) {
    words.emplace_back(word.data(), static_cast<uint16_t>(word.size()));
  }
  // With no words, as in the Usage case, the count is 0 and data() may be null.
  RunGenerator(platform, Words{words.data(), static_cast<uint16_t>(words.size())});

  ASSERT_TRUE(platform.ended());
  EXPECT_EQ(platform.exitCode(), host.exitCode);
  // Checked before the texts are compared, so that a console buffer of 8192 characters that proves
  // too small is reported as such.
  EXPECT_FALSE(platform.consoleOverflowed());
  std::string consoleText(platform.consoleChars(), platform.consoleLength());
  // The host ends an open line when the program ends, as a POSIX shell needs.
  if (!consoleText.empty() && consoleText.back() != '\n') consoleText += '\n';
  EXPECT_EQ(consoleText, host.standardError);
  EXPECT_EQ(std::string(platform.standardOutputChars(), platform.standardOutputLength()),
            host.standardOutput);
  // The process's folder decides which outcome is expected: without a NOTES.com there, the
  // platform must have no output name either.
  if (std::filesystem::exists(dir / "NOTES.com")) {
    EXPECT_STREQ(platform.outputName(), "NOTES.com");
    EXPECT_EQ(std::string(output.begin(), output.begin() + platform.outputSize()),
              ReadFile(dir / "NOTES.com"));
  } else {
    EXPECT_STREQ(platform.outputName(), "");
  }
}

// Some sizes matter: 260 lines need the second byte of the line count, 300 characters exceed what
// a one-byte length can hold, and 400 records of 201 bytes make 80,400, past the limit. The
// literal is split after \x1A because the c would otherwise be read as another hex digit. The
// names must stay alphanumeric for GoogleTest.
INSTANTIATE_TEST_SUITE_P(
    Runs, InMemory,
    ::testing::Values(
        Case{"Lines", {"notes.txt"}, "first\r\nsecond\rthird\n\r\n\r\n" + std::string(90, 'w')},
        Case{"TabsAndColour", {"notes.txt", "/e", "$4E"}, "\tx\r\nABCDEFG\ty\r\n"},
        Case{"LongLines", {"notes.txt"}, std::string(300, 'a') + "\r\nb\x1A" + "c"},
        Case{"Dots", {"notes.txt"}, Repeated("line\r\n", 260)},
        Case{"EmptyText", {"notes.txt"}, ""}, Case{"MissingInput", {"other.txt"}, "x"},
        Case{"Usage", {}, ""}, Case{"ArgumentError", {"notes.txt", "/x", "/y"}, "x"},
        Case{"TooLarge", {"notes.txt"}, Repeated(std::string(200, 'z') + "\r\n", 400)}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace quillet
