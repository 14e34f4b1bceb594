#include "generator/core/device_names.hpp"

namespace quillet {
namespace {

// Each device's name followed by a blank; "#" stands for a digit 1 to 9.  One
// string keeps the table small in QUILGEN.COM.
constexpr char Devices[] = "CON PRN AUX NUL COM# LPT# CLOCK$ ";

char Capital(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// True when name, of the device's length, is the device ignoring the letter
// case of a to z.
bool IsDevice(TextView name, const char* device) {
  for (uint16_t i = 0; i < name.length; ++i) {
    const char c = Capital(name.chars[i]);
    if (device[i] == '#' ? c < '1' || c > '9' : c != device[i]) return false;
  }
  return true;
}

}  // namespace

bool IsDosDeviceName(TextView namePart) {
  uint16_t start = 0;
  for (uint16_t i = 0; Devices[i] != '\0'; ++i) {
    if (Devices[i] != ' ') continue;
    if (i - start == namePart.length && IsDevice(namePart, Devices + start)) return true;
    start = i + 1;
  }
  return false;
}

}  // namespace quillet
