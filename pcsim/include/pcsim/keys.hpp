// Keys of the emulated keyboard, as DOS character input hands them to a program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::pcsim {

// One key press.  An ordinary key gives its character code; an extended key
// (cursor and paging keys, function keys) gives a 0 byte and then its scan code.
struct Key {
  uint8_t code = 0;
  bool extended = false;

  static constexpr Key character(uint8_t code) { return Key{code, false}; }
  static constexpr Key scan(uint8_t scanCode) { return Key{scanCode, true}; }

  friend bool operator==(const Key&, const Key&) = default;
};

namespace keys {
inline constexpr Key Esc = Key::character(0x1B);
inline constexpr Key Enter = Key::character(0x0D);
inline constexpr Key Home = Key::scan(0x47);
inline constexpr Key Up = Key::scan(0x48);
inline constexpr Key PgUp = Key::scan(0x49);
inline constexpr Key Left = Key::scan(0x4B);
inline constexpr Key Right = Key::scan(0x4D);
inline constexpr Key End = Key::scan(0x4F);
inline constexpr Key Down = Key::scan(0x50);
inline constexpr Key PgDn = Key::scan(0x51);
inline constexpr Key Ins = Key::scan(0x52);
inline constexpr Key Del = Key::scan(0x53);
}  // namespace keys

// A key by name: "PgDn", "PgUp", "Up", "Down", "Home", "End", "Left", "Right",
// "Ins", "Del", "F1".."F10", "Esc", "Enter", "Tab", "Backspace", "Space", "Comma"
// (names ignore case), a single character ("x", "Q"; case matters), "0xNN" for an
// ordinary key with that code, or "scan:0xNN" for an extended key with that scan
// code.  Nothing for an unknown name.
std::optional<Key> ParseKey(std::string_view name);

// Keys separated by commas ("PgDn,PgDn,Esc"); nothing if any name is unknown.
std::optional<std::vector<Key>> ParseKeyList(std::string_view list);

// The name ParseKey reads back as the same key.
std::string NameOfKey(Key key);

}  // namespace quillet::pcsim
