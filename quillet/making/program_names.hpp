// Names DOS can run: the generated program's file name and the names of parts.
#pragma once
#include <string>
#include <string_view>

namespace quillet::making {

// True for a DOS 8.3 name of a program DOS runs: 1 to 8 characters, ".", and the
// extension COM in any case; the characters those DOS allows in a name, and no
// name of a DOS device (CON, NUL, LPT1, ...).
bool IsDosProgramName(std::string_view fileName);

// Why DOS cannot run a program of this name, for quillet make and the web page
// alike: "'A B.COM' is not a name DOS can run: ..."; "" for a name it runs.
std::string ProgramNameProblem(std::string_view fileName);

// The name of part number (from 1) of count parts: the name's stem, shortened so
// that stem and number keep to 8 characters, the number, and the extension:
// NOTES.COM gives NOTES1.COM, LONGNAME.COM gives LONGNAM1.COM.
std::string PartName(std::string_view fileName, size_t number, size_t count);

// True when name, in any letter case of a to z, is what PartName gives for
// fileName with some number of parts: NOTES1.COM and NOTES01.COM of NOTES.COM.
bool IsPartNameOf(std::string_view name, std::string_view fileName);

}  // namespace quillet::making
