// The font loader on the emulated PC: the code page's glyphs loaded on the VGA
// and the EGA and not on the CGA or MDA, the Viewer running as it does without
// the font once it has been moved to 100h, and the font the character
// generator held put back when the program ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/code_page_fonts/code_page_fonts.hpp"
#include "pcsim/scripted_run.hpp"
#include "quillet/making/font_carrying.hpp"
#include "quillet/making/program_generation.hpp"

namespace quillet {
namespace {

using pcsim::Adapter;
using pcsim::Key;
using pcsim::RunReport;
using pcsim::Stop;

constexpr size_t SlotBytes = 32;

// Sixty lines of the code page's upper half: three pages and a bit.
std::vector<uint8_t> PlainProgram() {
  std::string text;
  for (int line = 0; line < 60; ++line) {
    for (int i = 0; i < 40; ++i) text += static_cast<char>(0x80 + (line * 3 + i) % 128);
    text += " line " + std::to_string(line) + "\r\n";
  }
  const making::GeneratedProgram program = making::GenerateProgram("TEXT.TXT", text, 0x1F);
  EXPECT_TRUE(program.ok);
  return program.bytes;
}

// What the character generator holds before the program: a font of its own
// that no code page's glyphs equal.
std::vector<uint8_t> StartGlyphs() {
  std::vector<uint8_t> glyphs(256 * SlotBytes);
  for (size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = static_cast<uint8_t>(i * 7 + i / 32);
  return glyphs;
}

RunReport RunOn(Adapter adapter, const std::vector<uint8_t>& program, std::vector<Key> keys,
                std::string tail = "") {
  pcsim::MachineSettings settings;
  settings.adapter = adapter;
  settings.keys = std::move(keys);
  settings.commandTail = std::move(tail);
  settings.startGlyphs = StartGlyphs();
  return pcsim::Machine(settings).run(program);
}

// Rows 0 to height - 1 of every slot of block 0.
std::vector<uint8_t> Rows(const std::vector<uint8_t>& glyphs, size_t height) {
  std::vector<uint8_t> rows;
  for (size_t slot = 0; slot < 256; ++slot)
    rows.insert(rows.end(), glyphs.begin() + slot * SlotBytes,
                glyphs.begin() + slot * SlotBytes + height);
  return rows;
}

struct Screen {
  Adapter adapter;
  size_t height;  // of the glyphs it loads; 0: none
};

const Screen Screens[] = {{Adapter::VgaColour, 16},
                          {Adapter::Ega, 14},
                          {Adapter::EgaMono, 14},
                          {Adapter::Cga, 0},
                          {Adapter::Mda, 0}};

TEST(FontLoader, LoadsTheGlyphsOfTheScreensHeightOnVgaAndEgaOnly) {
  const std::vector<uint8_t> plain = PlainProgram();
  for (uint16_t codePage : {866, 737}) {
    const std::vector<uint8_t> withFont = making::WithFont(codePage, plain);
    const code_page_fonts::CodePageFont& font = *code_page_fonts::FontOf(codePage);
    for (const Screen& screen : Screens) {
      SCOPED_TRACE(std::to_string(codePage) + " on " + std::string(pcsim::NameOf(screen.adapter)));
      const RunReport report = RunOn(screen.adapter, withFont, {});
      ASSERT_EQ(report.stop, Stop::WaitingForKey) << report.faultDetail;
      if (screen.height == 0) {
        EXPECT_TRUE(report.glyphs.empty());  // no character generator to load
        continue;
      }
      const std::vector<uint8_t> expected(
          screen.height == 16 ? font.tall.begin() : font.shorter.begin(),
          screen.height == 16 ? font.tall.end() : font.shorter.end());
      EXPECT_EQ(Rows(report.glyphs, screen.height), expected);
      // The rows below the glyphs' height are the adapter's as they were.
      const std::vector<uint8_t> start = StartGlyphs();
      for (size_t slot = 0; slot < 256; ++slot) {
        const size_t below = slot * SlotBytes + screen.height;
        EXPECT_TRUE(std::equal(report.glyphs.begin() + below,
                               report.glyphs.begin() + (slot + 1) * SlotBytes,
                               start.begin() + below))
            << slot;
      }
      EXPECT_TRUE(report.textAddressing);
    }
  }
}

TEST(FontLoader, TheViewerRunsAsItDoesWithoutTheFont) {
  const std::vector<uint8_t> plain = PlainProgram();
  const std::vector<uint8_t> withFont = making::WithFont(852, plain);
  const std::vector<Key> keys = {pcsim::keys::PgDn, pcsim::keys::Down, pcsim::keys::End,
                                 pcsim::keys::PgUp, pcsim::keys::Home};
  for (const Screen& screen : Screens) {
    for (const std::string tail : {"", " /s", " /p"}) {
      SCOPED_TRACE(std::string(pcsim::NameOf(screen.adapter)) + " '" + tail + "'");
      const RunReport without = RunOn(screen.adapter, plain, keys, tail);
      const RunReport with = RunOn(screen.adapter, withFont, keys, tail);
      ASSERT_EQ(with.stop, without.stop) << with.faultDetail;
      ASSERT_EQ(with.snapshots.size(), without.snapshots.size());
      for (size_t i = 0; i < with.snapshots.size(); ++i) {
        EXPECT_EQ(with.snapshots[i].page.bytes, without.snapshots[i].page.bytes) << i;
        EXPECT_EQ(with.snapshots[i].cursor, without.snapshots[i].cursor) << i;
      }
      EXPECT_EQ(with.standardOutput, without.standardOutput);
      // At 100h the file and the Viewer's state are byte for byte the plain run's.
      EXPECT_TRUE(std::equal(without.programMemory.begin() + 0x100,
                             without.programMemory.begin() + 0x100 + plain.size(),
                             with.programMemory.begin() + 0x100));
    }
  }
}

TEST(FontLoader, TheFontIsPutBackWhenTheProgramEnds) {
  const std::vector<uint8_t> withFont = making::WithFont(866, PlainProgram());
  struct Ending {
    std::vector<Key> keys;
    std::string tail;
    uint8_t exitCode;
  };
  const Ending endings[] = {{{pcsim::keys::PgDn, pcsim::keys::Esc}, "", 0},
                            {{}, " /x", 1},
                            {{pcsim::keys::Esc}, " /s", 0}};
  for (const Screen& screen : Screens) {
    for (const Ending& ending : endings) {
      SCOPED_TRACE(std::string(pcsim::NameOf(screen.adapter)) + " '" + ending.tail + "'");
      const RunReport report = RunOn(screen.adapter, withFont, ending.keys, ending.tail);
      ASSERT_EQ(report.stop, Stop::Exited) << report.faultDetail;
      EXPECT_EQ(report.exitCode, ending.exitCode);
      if (screen.height == 0) continue;
      EXPECT_EQ(report.glyphs, StartGlyphs());
      EXPECT_TRUE(report.textAddressing);
    }
  }
}

}  // namespace
}  // namespace quillet
