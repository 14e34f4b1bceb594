// The console texts the tests expect, with line ends as "\n".
#pragma once
#include <string>

namespace quillet::test_support {

// The two banner lines that begin every run's console.
inline const std::string Banner =
    "Quillet  ASCII to COM file utility  Ver. 1.10B.\n"
    "Copyright (c) 2026 the Quillet developers.\n";

inline const std::string UsageText =
    "Syntax:   quilgen file.ext  [/e] [#] \n"
    "Options:  [] optional./e:Expand tabs. #:Color Byte. (See hues.doc).\n"
    "Output:   file.com. \n"
    "\n"
    "Syntax:   file.com [/s/c/p] \n"
    "Options:  [] optional /s:Disables direct screen writes.\n"
    "/c:Wait for Retrace, (CGA systems). /p:Pause only. (disable screen writes\n";

}  // namespace quillet::test_support
