// The DOS names of generated programs and of their parts.
#include "quillet/making/program_names.hpp"

#include <gtest/gtest.h>

#include <string>

#include "generator/core/output_name.hpp"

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

}  // namespace
}  // namespace quillet
