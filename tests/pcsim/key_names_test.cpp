// Keys by name, as the front end and tests write them.
#include <gtest/gtest.h>

#include "pcsim/keys.hpp"

namespace quillet::pcsim {
namespace {

struct NameCase {
  const char* name;
  Key key;
};

void PrintTo(const NameCase& c, std::ostream* out) {
  *out << c.name;
}

class KeyName : public ::testing::TestWithParam<NameCase> {};

// ParseKey returns an optional, so an unknown name fails the comparison as well.
TEST_P(KeyName, ReadsAsItsKey) {
  const NameCase& c = GetParam();
  EXPECT_EQ(ParseKey(c.name), c.key) << c.name;
}

// Named keys ignore case, but a single letter keeps it: Q and q are different characters. Esc is a
// character, while arrows and function keys are scan codes. The comma has a name because a bare
// one separates the items of a list.
INSTANTIATE_TEST_SUITE_P(
    KeyNames, KeyName,
    ::testing::Values(NameCase{"PgDn", Key::scan(0x51)}, NameCase{"pgdn", Key::scan(0x51)},
                      NameCase{"PgUp", Key::scan(0x49)}, NameCase{"Up", Key::scan(0x48)},
                      NameCase{"Down", Key::scan(0x50)}, NameCase{"Home", Key::scan(0x47)},
                      NameCase{"End", Key::scan(0x4F)}, NameCase{"Left", Key::scan(0x4B)},
                      NameCase{"F10", Key::scan(0x44)}, NameCase{"Esc", Key::character(0x1B)},
                      NameCase{"ESC", Key::character(0x1B)}, NameCase{"x", Key::character('x')},
                      NameCase{"Q", Key::character('Q')}, NameCase{"q", Key::character('q')},
                      NameCase{"Comma", Key::character(',')}, NameCase{"0x03", Key::character(3)},
                      NameCase{"0xE0", Key::character(0xE0)},
                      NameCase{"scan:0x3B", Key::scan(0x3B)}));

// Near misses: a hex prefix without digits, a value of more than one byte, and a scan code without
// its 0x.
TEST(KeyNames, UnknownNamesAreRefused) {
  for (const char* name : {"", "PgDown", "0x", "0x123", "0xZZ", "scan:", "scan:51", "xy"})
    EXPECT_EQ(ParseKey(name), std::nullopt) << '"' << name << '"';
}

// One bad item refuses the whole list. A doubled or trailing comma leaves an item without a name
// and counts as bad.
TEST(KeyNames, ListIsSplitAtCommas) {
  EXPECT_EQ(ParseKeyList("PgDn,x,Esc"),
            (std::vector<Key>{keys::PgDn, Key::character('x'), keys::Esc}));
  EXPECT_EQ(ParseKeyList(""), std::vector<Key>{});
  EXPECT_EQ(ParseKeyList("PgDn,,Esc"), std::nullopt);
  EXPECT_EQ(ParseKeyList("PgDn,"), std::nullopt);
  EXPECT_EQ(ParseKeyList("PgDn,Bogus"), std::nullopt);
}

// All 512 keys are tried, so no two may share a name: one of them would read back as the other.
// code is wider than a byte because a byte would wrap round before reaching 256.
TEST(KeyNames, EveryKeyHasANameThatReadsBack) {
  for (unsigned code = 0; code < 256; ++code)
    for (bool extended : {false, true}) {
      const Key key{static_cast<uint8_t>(code), extended};
      EXPECT_EQ(ParseKey(NameOfKey(key)), key) << NameOfKey(key);
    }
  EXPECT_EQ(NameOfKey(keys::PgDn), "PgDn");
  EXPECT_EQ(NameOfKey(Key::character(' ')), "Space");
}

}  // namespace
}  // namespace quillet::pcsim
