// Making programs: the DOS names of generated programs and of their parts, and a
// text too large for one program split into parts.
#include "quillet/making/program_names.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/file_layout.hpp"
#include "generator/core/output_name.hpp"
#include "quillet/making/parts.hpp"
#include "quillet/making/program_generation.hpp"
#include "quillet/making/split_programs.hpp"

namespace quillet {
namespace {

TEST(ProgramNames, ProgramNamesAndPartNames) {
  for (const char* name : {"NOTES.COM", "notes.com", "A.COM", "LONGNAME.Com", "GPL-3.com"}) {
    EXPECT_TRUE(making::IsDosProgramName(name)) << name;
  }
  for (const char* name : {"NOTES.TXT", "LONGNAME1.COM", ".COM", "MY NOTES.COM", "A.B.COM", "NOTES",
                           "CON.COM", "nul.com", "Aux.Com", "LPT1.COM", "com3.com", "CLOCK$.COM"}) {
    EXPECT_FALSE(making::IsDosProgramName(name)) << name;
  }
  EXPECT_EQ(making::ProgramNameProblem("NOTES.COM"), "");
  EXPECT_EQ(making::ProgramNameProblem("MY NOTES.COM"),
            "'MY NOTES.COM' is not a name DOS can run: 1 to 8 letters, digits or "
            "!#$%&'()-@^_`{}~, then .COM");
  EXPECT_EQ(making::PartName("NOTES.COM", 2, 3), "NOTES2.COM");
  EXPECT_EQ(making::PartName("LONGNAME.COM", 1, 3), "LONGNAM1.COM");
  EXPECT_EQ(making::PartName("LONGNAME.com", 12, 12), "LONGNA12.com");
  EXPECT_EQ(making::PartName("NOTES.COM", 3, 12), "NOTES03.COM");
}

// A program name takes exactly the characters the Generator's output name takes:
// 7Fh and bytes from 80h on, as DOS does, and none of its separators.
TEST(ProgramNames, TakeTheCharactersTheGeneratorTakes) {
  for (int byte = 1; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    EXPECT_EQ(making::IsDosProgramName(std::string(1, c) + ".COM"), IsDosNameCharacter(c))
        << "byte " << byte;
  }
  EXPECT_TRUE(making::IsDosProgramName("NOTE\x7F.COM"));
  EXPECT_TRUE(making::IsDosProgramName("\x80\xFF.COM"));
}

// A part ends where it is full, with room for the longest continuation line: 48
// lines of 80 bytes fill the first part to the byte with that line behind them.
// One byte less, and the part is cut at the page boundary in its second half.
struct PartCase {
  const char* name;
  int32_t spare;  // bytes of the limit beyond 48 records and the longest continuation line
  size_t firstPartLines;
};

void PrintTo(const PartCase& c, std::ostream* out) {
  *out << c.name;
}

class PartBoundary : public ::testing::TestWithParam<PartCase> {};

TEST_P(PartBoundary, FirstPartFillsTheLimitWithTheLongestContinuationLine) {
  const PartCase& c = GetParam();
  const std::vector<std::string> lines(100, std::string(79, 'x'));  // records of 80 bytes
  constexpr uint32_t LongestContinuationRecord = 1 + making::MaxContinuationLineLength;
  const uint32_t limit = layout::TemplateSize + 48 * 80 + LongestContinuationRecord + c.spare;

  const auto parts = making::SplitIntoParts(lines, limit);
  ASSERT_GE(parts.size(), 2u);
  // The same lines known by their lengths only are split the same way.
  std::vector<uint32_t> lengths;
  for (const std::string& line : lines) lengths.push_back(static_cast<uint32_t>(line.size()));
  EXPECT_EQ(making::SplitIntoParts(lengths, limit), parts);
  EXPECT_EQ(making::GeneratedFileSize(lengths), making::GeneratedFileSize(lines));
  // Also where blank lines choose the cuts.
  std::vector<std::string> withBlanks = lines;
  for (size_t i = 0; i < withBlanks.size(); i += 7) withBlanks[i].clear();
  std::vector<uint32_t> blankLengths;
  for (const std::string& line : withBlanks)
    blankLengths.push_back(static_cast<uint32_t>(line.size()));
  EXPECT_EQ(making::SplitIntoParts(blankLengths, limit), making::SplitIntoParts(withBlanks, limit));
  EXPECT_EQ(parts[0].end - parts[0].begin, c.firstPartLines);
  size_t total = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(parts[i].begin, total) << "part " << i + 1;
    total = parts[i].end;
    std::vector<std::string> withNext(lines.begin() + parts[i].begin, lines.begin() + parts[i].end);
    if (i + 1 < parts.size()) withNext.push_back(making::ContinuationLine("LONGNA12.COM"));
    EXPECT_LE(making::GeneratedFileSize(withNext), limit) << "part " << i + 1;
  }
  EXPECT_EQ(total, lines.size());
}

INSTANTIATE_TEST_SUITE_P(Limits, PartBoundary,
                         ::testing::Values(PartCase{"FilledToTheByte", 0, 48},
                                           PartCase{"OneByteMore", 1, 48},
                                           PartCase{"OneByteShort", -1, 24}),
                         [](const auto& info) { return std::string(info.param.name); });

// Lines that come one at a time become each part as soon as its last line is
// in, with the continuation line naming the next, as the whole lines do.
TEST(PartStream, EachPartIsMadeAsSoonAsItsLastLineIsIn) {
  std::vector<std::string> lines;
  for (int i = 0; i < 300; ++i) lines.push_back(i % 10 == 9 ? "" : std::string(79, 'a' + i % 26));
  const uint32_t limit = layout::TemplateSize + 48 * 80 + 1 + making::MaxContinuationLineLength;
  const std::vector<making::PartRange> runs = making::SplitIntoParts(lines, limit);
  ASSERT_GT(runs.size(), 2u);

  size_t added = 0;
  std::vector<making::ProgramPart> made;
  const making::TakePart take = [&](making::ProgramPart&& part, size_t number, size_t count) {
    EXPECT_EQ(count, runs.size());
    EXPECT_EQ(number, made.size());
    EXPECT_EQ(added, runs[number].end) << "part " << number + 1;
    made.push_back(std::move(part));
    return std::string();
  };
  making::PartStream stream(runs, "NOTES.COM", 0x1F, take);
  for (const std::string& line : lines) {
    ++added;
    stream.add(line);
  }
  EXPECT_EQ(stream.finish(), "");

  const making::SplitPrograms whole = making::MakeSplitPrograms(lines, "NOTES.COM", 0x1F, limit);
  ASSERT_EQ(made.size(), whole.parts.size());
  for (size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(made[i].name, making::PartName("NOTES.COM", i + 1, runs.size()));
    EXPECT_EQ(made[i].lines, whole.parts[i].lines);
    EXPECT_EQ(made[i].bytes, whole.parts[i].bytes);
  }
  EXPECT_EQ(made.front().lines.back(), "Continued in NOTES2.COM.");
}

// An empty text is one program of no lines; a part refused stops the stream.
TEST(PartStream, AnEmptyTextIsOneProgramAndARefusalStops) {
  std::vector<making::ProgramPart> made;
  const making::TakePart keep = [&](making::ProgramPart&& part, size_t, size_t) {
    made.push_back(std::move(part));
    return std::string();
  };
  making::PartStream empty(
      making::SplitIntoParts(std::vector<std::string>{}, layout::MaxGeneratedFileSize), "E.COM",
      0x1F, keep);
  EXPECT_EQ(empty.finish(), "");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].name, "E.COM");
  EXPECT_TRUE(made[0].lines.empty());

  size_t taken = 0;
  const making::TakePart refuse = [&](making::ProgramPart&&, size_t, size_t) {
    ++taken;
    return std::string("disk full");
  };
  const std::vector<std::string> lines(300, std::string(79, 'x'));
  making::PartStream stream(making::SplitIntoParts(lines, 10000), "P.COM", 0x1F, refuse);
  for (const std::string& line : lines) stream.add(line);
  EXPECT_EQ(stream.finish(), "disk full");
  EXPECT_EQ(taken, 1u);
}

}  // namespace
}  // namespace quillet
