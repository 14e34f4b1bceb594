/*
 * Checks file names and builds the numbered names of parts by splitting a name at its first dot.
 * ProgramNameProblem rests on IsDosProgramName and looks for the reason after a refusal.
 * IsPartNameOf undoes PartName without knowing the count, so a change to how PartName shortens or
 * pads must be made in both.
 */
#include "quillet/making/program_names.hpp"

#include "generator/core/device_names.hpp"
#include "generator/core/output_name.hpp"

namespace quillet::making {
namespace {

constexpr size_t MaxStem = 8;

}  // namespace

bool IsDosProgramName(std::string_view fileName) {
  const size_t dot = fileName.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot > MaxStem) return false;
  const std::string_view stem = fileName.substr(0, dot);
  const std::string_view extension = fileName.substr(dot + 1);
  // The extension runs from the first dot to the end, so A.B.COM gives B.COM, five characters, and
  // is refused.
  if (extension.size() != 3) return false;
  for (char c : stem) {
    if (!IsDosNameCharacter(c)) return false;
  }
  // DOS would open the device instead of the program (CON.COM, NUL.COM, LPT1.COM).
  if (IsDosDeviceName(TextView(stem.data(), static_cast<uint16_t>(stem.size())))) return false;
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  return upper(extension[0]) == 'C' && upper(extension[1]) == 'O' && upper(extension[2]) == 'M';
}

std::string ProgramNameProblem(std::string_view fileName) {
  if (IsDosProgramName(fileName)) return "";
  const std::string_view stem = fileName.substr(0, fileName.find('.'));
  // CON.TXT gets the device reason although its extension is wrong too. The length test comes
  // first, so that the size fits the 16-bit cast.
  const std::string rule =
      stem.size() <= MaxStem &&
              IsDosDeviceName(TextView(stem.data(), static_cast<uint16_t>(stem.size())))
          ? std::string(stem) + " is a DOS device, which DOS would open instead of the program"
          : "1 to 8 letters, digits or !#$%&'()-@^_`{}~, then .COM";
  return "'" + std::string(fileName) + "' is not a name DOS can run: " + rule;
}

std::string PartName(std::string_view fileName, size_t number, size_t count) {
  const size_t dot = fileName.find('.');
  const std::string_view stem = fileName.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? "" : fileName.substr(dot);
  // The count sets the width, so all parts get equally many digits: part 3 of 12 of LONGNAME.COM
  // keeps LONGNA and becomes LONGNA03.COM. number may not exceed count, or the padding length
  // would wrap around.
  const size_t digits = std::to_string(count).size();
  std::string digitsText = std::to_string(number);
  digitsText.insert(0, digits - digitsText.size(), '0');
  return std::string(stem.substr(0, MaxStem - digits)) + digitsText + std::string(extension);
}

bool IsPartNameOf(std::string_view name, std::string_view fileName) {
  const auto capital = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  const auto equal = [&](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (capital(a[i]) != capital(b[i])) return false;
    }
    return true;
  };
  const size_t dot = fileName.find('.');
  const std::string_view stem = fileName.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? "" : fileName.substr(dot);
  if (name.size() <= extension.size() ||
      !equal(name.substr(name.size() - extension.size()), extension))
    return false;
  const std::string_view base = name.substr(0, name.size() - extension.size());
  // The count is unknown, so digit widths from 1 to 7 are tried: for NOTES01.COM width 1 fails on
  // length, then width 2 keeps NOTES and leaves 01.
  for (size_t digits = 1; digits < MaxStem; ++digits) {
    const std::string_view kept = stem.substr(0, MaxStem - digits);
    if (base.size() != kept.size() + digits || !equal(base.substr(0, kept.size()), kept)) continue;
    const std::string_view number = base.substr(kept.size());
    bool allDigits = true;
    for (char c : number) allDigits = allDigits && c >= '0' && c <= '9';
    // Parts count from 1, so NOTES0.COM is no part name.
    if (allDigits && number.find_first_not_of('0') != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace quillet::making
