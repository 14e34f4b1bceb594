// When two names lead DOS to the same file.
//
// Kept free of DOS calls, so that the host's unit tests can run it on the
// in-memory platform with DOS names.
#pragma once
#include "generator/core/output_name.hpp"
#include "generator/core/platform.hpp"
#include "generator/core/text.hpp"

namespace quillet::dos {

// The longest name the Generator hands to DOS: the first 79 characters of a name.
inline constexpr uint16_t MaxDosNameLength = 79;

// A full path with every component in the form DOS stores: the part before the
// first "." cut to 8 characters, the extension behind it cut to 3, and no "." when
// the extension is empty.  "C:\VERYLONGNAME.TEXT" becomes "C:\VERYLONG.TEX".
void FoldToShortNames(const FullPath& path, FullPath& folded);

// True when a and b name the same file: both expanded to full paths against the
// current drive and directory, then folded to the short names DOS uses.
bool NameTheSameFile(Platform& platform, TextView a, TextView b);

}  // namespace quillet::dos
