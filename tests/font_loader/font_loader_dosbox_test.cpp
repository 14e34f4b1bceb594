// The font loader in DOSBox, a DOS and BIOS written elsewhere, on its VGA and
// its EGA: the carried glyphs in the character generator while the program
// runs, and the font that was there before back once it has ended, DOSBox's
// own ROM font or the code page 866 that keyb ru loads.  The program behind
// the loader is FONT.COM, which writes the character generator to a file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/code_page_fonts/code_page_fonts.hpp"
#include "harness/dosbox/dosbox_run.hpp"
#include "quillet/making/font_carrying.hpp"

namespace quillet {
namespace {

constexpr size_t SlotBytes = 32;
const std::string Font = dosbox::RunnerFolder + "\\FONT.COM";

// Rows 0 to height - 1 of every slot of block 0.
std::string Rows(const std::string& glyphs, size_t height) {
  std::string rows;
  for (size_t slot = 0; slot < 256 && (slot + 1) * SlotBytes <= glyphs.size(); ++slot)
    rows += glyphs.substr(slot * SlotBytes, height);
  return rows;
}

struct Card {
  dosbox::VideoCard videoCard;
  size_t height;
};

// The font before, while the program runs, and after it, in one DOSBox start.
dosbox::DosboxResult RunInDosbox(const Card& card, uint16_t codePage, const std::string& first) {
  const std::string dump = dosbox::HelperProgram("FONT.COM");
  const std::vector<uint8_t> inner(dump.begin(), dump.end());
  const std::vector<uint8_t> program = making::WithFont(codePage, inner);
  dosbox::DosboxRequest request;
  request.videoCard = card.videoCard;
  request.helpers = {"FONT.COM"};
  request.files["FONTED.COM"] = {std::string(program.begin(), program.end())};
  if (!first.empty()) request.batchLines.push_back(first);
  request.batchLines.push_back(Font + " BEFORE.BIN");
  request.batchLines.push_back("FONTED.COM DURING.BIN");
  request.batchLines.push_back(Font + " AFTER.BIN");
  return dosbox::RunDosbox(request);
}

const Card Cards[] = {{dosbox::VideoCard::Vga, 16}, {dosbox::VideoCard::Ega, 14}};

TEST(FontLoaderInDosbox, LoadsTheCarriedGlyphsAndPutsTheFontBack) {
  for (const Card& card : Cards) {
    SCOPED_TRACE(dosbox::MachineName(card.videoCard));
    const dosbox::DosboxResult run = RunInDosbox(card, 737, "");
    ASSERT_TRUE(run.finishedInTime) << run.log;
    const std::string& before = run.files.at("BEFORE.BIN");
    const std::string& during = run.files.at("DURING.BIN");
    ASSERT_EQ(before.size(), 256 * SlotBytes);
    const code_page_fonts::CodePageFont& font = *code_page_fonts::FontOf(737);
    const std::string expected = card.height == 16
                                     ? std::string(font.tall.begin(), font.tall.end())
                                     : std::string(font.shorter.begin(), font.shorter.end());
    EXPECT_EQ(Rows(during, card.height), expected);
    EXPECT_NE(Rows(before, card.height), expected);
    EXPECT_EQ(run.files.at("AFTER.BIN"), before);
  }
}

TEST(FontLoaderInDosbox, KeepsTheCodePageKeybLoaded) {
  const Card& vga = Cards[0];
  const dosbox::DosboxResult plain = RunInDosbox(vga, 852, "");
  const dosbox::DosboxResult russian = RunInDosbox(vga, 852, "KEYB RU 866 >NUL");
  ASSERT_TRUE(plain.finishedInTime && russian.finishedInTime) << russian.log;
  const std::string& before = russian.files.at("BEFORE.BIN");
  // keyb has put code page 866's font in place of the ROM's.
  EXPECT_NE(Rows(before, 16), Rows(plain.files.at("BEFORE.BIN"), 16));
  const code_page_fonts::CodePageFont& font = *code_page_fonts::FontOf(852);
  EXPECT_EQ(Rows(russian.files.at("DURING.BIN"), 16),
            std::string(font.tall.begin(), font.tall.end()));
  EXPECT_EQ(russian.files.at("AFTER.BIN"), before);
}

}  // namespace
}  // namespace quillet
