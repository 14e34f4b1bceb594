// Help texts that keep to an 80-column terminal: CLI11 prints each description
// as one line, and indents whatever follows a line end in it.
#pragma once
#include <stddef.h>

#include <string>
#include <string_view>

namespace quillet::cli {

// CLI11's column for option descriptions.
inline constexpr size_t HelpColumn = 30;
inline constexpr size_t HelpWidth = 79;

// The words of text with line ends where a line would pass width.
std::string Wrapped(std::string_view text, size_t width);

// A paragraph of a section, indented by two blanks like the sections' lines.
inline std::string HelpParagraph(std::string_view text) {
  return Wrapped(text, HelpWidth - 2) + "\n";
}

// Every line of text behind two blanks.
std::string Indented(std::string_view text);

// An option's description, for the room right of HelpColumn.
inline std::string OptionHelp(std::string_view text) {
  return Wrapped(text, HelpWidth - HelpColumn);
}

}  // namespace quillet::cli
