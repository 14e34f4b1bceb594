// The extended Viewer soaked: random texts, machines and keys (paging, find,
// next and previous match, go to line, whatever is typed into their prompts),
// each run on the emulated PC held key by key against the extended Viewer's
// model.  Seeded and reproducible, as the standard Viewer's soak.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>

#include "harness/support/viewer_run.hpp"
#include "pcsim/scripted_run.hpp"
#include "tests/soak/extended_model.hpp"

namespace quillet::soak {
namespace {

constexpr int Shards = 4;

// Only an unset variable gives the fallback; text that starts with no number reads as 0.
uint64_t EnvironmentNumber(const char* name, uint64_t fallback) {
  const char* value = std::getenv(name);
  return value ? std::strtoull(value, nullptr, 10) : fallback;
}

// The lines feed both sides: Soak joins them into the generated program's text and hands the same
// lines to the model.
struct Case {
  uint64_t seed = 0;
  std::vector<std::string> lines;
  uint8_t colorByte = 0;
  pcsim::Adapter adapter = pcsim::Adapter::VgaColour;
  bool retrace = false;
  std::vector<ExtendedKey> keys;
};

Case MakeCase(uint64_t seed) {
  std::mt19937_64 random(seed);
  // n must be above 0, and the result is 0 to n - 1. All draws come from one sequence, so adding,
  // removing or reordering one changes what is drawn after it, and a seed noted earlier replays a
  // different case.
  const auto below = [&](uint64_t n) { return static_cast<int>(random() % n); };
  Case c;
  c.seed = seed;
  c.colorByte = static_cast<uint8_t>(below(256));
  c.adapter = static_cast<pcsim::Adapter>(below(4));
  c.retrace = below(4) == 0;
  // A few letters in both cases and blanks, so that finds find; sometimes a
  // byte of any value, and lines beyond a row.
  static constexpr char Letters[] = "abcABC x";
  const int sizeClass = below(10);
  // Three cases in ten have up to 30 lines, five up to 300 and two up to 3000; an empty text can
  // come from each.
  const int lineCount = sizeClass < 3 ? below(31) : sizeClass < 8 ? below(301) : below(3001);
  for (int i = 0; i < lineCount; ++i) {
    // One line in six may reach 255 characters, more than three rows of 80; the others stay below
    // 40.
    const int length = below(6) == 0 ? below(256) : below(40);
    std::string line;
    for (int k = 0; k < length; ++k) {
      char ch = Letters[below(sizeof Letters - 1)];
      if (below(50) == 0) {
        // A line end here would split in the text what the model holds as one line.
        do ch = static_cast<char>(below(256));
        while (ch == '\r' || ch == '\n');
      }
      line += ch;
    }
    c.lines.push_back(line);
  }
  static constexpr uint8_t PagingScans[] = {0x51, 0x49, 0x48, 0x50, 0x47, 0x4F};
  // This counts rounds, not keys: a find or a go to line adds up to five, so 200 rounds and the
  // final Esc can make 1001 keys.
  const int keyCount = below(201);
  for (int i = 0; i < keyCount; ++i) {
    const int kind = below(12);
    if (kind < 5) {
      c.keys.push_back({PagingScans[below(6)], true});
    } else if (kind == 5) {
      c.keys.push_back({'/', false});
      for (int k = below(4); k > 0; --k)
        c.keys.push_back({static_cast<uint8_t>(Letters[below(sizeof Letters - 1)]), false});
      // The '/' has opened a prompt or been typed into one already open, so this Esc closes a
      // prompt and does not end the program.
      c.keys.push_back({below(8) == 0 ? uint8_t{0x1B} : uint8_t{0x0D}, false});
    } else if (kind == 6) {
      // Two draws, taken left to right: of nine equal outcomes one is a true F3, two are an
      // ordinary 0x3D that becomes 'n' below, four are 'n', and two are an extended key with the
      // code of 'n', which moves nothing.
      c.keys.push_back({below(3) == 0 ? uint8_t{0x3D} : uint8_t{'n'}, below(3) == 0});
    } else if (kind == 7) {
      c.keys.push_back({'N', false});
    } else if (kind == 8) {
      c.keys.push_back({below(2) ? uint8_t{'G'} : uint8_t{'g'}, false});
      for (int k = below(4); k > 0; --k)
        c.keys.push_back({static_cast<uint8_t>('0' + below(10)), false});
      c.keys.push_back({0x0D, false});
    } else if (kind == 9) {
      uint8_t scan;  // any extended key but help
      do scan = static_cast<uint8_t>(below(256));
      while (scan == 0x3B);
      c.keys.push_back({scan, true});
    } else {
      uint8_t code;  // any ordinary key but Esc, print and save
      // Outside a prompt Esc would end the program with the later keys untaken, and the model has
      // no rule for print or save.
      do code = static_cast<uint8_t>(below(256));
      while (code == 0 || code == 0x1B || code == 'P' || code == 'p' || code == 'W' || code == 'w');
      c.keys.push_back({code, false});
    }
  }
  // The F3 keys drawn above as ordinary keys are 'n's.
  for (ExtendedKey& key : c.keys)
    if (!key.extended && key.code == 0x3D) key.code = 'n';
  // If a prompt is still open, this Esc only closes it, so Soak takes the expected ending from the
  // model and not from the key list.
  if (below(10) < 7) c.keys.push_back({0x1B, false});
  return c;
}

std::string Describe(const Case& c) {
  std::ostringstream text;
  // A replay makes the seed run 0, which belongs to shard 0, so the filter ends in /0 whichever
  // shard failed. int() prints the colour byte as a number, not as a character.
  text << "seed " << c.seed << ": " << c.lines.size() << " lines, colour " << int(c.colorByte)
       << ", " << c.adapter << (c.retrace ? ", /c" : "") << ", " << c.keys.size()
       << " keys\n  replay: QUILLET_SOAK_FIRST_SEED=" << c.seed
       << " QUILLET_SOAK_RUNS=1 extended_soak_tests --gtest_filter='*Soak*/0'";
  return text.str();
}

void Soak(const Case& c) {
  SCOPED_TRACE(Describe(c));
  std::string text;
  for (const std::string& line : c.lines) text += line + "\r\n";
  const std::vector<uint8_t> program = viewer_test::GenerateExtended(text, c.colorByte);
  ASSERT_FALSE(program.empty());

  pcsim::MachineSettings settings;
  settings.adapter = c.adapter;
  settings.commandTail = c.retrace ? " /c" : "";
  for (const ExtendedKey& key : c.keys)
    settings.keys.push_back(key.extended ? pcsim::Key::scan(key.code)
                                         : pcsim::Key::character(key.code));
  const pcsim::RunReport result = pcsim::Machine(settings).run(program);
  ASSERT_NE(result.stop, pcsim::Stop::Fault) << result.fault << ": " << result.faultDetail;

  const uint8_t plain = pcsim::IsMonochrome(c.adapter) ? 0x07 : c.colorByte;
  // The two halves change places: 0x1F becomes 0xF1 and 0x07 becomes 0x70, the cast dropping the
  // bits shifted above the byte. With equal halves, as in 0x77, reverse and plain are the same.
  const uint8_t reverse = static_cast<uint8_t>(plain << 4 | plain >> 4);
  ExtendedViewerModel model(c.lines);
  model.start();
  size_t keysTaken = 0;
  for (const pcsim::Snapshot& snapshot : result.snapshots) {
    if (snapshot.moment != pcsim::Snapshot::Moment::KeyRequest) continue;
    // A key request in the middle of an extended key's two bytes is no new key.
    while (keysTaken < snapshot.keysTaken) {
      // A key request that follows this key shows the program still running, so the model must not
      // have ended on it.
      ASSERT_TRUE(model.press(c.keys[keysTaken])) << "the program went on after Esc";
      ++keysTaken;
    }
    SCOPED_TRACE("after " + std::to_string(keysTaken) + " keys, page from line " +
                 std::to_string(model.pageTop()));
    // Rows 0 to 23 are compared, not the legend on row 24, and FAIL returns at the first cell that
    // differs.
    for (int cell = 0; cell < 1920; ++cell) {
      const pcsim::Cell got = snapshot.page.cell(cell / 80, cell % 80);
      const uint8_t attribute = model.reversed()[cell] ? reverse : plain;
      if (got.character != model.textArea()[cell] || got.attribute != attribute) {
        FAIL() << "row " << cell / 80 << " column " << cell % 80 << ": character "
               << int(got.character) << " attribute " << int(got.attribute) << ", expected "
               << int(model.textArea()[cell]) << " and " << int(attribute);
      }
    }
  }
  // A key that ends the program has no key request after it, so the loop above does not reach it
  // and the model gets it here.
  bool left = false;
  while (keysTaken < result.keysTaken)
    if (!model.press(c.keys[keysTaken++])) left = true;
  EXPECT_EQ(result.stop, left ? pcsim::Stop::Exited : pcsim::Stop::WaitingForKey);
}

class ExtendedViewerSoak : public ::testing::TestWithParam<int> {};

TEST_P(ExtendedViewerSoak, EveryScreenFollowsTheRules) {
  const uint64_t runs = EnvironmentNumber("QUILLET_SOAK_RUNS", QUILLET_SOAK_DEFAULT_RUNS);
  const uint64_t firstSeed = EnvironmentNumber("QUILLET_SOAK_FIRST_SEED", 20261221);
  // The shards share the runs by stepping over each other: shard 1 takes runs 1, 5, 9 and so on,
  // and no seed is run twice.
  for (uint64_t run = GetParam(); run < runs; run += Shards) {
    Soak(MakeCase(firstSeed + run));
    // A failed assertion returns only from Soak, so without this check the shard would go on to
    // its next seeds.
    if (HasFatalFailure() || HasNonfatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, ExtendedViewerSoak, ::testing::Range(0, Shards));

}  // namespace
}  // namespace quillet::soak
