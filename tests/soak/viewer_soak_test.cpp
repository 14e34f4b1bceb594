// The Viewer soaked: random texts, options, machines and keys, each run on the
// emulated PC held key by key against the model of the Viewer's rules.
//
// Seeded and reproducible. QUILLET_SOAK_RUNS sets the number of runs (shared by
// the shards; the build's QUILLET_SOAK_RUNS when it is not set: fewer under the
// sanitizers), QUILLET_SOAK_FIRST_SEED the seed of the first; a failing run
// prints the command that replays it alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <sstream>

#include "common/file_layout.hpp"
#include "harness/support/viewer_run.hpp"
#include "pcsim/scripted_run.hpp"
#include "tests/soak/viewer_model.hpp"

namespace quillet::soak {
namespace {

constexpr int Shards = 8;

uint64_t EnvironmentNumber(const char* name, uint64_t fallback) {
  const char* value = std::getenv(name);
  return value ? std::strtoull(value, nullptr, 10) : fallback;
}

// One random case: the text's stored lines, the generator's words, the machine,
// the option and the keys.
struct Case {
  uint64_t seed = 0;
  std::vector<std::string> typedLines;   // as they stand in the text file
  std::vector<std::string> storedLines;  // as the Viewer shows them
  bool expandTabs = false;
  uint8_t colorByte = 0;
  pcsim::Adapter adapter = pcsim::Adapter::VgaColour;
  Mode mode = Mode::Screen;
  std::vector<KeyPress> keys;
};

Case MakeCase(uint64_t seed) {
  std::mt19937_64 random(seed);
  const auto below = [&](uint64_t n) { return static_cast<int>(random() % n); };
  Case c;
  c.seed = seed;
  c.expandTabs = below(2) == 1;
  c.colorByte = static_cast<uint8_t>(below(256));
  c.adapter = static_cast<pcsim::Adapter>(below(4));
  c.mode = static_cast<Mode>(below(4));

  // Mostly short texts, where every key's effect is seen; sometimes long ones.
  const int sizeClass = below(10);
  const int lineCount = sizeClass < 3 ? below(31) : sizeClass < 7 ? below(301) : below(5001);
  // The stored text must fit the file: one length byte and the characters a line.
  const int budget = static_cast<int>(layout::MaxGeneratedFileSize) - layout::TemplateSize;
  const int storedLimit = c.expandTabs ? 255 : 80;
  const int longest =
      std::max(1, std::min(storedLimit, lineCount ? budget / lineCount - 1 : storedLimit));
  for (int i = 0; i < lineCount; ++i) {
    // Without tab expansion longer lines are typed, and cut where they are stored.
    const int typedLimit = c.expandTabs ? longest : (longest < 80 ? longest : 255);
    const int length = below(typedLimit + 1);
    std::string line;
    for (int k = 0; k < length; ++k) {
      uint8_t byte;
      do byte = static_cast<uint8_t>(below(256));
      while (byte == 0x0D || byte == 0x0A || byte == 0x1A || byte == 0x09);
      line += static_cast<char>(byte);
    }
    c.typedLines.push_back(line);
    std::string stored = line.empty() ? " " : line;
    if (!c.expandTabs && stored.size() > 80) stored.resize(80);
    c.storedLines.push_back(stored);
  }

  const int keyCount = below(301);
  static constexpr uint8_t PagingScans[] = {0x51, 0x49, 0x48, 0x50, 0x47, 0x4F};
  static constexpr char PagingLetters[] = {'Q', 'I', 'H', 'P', 'G', 'O'};
  for (int i = 0; i < keyCount; ++i) {
    const int kind = below(10);
    if (kind < 6) {
      c.keys.push_back({PagingScans[below(6)], true});
    } else if (kind == 6) {
      c.keys.push_back({static_cast<uint8_t>(PagingLetters[below(6)]), false});
    } else if (kind == 7) {
      c.keys.push_back({static_cast<uint8_t>(below(256)), true});  // any extended key
    } else {
      uint8_t code;  // any ordinary key but Esc; code 0 announces an extended key
      do code = static_cast<uint8_t>(below(256));
      while (code == 0 || code == 0x1B);
      c.keys.push_back({code, false});
    }
  }
  if (below(10) < 7) c.keys.push_back({0x1B, false});
  return c;
}

std::string Describe(const Case& c) {
  static constexpr const char* Tails[] = {"(none)", "/c", "/s", "/p"};
  std::ostringstream text;
  text << "seed " << c.seed << ": " << c.storedLines.size() << " lines"
       << (c.expandTabs ? " with /e" : "") << ", colour " << int(c.colorByte) << ", " << c.adapter
       << ", option " << Tails[static_cast<int>(c.mode)] << ", " << c.keys.size()
       << " keys\n  replay: QUILLET_SOAK_FIRST_SEED=" << c.seed << " QUILLET_SOAK_RUNS=1 ";
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) > 0) text << self;
  text << " --gtest_filter='*Soak*/0'";
  return text.str();
}

std::string TemplateText(const std::vector<uint8_t>& program, uint16_t offset,
                         uint16_t lengthOffset) {
  const uint16_t length = program[lengthOffset] | program[lengthOffset + 1] << 8;
  return std::string(program.begin() + offset, program.begin() + offset + length);
}

