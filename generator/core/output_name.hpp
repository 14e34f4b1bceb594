// MakeOutputName: the generated file's name, from the input's name part.
#pragma once
#include "generator/core/platform.hpp"
#include "generator/core/text.hpp"

namespace quillet {

// At most 8 characters of name and ".com".
using OutputName = TextBuffer<12>;

// The input name is expanded to a full path against the current drive and
// directory, "." and ".." components are resolved and letters made capitals; the
// name part, up to its first ".", cut to 8 characters, followed by ".com", is the
// output name.  It carries no directory: the file goes to the current directory.
void MakeOutputName(Platform& platform, TextView inputName, OutputName& outputName);

}  // namespace quillet
