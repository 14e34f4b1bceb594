// The reader of generated files on damaged files.
#include "quillet/generated_file/generated_file.hpp"

#include <gtest/gtest.h>

#include "common/file_layout.hpp"
#include "quillet/making/program_generation.hpp"

namespace quillet {
namespace {

using generated_file::Damage;
using generated_file::ReadGeneratedFile;

// Makes real programs with the generator and feeds them to the reader, whole or with single bytes
// changed. The reader either refuses the input, giving no file but a reason, or returns a file
// whose damage and Viewer check are reported separately.
std::vector<uint8_t> Program(const std::string& dosText) {
  const making::GeneratedProgram program = making::GenerateProgram("t.txt", dosText, 0x4E);
  EXPECT_TRUE(program.ok) << program.console;
  return program.bytes;
}

TEST(GeneratedFile, ReadsFieldsLinesAndTheViewer) {
  const auto bytes = Program("one\r\n\r\nthree\r\n");
  const auto read = ReadGeneratedFile(bytes);
  ASSERT_TRUE(read.file.has_value()) << read.refusal;
  // The empty line counts as a line, but the last CR LF does not start a fourth one.
  EXPECT_EQ(read.file->lines, (std::vector<std::string>{"one", "", "three"}));
  EXPECT_EQ(read.file->lineCount, 3);
  EXPECT_EQ(read.file->colourByte, 0x4E);
  EXPECT_EQ(read.file->longestLine, 5u);
  EXPECT_TRUE(read.file->viewerMatches);
  EXPECT_EQ(read.file->damage, Damage::None);
}

TEST(GeneratedFile, NamesEachKindOfDamage) {
  const auto sound = Program("one\r\ntwo\r\n");
  auto zeroLength = sound;
  // The first record is a length byte and the three letters of "one", so the second starts 4 bytes
  // on.
  zeroLength[layout::FirstRecordOffset + 4] = 0;  // the second record's length
  auto bytesBehind = sound;
  bytesBehind.push_back(0x41);
  auto otherViewer = sound;
  // This byte belongs to the Viewer, not to the text, so it must show as another Viewer and not as
  // damage.
  otherViewer[0] ^= 0xFF;

  const auto zero = ReadGeneratedFile(zeroLength);
  EXPECT_EQ(zero.file->damage, Damage::ZeroLength);
  // The lines in front of the damage are kept.
  EXPECT_EQ(zero.file->lines, (std::vector<std::string>{"one"}));
  const auto behind = ReadGeneratedFile(bytesBehind);
  EXPECT_EQ(behind.file->damage, Damage::BytesBehind);
  EXPECT_EQ(generated_file::DescribeDamage(*behind.file),
            "1 byte behind the last of the 2 lines are not part of the text");
  const auto other = ReadGeneratedFile(otherViewer);
  EXPECT_EQ(other.file->damage, Damage::None);
  EXPECT_FALSE(other.file->viewerMatches);
}

TEST(GeneratedFile, RefusesWhatIsNoGeneratedFile) {
  // 100 bytes end long before the marker's offset of 898.
  EXPECT_FALSE(ReadGeneratedFile(std::vector<uint8_t>(100, 0x5E)).file.has_value());
  auto noMarker = Program("");
  // Spoils the last of the six marker characters: five matching ones must not be enough.
  noMarker[layout::PatchMarkerOffset + 5] = 'x';
  const auto read = ReadGeneratedFile(noMarker);
  EXPECT_FALSE(read.file.has_value());
  EXPECT_EQ(read.refusal, "it has no line-count marker (six \"^\") at offset 898");
}

}  // namespace
}  // namespace quillet