// Runs one case and holds every key request's screen against the model.
void Soak(const Case& c) {
  SCOPED_TRACE(Describe(c));
  std::string text;
  for (const std::string& line : c.typedLines) text += line + "\r\n";
  std::vector<std::string> words;
  if (c.expandTabs) words.push_back("/e");
  words.push_back(std::to_string(c.colorByte));
  const std::vector<uint8_t> program = viewer_test::Generate(text, words);
  ASSERT_FALSE(program.empty());

  static constexpr const char* Tails[] = {"", " /c", " /s", " /p"};
  const bool throughOutput = c.mode == Mode::StandardOutput || c.mode == Mode::PauseOnly;
  pcsim::MachineSettings settings;
  settings.adapter = c.adapter;
  settings.commandTail = Tails[static_cast<int>(c.mode)];
  settings.standardOutput =
      throughOutput ? pcsim::StandardOutput::Captured : pcsim::StandardOutput::Console;
  for (const KeyPress& key : c.keys)
    settings.keys.push_back(key.extended ? pcsim::Key::scan(key.code)
                                         : pcsim::Key::character(key.code));
  const pcsim::RunReport result = pcsim::Machine(settings).run(program);
  ASSERT_NE(result.stop, pcsim::Stop::Fault) << result.fault << ": " << result.faultDetail;

  const uint8_t attribute = pcsim::IsMonochrome(c.adapter) ? 0x07 : c.colorByte;
  const std::string legend =
      c.mode == Mode::PauseOnly
          ? TemplateText(program, layout::PausePromptOffset, layout::PausePromptLengthOffset)
          : TemplateText(program, layout::StatusLineOffset, layout::StatusLineLengthOffset);

  ViewerModel model(c.storedLines, c.mode);
  model.start();
  size_t keysTaken = 0;
  bool left = false;
  std::vector<size_t> outputAfterKey{model.output().size()};
  for (const pcsim::Snapshot& snapshot : result.snapshots) {
    if (snapshot.moment != pcsim::Snapshot::Moment::KeyRequest) continue;
    // The snapshot after k keys: feed the model the keys it has not seen yet.
    while (keysTaken < snapshot.keysTaken) {
      ASSERT_TRUE(model.press(c.keys[keysTaken])) << "the program went on after Esc";
      outputAfterKey.push_back(model.output().size());
      ++keysTaken;
    }
    SCOPED_TRACE("after " + std::to_string(keysTaken) + " keys, TopLine " +
                 std::to_string(model.topLine()));
    for (int cell = 0; cell < 1920; ++cell) {
      const pcsim::Cell got = snapshot.page.cell(cell / 80, cell % 80);
      const uint8_t character = throughOutput ? 0x20 : model.textArea()[cell];
      if (got.character != character || got.attribute != attribute) {
        FAIL() << "row " << cell / 80 << " column " << cell % 80 << ": character "
               << int(got.character) << " attribute " << int(got.attribute) << ", expected "
               << int(character) << " and " << int(attribute);
      }
    }
    if (!throughOutput) {
      ASSERT_EQ(snapshot.page.rowText(24).substr(0, legend.size()), legend) << "the key legend";
    }
  }
  // The key the program was waiting for, or Esc.
  while (keysTaken < result.keysTaken) {
    if (!model.press(c.keys[keysTaken++])) left = true;
  }

  if (left) {
    ASSERT_EQ(result.stop, pcsim::Stop::Exited);
    EXPECT_EQ(result.exitCode, 0);
    const pcsim::Page page = result.page();
    for (int cell = 0; cell < 2000; ++cell)
      ASSERT_EQ(page.cell(cell / 80, cell % 80), (pcsim::Cell{0x20, attribute})) << "cell " << cell;
  } else {
    ASSERT_EQ(result.stop, pcsim::Stop::WaitingForKey);
    EXPECT_EQ(result.keysTaken, c.keys.size());
  }
  if (throughOutput) {
    const std::string expected = legend + model.output();
    if (result.standardOutput != expected) {
      size_t at = 0;
      while (at < expected.size() && at < result.standardOutput.size() &&
             expected[at] == result.standardOutput[at])
        ++at;
      size_t key = 0;
      while (key < outputAfterKey.size() && outputAfterKey[key] + legend.size() <= at) ++key;
      FAIL() << "standard output differs at byte " << at << ", in the page drawn after " << key
             << " keys (" << result.standardOutput.size() << " bytes, expected " << expected.size()
             << ")";
    }
  }
}

class ViewerSoak : public ::testing::TestWithParam<int> {};

TEST_P(ViewerSoak, EveryScreenFollowsTheRules) {
  const uint64_t runs = EnvironmentNumber("QUILLET_SOAK_RUNS", QUILLET_SOAK_DEFAULT_RUNS);
  const uint64_t firstSeed = EnvironmentNumber("QUILLET_SOAK_FIRST_SEED", 20261220);
  for (uint64_t run = GetParam(); run < runs; run += Shards) {
    Soak(MakeCase(firstSeed + run));
    if (HasFatalFailure() || HasNonfatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, ViewerSoak, ::testing::Range(0, Shards));

}  // namespace
}  // namespace quillet::soak
