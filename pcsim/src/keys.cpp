/*
 * Turns the names of keys into Key values and back. ParseKey tries the table of names, then a
 * single character, then a code in hexadecimal; ParseKeyList cuts a text at its commas and hands
 * each piece to ParseKey. NameOfKey goes the other way through the same table, so a new entry
 * there serves both directions.
 */
#include "pcsim/keys.hpp"

#include <array>
#include <charconv>

#include "pcsim/hex.hpp"

namespace quillet::pcsim {
namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

// The size must match the entries: a larger one would add entries with an empty name, which an
// empty text would match. Comma needs a name because a bare comma separates the keys of a list.
constexpr std::array<NamedKey, 26> NamedKeys = {{
    {"PgDn", keys::PgDn},
    {"PgUp", keys::PgUp},
    {"Up", keys::Up},
    {"Down", keys::Down},
    {"Home", keys::Home},
    {"End", keys::End},
    {"Left", keys::Left},
    {"Right", keys::Right},
    {"Ins", keys::Ins},
    {"Del", keys::Del},
    {"F1", Key::scan(0x3B)},
    {"F2", Key::scan(0x3C)},
    {"F3", Key::scan(0x3D)},
    {"F4", Key::scan(0x3E)},
    {"F5", Key::scan(0x3F)},
    {"F6", Key::scan(0x40)},
    {"F7", Key::scan(0x41)},
    {"F8", Key::scan(0x42)},
    {"F9", Key::scan(0x43)},
    {"F10", Key::scan(0x44)},
    {"Esc", keys::Esc},
    {"Enter", keys::Enter},
    {"Tab", Key::character(0x09)},
    {"Backspace", Key::character(0x08)},
    {"Space", Key::character(0x20)},
    {"Comma", Key::character(',')},
}};

// Folds only the letters A to Z, whatever the locale.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// "0xNN" with one or two hex digits.
std::optional<uint8_t> ParseCode(std::string_view text) {
  // The length is tested before the characters are looked at, and two digits at most keep the
  // value within a byte.
  if (text.size() < 3 || text.size() > 4 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
    return std::nullopt;
  unsigned value = 0;
  auto digits = text.substr(2);
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  // from_chars stops at the first character that is no digit: in 0x1G it reads 1 and stops at G,
  // so the end must be compared too.
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return static_cast<uint8_t>(value);
}

}  // namespace

// A single character stands for itself with its case kept: 5 is the character 5, not code 5.
// Longer names from the table match in any case, while the scan: prefix must be in small letters.
// An empty text gives no key.
std::optional<Key> ParseKey(std::string_view name) {
  for (const NamedKey& named : NamedKeys)
    if (SameIgnoringCase(name, named.name)) return named.key;
  if (name.size() == 1) return Key::character(static_cast<uint8_t>(name[0]));
  constexpr std::string_view scanPrefix = "scan:";
  if (name.substr(0, scanPrefix.size()) == scanPrefix) {
    if (auto code = ParseCode(name.substr(scanPrefix.size()))) return Key::scan(*code);
    return std::nullopt;
  }
  if (auto code = ParseCode(name)) return Key::character(*code);
  return std::nullopt;
}

// An empty text gives an empty list, not a failure. One bad piece fails the whole list, as the
// empty piece in Up,,Down does.
std::optional<std::vector<Key>> ParseKeyList(std::string_view list) {
  std::vector<Key> keys;
  while (!list.empty()) {
    size_t comma = list.find(',');
    auto key = ParseKey(list.substr(0, comma));
    if (!key) return std::nullopt;
    keys.push_back(*key);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
    if (list.empty()) return std::nullopt;  // a trailing comma names no key
  }
  return keys;
}

// The table comes first, so code 09h is Tab rather than 0x09. Outside it, 41h gives A, 1Ah gives
// 0x1A and the extended code 85h gives scan:0x85.
std::string NameOfKey(Key key) {
  for (const NamedKey& named : NamedKeys)
    if (named.key == key) return std::string(named.name);
  if (key.extended) return "scan:0x" + HexDigits(key.code, 2);
  if (key.code > 0x20 && key.code < 0x7F) return std::string(1, static_cast<char>(key.code));
  return "0x" + HexDigits(key.code, 2);
}

}  // namespace quillet::pcsim
