// Hostile generated files: cut short, counting more lines than they hold, a record
// running past the end, a record of length 0, 64 KiB of FFh, another program in
// front of the data block. quillet's readers give their clear message or what is
// there with a warning, and never crash; the programs that run a file run it on
// the emulated PC to a stop or a fault with its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/file_layout.hpp"
#include "harness/support/files.hpp"
#include "harness/support/in_temporary_directory.hpp"
#include "harness/support/process.hpp"

namespace quillet {
namespace {

using test_support::ProcessOptions;
using test_support::ProcessResult;
using test_support::RunProcess;
using test_support::TemporaryDirectory;

using Bytes = std::string;

// A well-formed file of three lines, as quilgen writes it, to damage.
Bytes Generated(const TemporaryDirectory& dir) {
  test_support::WriteFile(dir / "three.txt", "one\r\ntwo\r\nthree\r\n");
  ProcessOptions options;
  options.directory = dir.path();
  const ProcessResult made = RunProcess({QUILGEN_PATH, "three.txt"}, options);
  EXPECT_EQ(made.exitCode, 0) << made.standardError;
  return test_support::ReadFile(dir / "THREE.com");
}

void SetWord(Bytes& bytes, uint32_t offset, uint16_t value) {
  bytes.replace(offset, 2, {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)});
}

struct HostileFile {
  const char* name;
  std::function<Bytes(Bytes)> damage;  // from the well-formed file
  int readerExit;                      // quillet text and info
  const char* readerMessage;           // on standard error; "" for none
};

void PrintTo(const HostileFile& file, std::ostream* out) {
  *out << file.name;
}

const HostileFile HostileFiles[] = {
    {"empty", [](Bytes) { return Bytes(); }, 1, "is not a generated file"},
    {"cut_inside_the_viewer", [](Bytes b) { return b.substr(0, 1000); }, 1,
     "shorter than the 1350 bytes of the Viewer"},
    {"cut_inside_a_record", [](Bytes b) { return b.substr(0, layout::TemplateSize + 6); }, 3,
     "is incomplete"},
    {"line_count_past_the_records",
     [](Bytes b) {
       SetWord(b, layout::LineCountOffset, 500);
       return b;
     },
     3, "is incomplete"},
    {"unfinished_line_count",
     [](Bytes b) {
       SetWord(b, layout::LineCountOffset, layout::StoredLineCount);
       return b;
     },
     3, "is incomplete"},
    {"record_running_past_the_end",
     [](Bytes b) {
       b.replace(layout::FirstRecordOffset, 1, 1, static_cast<char>(200));
       return b;
     },
     3, "is incomplete"},
    {"zero_length_record",
     [](Bytes b) {
       b.replace(layout::FirstRecordOffset, 1, 1, '\0');
       return b;
     },
     3, "length 0"},
    {"all_ff_64_kib", [](Bytes) { return Bytes(65536, '\xFF'); }, 1, "is not a generated file"},
    {"another_program_in_front",
     [](Bytes b) {
       // mov ax,4C07h; int 21h: ends at once with exit code 7.
       b.replace(0, 5, "\xB8\x07\x4C\xCD\x21");
       return b;
     },
     0, ""},
};

class HostileFileTest
    : public test_support::InTemporaryDirectory<::testing::TestWithParam<HostileFile>> {
 protected:
  void SetUp() override {
    test_support::WriteFile(path("hostile.com"), GetParam().damage(Generated(dir_)));
  }
  ProcessResult runQuillet(std::vector<std::string> words) {
    words.insert(words.begin(), QUILLET_PATH);
    ProcessOptions options = inDirectory();
    options.timeLimit = std::chrono::seconds(60);
    return RunProcess(words, options);
  }
};

TEST_P(HostileFileTest, TextAndInfoSayWhatIsWrong) {
  for (const char* command : {"text", "info"}) {
    SCOPED_TRACE(command);
    const ProcessResult result = runQuillet({command, "hostile.com"});
    EXPECT_EQ(result.exitCode, GetParam().readerExit) << result.standardError;
    EXPECT_NE(result.standardError.find(GetParam().readerMessage), std::string::npos)
        << result.standardError;
    // One line a message, naming the file.
    if (GetParam().readerExit != 0) {
      EXPECT_EQ(result.standardError.find('\n'), result.standardError.size() - 1)
          << result.standardError;
      EXPECT_NE(result.standardError.find("hostile.com"), std::string::npos);
    }
  }
}

// The picture of the screen the file leaves: a PNG, or one line with the reason the
// emulated PC stopped.
TEST_P(HostileFileTest, ShotGivesAPictureOrTheReason) {
  const ProcessResult result = runQuillet({"shot", "hostile.com", "-o", "screen.png"});
  if (result.exitCode == 0) {
    EXPECT_EQ(test_support::ReadFile(path("screen.png")).substr(0, 8), "\x89PNG\r\n\x1A\n");
  } else {
    EXPECT_EQ(result.exitCode, 1) << result.standardError;
    EXPECT_TRUE(result.standardError.starts_with("quillet shot: ")) << result.standardError;
    EXPECT_EQ(result.standardError.find('\n'), result.standardError.size() - 1)
        << result.standardError;
    EXPECT_FALSE(std::filesystem::exists(path("screen.png")));
  }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFileTest, ::testing::ValuesIn(HostileFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// The live player on every hostile file in a terminal: each comes to its status
// line; a program that ends, or stops the emulated PC, says so there.
TEST(HostileFiles, ViewComesToItsStatusLineOnEach) {
  TemporaryDirectory dir;
  const Bytes generated = Generated(dir);
  std::vector<std::string> argv{"/bin/bash", VIEW_IN_TMUX, TMUX_PATH, QUILLET_PATH};
  for (const HostileFile& file : HostileFiles) {
    test_support::WriteFile(dir / (std::string(file.name) + ".com"), file.damage(generated));
    argv.push_back(dir / (std::string(file.name) + ".com"));
  }
  ProcessOptions options;
  options.timeLimit = std::chrono::seconds(120);
  const ProcessResult result = RunProcess(argv, options);
  ASSERT_EQ(result.exitCode, 0) << result.standardError;
  // Each file's line, by its name.
  const auto lineOf = [&](const std::string& name) {
    const size_t at = result.standardOutput.find(name + ".com: ");
    if (at == std::string::npos) return std::string();
    return result.standardOutput.substr(at, result.standardOutput.find('\n', at) - at);
  };
  for (const HostileFile& file : HostileFiles) EXPECT_NE(lineOf(file.name), "") << file.name;
  EXPECT_NE(lineOf("empty").find("stopped: ran into zeros"), std::string::npos);
  EXPECT_NE(lineOf("another_program_in_front").find("exit code 7"), std::string::npos);
  EXPECT_NE(lineOf("all_ff_64_kib").find("refused: quillet view: "), std::string::npos);
}

}  // namespace
}  // namespace quillet
