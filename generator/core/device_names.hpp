// The names DOS keeps for its devices.  A file opened or created under such a
// name, with any extension, is the device itself: a program written to CON.COM
// goes to the screen, to NUL.COM nowhere, to LPT1.COM to the printer.
#pragma once
#include "generator/core/text.hpp"

namespace quillet {

// True when namePart, a name without its extension, is CON, PRN, AUX, NUL, COM1
// to COM9, LPT1 to LPT9 or CLOCK$, in any letter case of a to z.
bool IsDosDeviceName(TextView namePart);

}  // namespace quillet
