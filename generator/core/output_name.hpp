// MakeOutputName: the generated file's name, from the input's name part.
#pragma once
#include "generator/core/platform.hpp"
#include "generator/core/text.hpp"

namespace quillet {

// At most 8 characters of name and ".com".
using OutputName = TextBuffer<12>;

// The longest current directory DOS function 47h gives, with room to spare.
inline constexpr uint16_t MaxDirectoryLength = 256;
// Drive, separator, current directory, separator, the name.
using FullPath = TextBuffer<2 + 1 + MaxDirectoryLength + 1 + MaxTextLength>;

// A name as a full path: the current drive and directory put in front where the
// name leaves them out, "." and ".." components resolved, letters made capitals.
// MakeOutputName takes the name part from it; a platform may compare two names
// with it.
void ExpandFullPath(Platform& platform, TextView name, FullPath& path);

// The input name is expanded to a full path against the current drive and
// directory, "." and ".." components are resolved and letters made capitals; the
// name part, up to its first ".", cut to 8 characters, followed by ".com", is the
// output name.  It carries no directory: the file goes to the current directory.
void MakeOutputName(Platform& platform, TextView inputName, OutputName& outputName);

// True for a character DOS takes in a file name: anything above the blank but
// " * + , . / : ; < = > ? [ \ ] |.  DOS capitalises small letters; 7Fh and bytes
// 128 to 255 are taken, as DOS 2 and later take them (their name parser stops
// only at blanks, control characters and those separators).  The one rule of
// the tree: quillet's program names use it too.
bool IsDosNameCharacter(char c);

// True when DOS can create and run a file of this name: its name part, before
// ".com", is not empty, holds only characters DOS takes in a name, and is not the
// name of a DOS device (CON, NUL, LPT1, ...: IsDosDeviceName).
bool IsDosFileName(const OutputName& outputName);

}  // namespace quillet
