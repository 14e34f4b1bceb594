// The terminal's keys as the PC's keyboard gives them: each function key of
// ncurses to its scan code, characters to their code page 437 codes.
#include "quillet/terminal/terminal_keys.hpp"

#include <curses.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillet::terminal {
namespace {

using pcsim::Key;

// One key as ncurses reports it and the PC key expected for it. The flag has to travel with the
// code because ncurses numbers its function keys among the character codes: KEY_UP is 0x103, which
// as a character would be the letter U+0103.
struct KeyCase {
  // Also becomes the end of the test's name, so it must be unique among the rows and hold only
  // letters, digits and underscores.
  const char* name;
  bool isFunctionKey;
  wint_t code;
  // Empty where PcKeyOf must give no key at all, as for F11 or a Han character.
  std::optional<Key> key;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in KeyCase's namespace;
// otherwise a failing row is printed as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

class PcKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PcKey, IsTheKeyThePcGives) {
  const KeyCase& c = GetParam();
  const std::optional<Key> key = PcKeyOf(c.isFunctionKey, c.code);
  // An assertion rather than an expectation: a key where none is expected must end the test here,
  // before c.key is dereferenced while empty. Two empty keys agree and leave nothing more to
  // compare.
  ASSERT_EQ(key.has_value(), c.key.has_value());
  if (key) {
    // The number alone would not tell keys apart: Home's scan code 0x47 is also the character 'G'.
    EXPECT_EQ(key->extended, c.key->extended);
    EXPECT_EQ(key->code, c.key->code);
  }
}

// The scan codes are the PC keyboard's own, written out rather than computed.
INSTANTIATE_TEST_SUITE_P(
    Keys, PcKey,
    ::testing::Values(KeyCase{"PgDn", true, KEY_NPAGE, Key::scan(0x51)},
                      KeyCase{"PgUp", true, KEY_PPAGE, Key::scan(0x49)},
                      KeyCase{"Up", true, KEY_UP, Key::scan(0x48)},
                      KeyCase{"Down", true, KEY_DOWN, Key::scan(0x50)},
                      KeyCase{"Left", true, KEY_LEFT, Key::scan(0x4B)},
                      KeyCase{"Right", true, KEY_RIGHT, Key::scan(0x4D)},
                      KeyCase{"Home", true, KEY_HOME, Key::scan(0x47)},
                      KeyCase{"End", true, KEY_END, Key::scan(0x4F)},
                      KeyCase{"Ins", true, KEY_IC, Key::scan(0x52)},
                      KeyCase{"Del", true, KEY_DC, Key::scan(0x53)},
                      KeyCase{"F1", true, static_cast<wint_t>(KEY_F(1)), Key::scan(0x3B)},
                      KeyCase{"F2", true, static_cast<wint_t>(KEY_F(2)), Key::scan(0x3C)},
                      KeyCase{"F9", true, static_cast<wint_t>(KEY_F(9)), Key::scan(0x43)},
                      KeyCase{"F10", true, static_cast<wint_t>(KEY_F(10)), Key::scan(0x44)},
                      KeyCase{"F11HasNoDosCode", true, static_cast<wint_t>(KEY_F(11)),
                              std::nullopt},
                      KeyCase{"KeypadEnter", true, KEY_ENTER, Key::character(0x0D)},
                      KeyCase{"BackspaceKey", true, KEY_BACKSPACE, Key::character(0x08)},
                      KeyCase{"Enter", false, '\n', Key::character(0x0D)},
                      KeyCase{"Return", false, '\r', Key::character(0x0D)},
                      KeyCase{"Delete127IsBackspace", false, 0x7F, Key::character(0x08)},
                      KeyCase{"Tab", false, '\t', Key::character(0x09)},
                      KeyCase{"Esc", false, 0x1B, Key::character(0x1B)},
                      KeyCase{"Letter", false, 'q', Key::character('q')},
                      KeyCase{"ETWithAccentIsCp437", false, 0xE9, Key::character(0x82)},
                      KeyCase{"BoxCornerIsCp437", false, 0x2554, Key::character(0xC9)},
                      KeyCase{"ControlCodeHasNoKey", false, 0x01, std::nullopt},
                      KeyCase{"HanHasNoKey", false, 0x4E2D, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillet::terminal
