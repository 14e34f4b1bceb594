// quillet info: what a generated file holds.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <sstream>

#include "common/file_layout.hpp"
#include "files/file_reading.hpp"
#include "files/file_writing.hpp"
#include "quillet/cli/command.hpp"
#include "quillet/cli/help_text.hpp"
#include "quillet/cli/program_input.hpp"
#include "quillet/cli/report_format.hpp"
#include "quillet/colour/colour_byte.hpp"
#include "quillet/generated_file/generated_file.hpp"

namespace quillet::cli {
namespace {

// HelpParagraph breaks this at blanks only, so each piece but the last ends in one, and a line end
// inside would count as part of a word.
constexpr const char* Description =
    "Shows what a generated program NAME.COM holds: its lines, its colour by number and by "
    "name, its size and share of the limit (for the extended Viewer: the memory it needs and "
    "the compression), its code page and whether it carries its font, its longest line, which "
    "Viewer it carries, standard or extended, and whether that Viewer is byte for byte the one "
    "this build of quillet writes.";

// Printed as it stands, without wrapping, so its lines must be kept within the width by hand.
constexpr const char* Footer = R"(EXIT STATUS
  0  a complete generated file
  1  bad options, a file that cannot be read or is not a generated file
  3  an incomplete or damaged file (see quillet text --help); shown as found

EXAMPLE
  quillet info NOTES.COM
)";

// High four bits first: 31 gives the digits 1 and 15, "1F".
std::string Hex2(uint8_t value) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  return std::string{Digits[value >> 4], Digits[value & 15]};
}

// The report is gathered in out and written in one go. Gives the exit code: 1 when the program
// cannot be loaded or the report not written, else what WarnIfDamaged returns.
int RunInfo(const std::string& name) {
  const auto loaded = LoadProgram(name, "info");
  if (!loaded) return 1;
  const generated_file::GeneratedFile& file = *loaded;
  const uint32_t limit = layout::MaxGeneratedFileSize;
  std::ostringstream out;

  out << (name == files::StandardStream ? "standard input" : name) << "\n";
  out << "  lines:        " << GroupedNumber(file.lines.size());
  // The stored placeholder is no count, so it is tested before the comparison. Otherwise 3 lines
  // with a count of 5 read "3 found of 5 counted", and equal counts add nothing.
  if (file.lineCount == layout::StoredLineCount) {
    out << " found (the line count was never filled in)";
  } else if (file.lines.size() != file.lineCount) {
    out << " found of " << GroupedNumber(file.lineCount) << " counted";
  }
  out << "\n";
  // unsigned makes the stream print a number where a uint8_t would come out as a character: 31
  // reads "31 ($1F)".
  out << "  colour:       " << unsigned{file.colourByte} << " ($" << Hex2(file.colourByte) << "), "
      << colour::DescribeColourByte(file.colourByte)
      << (colour::HasBrightBackground(file.colourByte) ? " (a bright background)" : "") << "\n";
  if (file.viewer == generated_file::ViewerKind::Extended) {
    // Rounded up to whole KB: 1025 bytes give (1025 + 1023) / 1024 = 2. The share of the limit is
    // shown for standard programs only.
    out << "  size:         " << GroupedNumber(file.fileSize) << " bytes; needs "
        << GroupedNumber((file.memoryBytes + 1023) / 1024) << " KB of memory to run\n";
    out << "  compression:  LZ4, " << GroupedNumber(file.textBytes) << " bytes of text in "
        << GroupedNumber(file.packedBytes) << " (" << PercentOf(file.packedBytes, file.textBytes)
        << "%)\n";
  } else {
    out << "  size:         " << GroupedNumber(file.fileSize) << " bytes, "
        << PercentOf(file.fileSize, limit) << "% of the limit of " << GroupedNumber(limit)
        << (file.fileSize > limit ? " (too large for DOS to run it)" : "") << "\n";
  }
  out << "  code page:    " << generated_file::DescribeCodePage(file) << "\n";
  out << "  longest line: " << Counted(file.longestLine, "character", "characters") << "\n";
  out << "  viewer:       "
      << (file.viewer == generated_file::ViewerKind::Extended ? "extended, " : "")
      << (file.viewerMatches ? "the one this quillet writes"
                             : "not the one this quillet writes (another Generator's)")
      << "\n";
  // Written whole or reported: a full disk or a closed pipe is no success.
  if (const std::string error = files::WriteStandardOutput(out.str()); !error.empty()) {
    std::cerr << "quillet info: " << error << "\n";
    return 1;
  }
  // Last, so that a damaged file is still shown before its warning.
  return WarnIfDamaged(file, name, "info");
}

}  // namespace

Command AddInfoCommand(CLI::App& parent) {
  // The option writes here during the parse, after this function has returned; the copy of the
  // pointer in run keeps the string alive.
  auto name = std::make_shared<std::string>();
  Command command;
  CLI::App* app = parent.add_subcommand("info", "Show what a generated program holds");
  // The parent's list of subcommands shows the one-line description; the whole
  // of it heads the footer, ahead of the sections.
  app->footer("DESCRIPTION\n" + Indented(HelpParagraph(Description)) + "\n" + Footer);
  app->add_option("NAME.COM", *name,
                  OptionHelp("The generated program; - reads it from standard input"))
      ->required();
  command.app = app;
  command.run = [name] { return RunInfo(*name); };
  return command;
}

}  // namespace quillet::cli
