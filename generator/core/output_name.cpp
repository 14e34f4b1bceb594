#include "generator/core/output_name.hpp"

#include "generator/core/device_names.hpp"

namespace quillet {
namespace {

char Capital(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsComponent(TextView component, TextView dots) {
  return component.equals(dots);
}

// The input name as a full path, not yet resolved.
void ExpandName(Platform& platform, PathSyntax syntax, TextView name, FullPath& path) {
  uint16_t rest = 0;
  char drive = 0;
  if (syntax.driveLetters) {
    if (name.length >= 2 && name.chars[1] == ':') {
      drive = Capital(name.chars[0]);
      rest = 2;
    } else {
      drive = platform.currentDrive();
    }
    path.append(drive);
    path.append(':');
  }
  // DOS takes "/" for "\\" in a name: written as "\\", so that it separates
  // components here as it does when DOS opens the file.
  const auto separated = [syntax](char c) {
    return c == syntax.alternateSeparator ? syntax.separator : c;
  };
  if (rest == name.length || separated(name.chars[rest]) != syntax.separator) {
    path.append(syntax.separator);
    char directory[MaxDirectoryLength + 1];
    if (platform.currentDirectory(drive, directory, sizeof directory) == dos_error::None) {
      uint16_t length = 0;
      while (length < MaxDirectoryLength && directory[length] != '\0') ++length;
      path.append(TextView(directory, length));
      if (length != 0) path.append(syntax.separator);
    }
  }
  for (uint16_t i = rest; i < name.length; ++i) path.append(separated(name.chars[i]));
}

// The full path rewritten: capitals, and "." and ".." resolved, left to right.
void ResolvePath(PathSyntax syntax, const FullPath& path, FullPath& resolved) {
  const uint16_t root = syntax.driveLetters ? 2 : 0;  // "X:" stays as it is
  for (uint16_t i = 0; i < root; ++i) resolved.append(Capital(path.chars[i]));

  uint16_t i = root;
  while (i < path.length) {
    // Each component is a separator and the characters up to the next one.
    uint16_t end = i + 1;
    while (end < path.length && path.chars[end] != syntax.separator) ++end;
    const TextView component(path.chars + i + 1, end - i - 1);
    if (IsComponent(component, "..")) {
      // Back to the separator in front of the last component, never past the root.
      while (resolved.length > root && resolved.chars[resolved.length - 1] != syntax.separator) {
        --resolved.length;
      }
      if (resolved.length > root) --resolved.length;
      resolved.chars[resolved.length] = '\0';
    } else if (!IsComponent(component, ".")) {
      resolved.append(path.chars[i]);
      for (uint16_t k = 0; k < component.length; ++k) resolved.append(Capital(component.chars[k]));
    }
    i = end;
  }
  if (resolved.length == root) resolved.append(syntax.separator);
}

}  // namespace

void ExpandFullPath(Platform& platform, TextView name, FullPath& path) {
  const PathSyntax syntax = platform.pathSyntax();
  FullPath unresolved;
  ExpandName(platform, syntax, name, unresolved);
  path.clear();
  ResolvePath(syntax, unresolved, path);
}

void MakeOutputName(Platform& platform, TextView inputName, OutputName& outputName) {
  const PathSyntax syntax = platform.pathSyntax();
  FullPath resolved;
  ExpandFullPath(platform, inputName, resolved);

  // The name part follows the last separator or ":", up to the first ".".
  uint16_t start = resolved.length;
  while (start > 0 && resolved.chars[start - 1] != syntax.separator &&
         !(syntax.driveLetters && resolved.chars[start - 1] == ':')) {
    --start;
  }
  outputName.clear();
  for (uint16_t i = start; i < resolved.length && resolved.chars[i] != '.'; ++i) {
    if (outputName.length == 8) break;
    outputName.append(resolved.chars[i]);
  }
  outputName.append(".com");
}

bool IsDosNameCharacter(char c) {
  const auto byte = static_cast<uint8_t>(c);
  if (byte <= ' ') return false;
  for (const char* refused = "\"*+,./:;<=>?[\\]|"; *refused != '\0'; ++refused) {
    if (byte == static_cast<uint8_t>(*refused)) return false;
  }
  return true;
}

bool IsDosFileName(const OutputName& outputName) {
  constexpr uint16_t ExtensionLength = 4;  // ".com"
  if (outputName.length <= ExtensionLength) return false;
  for (uint16_t i = 0; i + ExtensionLength < outputName.length; ++i) {
    if (!IsDosNameCharacter(outputName.chars[i])) return false;
  }
  // DOS would open the device instead of creating the file.
  return !IsDosDeviceName(TextView(outputName.chars, outputName.length - ExtensionLength));
}

}  // namespace quillet
