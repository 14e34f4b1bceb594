/*
 * Translates what curses reads into keys of the PC. PcKeyOf first splits on the kind of code,
 * because a KEY_ number can equal a character's code point; FunctionKey takes the KEY_ codes, and
 * characters are tried as control codes, as printable ASCII and then in code page 437.
 */
#include "quillet/terminal/terminal_keys.hpp"

#include <curses.h>

#include "common/cp437/cp437.hpp"

namespace quillet::terminal {
namespace {

constexpr uint8_t F1ScanCode = 0x3B;
constexpr uint8_t Backspace = 0x08;
constexpr uint8_t Tab = 0x09;
constexpr uint8_t Escape = 0x1B;
constexpr uint8_t Delete = 0x7F;

std::optional<pcsim::Key> FunctionKey(wint_t key) {
  namespace keys = pcsim::keys;
  switch (key) {
    case KEY_NPAGE:
      return keys::PgDn;
    case KEY_PPAGE:
      return keys::PgUp;
    case KEY_UP:
      return keys::Up;
    case KEY_DOWN:
      return keys::Down;
    case KEY_LEFT:
      return keys::Left;
    case KEY_RIGHT:
      return keys::Right;
    case KEY_HOME:
      return keys::Home;
    case KEY_END:
      return keys::End;
    case KEY_IC:
      return keys::Ins;
    case KEY_DC:
      return keys::Del;
    case KEY_ENTER:
      return keys::Enter;
    case KEY_BACKSPACE:
      return pcsim::Key::character(Backspace);
    default:
      break;
  }
  // Both numberings are consecutive from F1 to F10: F10 gives 3Bh + 9 = 44h. Higher function keys
  // give nothing.
  for (int number = 1; number <= 10; ++number)
    if (key == static_cast<wint_t>(KEY_F(number)))
      return pcsim::Key::scan(static_cast<uint8_t>(F1ScanCode + number - 1));
  return std::nullopt;
}

}  // namespace

std::optional<pcsim::Key> PcKeyOf(bool isFunctionKey, wint_t key) {
  if (isFunctionKey) return FunctionKey(key);
  switch (key) {
    case '\n':
    case '\r':
      return pcsim::keys::Enter;
    // Terminals differ in which of the two their backspace key sends; both become 08h, as
    // KEY_BACKSPACE does.
    case Delete:
    case Backspace:
      return pcsim::Key::character(Backspace);
    case Tab:
      return pcsim::Key::character(Tab);
    case Escape:
      return pcsim::keys::Esc;
    default:
      break;
  }
  // Control characters not taken above match neither this range nor the next, so 03h gives
  // nothing.
  if (key >= 0x20 && key < 0x7F) return pcsim::Key::character(static_cast<uint8_t>(key));
  // Beyond ASCII, the character of code page 437 with that glyph, if there is one.
  if (key > 0x7F)
    if (auto code = cp437::FromCodePoint(static_cast<char32_t>(key)))
      return pcsim::Key::character(*code);
  return std::nullopt;
}

}  // namespace quillet::terminal
