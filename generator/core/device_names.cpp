#include "generator/core/device_names.hpp"

namespace quillet {
namespace {

constexpr TextView FixedDevices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$"};
// COM and LPT take one digit, 1 to 9.
constexpr TextView NumberedDevices[] = {"COM", "LPT"};

char Capital(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// True when the first device.length characters of name are device's, ignoring
// the letter case of a to z.
bool StartsWith(TextView name, TextView device) {
  if (name.length < device.length) return false;
  for (uint16_t i = 0; i < device.length; ++i) {
    if (Capital(name.chars[i]) != device.chars[i]) return false;
  }
  return true;
}

}  // namespace

bool IsDosDeviceName(TextView namePart) {
  for (const TextView device : FixedDevices) {
    if (namePart.length == device.length && StartsWith(namePart, device)) return true;
  }
  for (const TextView device : NumberedDevices) {
    if (namePart.length == device.length + 1 && StartsWith(namePart, device) &&
        namePart.chars[device.length] >= '1' && namePart.chars[device.length] <= '9') {
      return true;
    }
  }
  return false;
}

}  // namespace quillet
