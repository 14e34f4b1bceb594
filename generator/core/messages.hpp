// Every text the Generator shows, kept apart from the logic that shows it.
#pragma once
#include "generator/core/text.hpp"

namespace quillet::messages {

inline constexpr TextView Title = "Quillet  ASCII to COM file utility  Ver. 1.10B.";
inline constexpr TextView Notice = "Copyright (c) 2026 the Quillet developers.";

inline constexpr TextView Usage[] = {
    "Syntax:   quilgen file.ext  [/e] [#] ",
    "Options:  [] optional./e:Expand tabs. #:Color Byte. (See hues.doc).",
    "Output:   file.com. ",
    "",
    "Syntax:   file.com [/s/c/p] ",
    "Options:  [] optional /s:Disables direct screen writes.",
    "/c:Wait for Retrace, (CGA systems). /p:Pause only. (disable screen writes",
};

inline constexpr TextView UnknownParameter = "Unknown parameter";
inline constexpr TextView ParameterUnknown = "Parameter unknown: ";
inline constexpr TextView TooManyParameters = "Too Many Parameters.";
inline constexpr TextView WordTooLong = "A word of the command line is longer than 255 characters.";

inline constexpr TextView FileNotFound = "File Not Found";
inline constexpr TextView Working = "Working.";
inline constexpr TextView Dot = ".";
inline constexpr TextView Finished = "   Finished.";

// "Text too large: the generated file would be N bytes; the limit is M."
inline constexpr TextView TooLargeStart = "Text too large: the generated file would be ";
inline constexpr TextView TooLargeMiddle = " bytes; the limit is ";
inline constexpr TextView TooLargeEnd = ".";
// "Not written: OUTPUT.com is the input file itself."
inline constexpr TextView NotWritten = "Not written: ";
inline constexpr TextView SameFileEnd = " is the input file itself.";
// "Not written: "MY NOTES.com" is not a file name DOS takes."
inline constexpr TextView BadNameStart = "Not written: \"";
inline constexpr TextView BadNameEnd = "\" is not a file name DOS takes.";
// "Not written: more than one file here is named GPL3.com in some letter case."
inline constexpr TextView SeveralNamesStart = "Not written: more than one file here is named ";
inline constexpr TextView SeveralNamesEnd = " in some letter case.";

// The run-time error report: "Runtime error NNN at XXXX:YYYY." and a line end.
inline constexpr TextView RuntimeErrorStart = "Runtime error ";
inline constexpr TextView RuntimeErrorAt = " at ";
inline constexpr TextView RuntimeErrorEnd = ".";

inline constexpr TextView BreakEcho = "^C";

}  // namespace quillet::messages
