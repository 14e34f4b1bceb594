// HUES.DOC against the programs: every ready value is the colour it names, in
// decimal and in hexadecimal, and shows as that attribute, not blinking, when the
// Viewer runs on a VGA; the default is the colour byte a file gets without one.
#include <gtest/gtest.h>

#include <stdio.h>

#include <array>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/file_layout.hpp"
#include "harness/support/files.hpp"
#include "harness/support/viewer_run.hpp"

namespace quillet::viewer_test {
namespace {

struct ReadyValue {
  int decimal = 0;
  int hex = 0;
  std::string foreground, background;
  bool brightSection = false;
  bool isDefault = false;
};

struct HuesDoc {
  std::array<std::string, 16> colours;
  std::vector<ReadyValue> ready;
};

// The 16-colour table and the ready values, from the lines that hold them.
HuesDoc ReadHuesDoc() {
  std::istringstream text(test_support::ReadFile(QUILLET_HUES_DOC));
  const std::regex colourPair(
      R"(^ +(\d+) +\$([0-9A-F]) +(\S+(?: \S+)?) +(\d+) +\$([0-9A-F]) +(\S+(?: \S+)?)\r?$)");
  const std::regex readyValue(R"(^ +(\d+) +\$([0-9A-F]{2}) +(\S.*?) on (\S.*?)(,.*| \(.*\))?\r?$)");
  HuesDoc doc;
  enum class Section { Before, Dark, Bright, After } section = Section::Before;
  std::string line;
  std::smatch m;
  while (std::getline(text, line)) {
    if (line.starts_with("Ready values")) section = Section::Dark;
    if (line.starts_with("and on a bright background")) section = Section::Bright;
    if (line.starts_with("A foreground equal")) section = Section::After;
    if (std::regex_match(line, m, colourPair)) {
      for (int half : {0, 3}) {
        const int number = std::stoi(m[1 + half]);
        EXPECT_EQ(number, std::stoi(m[2 + half], nullptr, 16)) << line;
        doc.colours.at(number) = m[3 + half];
      }
    } else if ((section == Section::Dark || section == Section::Bright) &&
               std::regex_search(line, std::regex(R"(^ +\d)"))) {
      if (!std::regex_match(line, m, readyValue)) {
        ADD_FAILURE() << "not a ready value: " << line;
        continue;
      }
      doc.ready.push_back({std::stoi(m[1]), std::stoi(m[2], nullptr, 16), m[3], m[4],
                           section == Section::Bright, m[5] == " (the default)"});
    } else if (section == Section::After &&
               std::regex_search(line, m, std::regex(R"(^ +(\d+) +\$([0-9A-F]{2}) )"))) {
      // The monochrome attributes: the two forms of each number agree.
      EXPECT_EQ(std::stoi(m[1]), std::stoi(m[2], nullptr, 16)) << line;
    }
  }
  return doc;
}

TEST(HuesDoc, ReadyValuesAreTheColoursTheyNameAndShowSo) {
  const HuesDoc doc = ReadHuesDoc();
  for (const std::string& name : doc.colours) EXPECT_FALSE(name.empty());
  ASSERT_FALSE(doc.ready.empty());
  int defaults = 0;
  for (const ReadyValue& value : doc.ready) {
    SCOPED_TRACE(value.decimal);
    EXPECT_EQ(value.decimal, value.hex);
    EXPECT_EQ(value.foreground, doc.colours.at(value.hex & 0x0F));
    EXPECT_EQ(value.background, doc.colours.at(value.hex >> 4));
    EXPECT_EQ(value.brightSection, (value.hex & 0x80) != 0);
    if (value.isDefault) {
      ++defaults;
      EXPECT_EQ(value.hex, static_cast<int>(layout::StoredColorByte));
    }
    char hexWord[8];
    snprintf(hexWord, sizeof hexWord, "$%02X", value.hex);
    for (const std::string& word : {std::to_string(value.decimal), std::string(hexWord)}) {
      const pcsim::RunReport result = RunViewer(Generate(NumberedLines(2), {word}), With({}));
      EXPECT_EQ(result.cell(0, 0), (pcsim::Cell{'L', static_cast<uint8_t>(value.hex)})) << word;
      EXPECT_EQ(result.attributeBlinking, false) << word;
    }
  }
  EXPECT_EQ(defaults, 1);
  // Without a number, the default.
  EXPECT_EQ(RunViewer(Generate(NumberedLines(2)), With({})).cell(0, 0).attribute,
            layout::StoredColorByte);
}

}  // namespace
}  // namespace quillet::viewer_test
