#include "generator/platform/dos/dos_names.hpp"

namespace quillet::dos {
namespace {

constexpr uint16_t MaxNameChars = 8;
constexpr uint16_t MaxExtensionChars = 3;

// Appends one component, from..to of path, in its short form.
void AppendShortComponent(const FullPath& path, uint16_t from, uint16_t to, FullPath& folded) {
  uint16_t i = from;
  for (uint16_t kept = 0; i < to && path.chars[i] != '.'; ++i) {
    if (kept++ < MaxNameChars) folded.append(path.chars[i]);
  }
  if (i == to) return;
  ++i;  // the "."
  for (uint16_t kept = 0; i < to && kept < MaxExtensionChars; ++i, ++kept) {
    if (kept == 0) folded.append('.');
    folded.append(path.chars[i]);
  }
}

}  // namespace

void FoldToShortNames(const FullPath& path, FullPath& folded) {
  folded.clear();
  uint16_t i = 0;
  while (i < path.length) {
    if (path.chars[i] == '\\' || path.chars[i] == ':') {
      folded.append(path.chars[i++]);
      continue;
    }
    uint16_t end = i;
    while (end < path.length && path.chars[end] != '\\' && path.chars[end] != ':') ++end;
    AppendShortComponent(path, i, end, folded);
    i = end;
  }
}

bool NameTheSameFile(Platform& platform, TextView a, TextView b) {
  FullPath expanded;
  FullPath foldedA;
  FullPath foldedB;
  ExpandFullPath(platform, a, expanded);
  FoldToShortNames(expanded, foldedA);
  ExpandFullPath(platform, b, expanded);
  FoldToShortNames(expanded, foldedB);
  return foldedA.view().equals(foldedB.view());
}

}  // namespace quillet::dos
