// quillet text: the text back out of a generated file.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>

#include "common/code_pages/code_pages.hpp"
#include "common/file_layout.hpp"
#include "files/file_reading.hpp"
#include "files/file_writing.hpp"
#include "files/output_targets.hpp"
#include "quillet/cli/command.hpp"
#include "quillet/cli/help_text.hpp"
#include "quillet/cli/program_input.hpp"
#include "quillet/generated_file/generated_file.hpp"

namespace quillet::cli {
namespace {

constexpr const char* Description =
    "Gives the text back out of a generated program NAME.COM, whichever Generator of this "
    "format made it: quillet make, quilgen, QUILGEN.COM or one of long ago. The lines are "
    "written as UTF-8 with LF line ends, the characters of the file's code page (the one whose "
    "font it carries or an extended file's header names, else 437, unless --codepage names "
    "another) as the screen shows them; "
    "with --dos as the stored bytes with CR LF, a DOS text that quilgen turns into the same "
    "program again. An empty line, stored as one blank, comes back empty.";

// Appended to the footer unchanged, so its line breaks and indents are laid out by hand. The exit
// values restate what RunText returns, 1 from Fail or a failed load and 3 from WarnIfDamaged, and
// have to change along with them.
constexpr const char* Footer = R"(CHECKS
  The file must be at least as long as the Viewer (1350 bytes) and hold the
  line-count marker, six "^", at offset 898. The line records are walked
  within the file, never past its end.

EXIT STATUS
  0  the whole text was written
  1  bad options, a file that cannot be read or is not a generated file
  3  an incomplete or damaged file: the line count never filled in (FFFFh),
     records cut short, a record of length 0, or bytes behind the text; what
     is there is written, with a warning

EXAMPLES
  quillet text NOTES.COM                  the text on standard output
  quillet text NOTES.COM -o notes.txt
  quillet text - < NOTES.COM              the program from standard input
  quillet text NOTES.COM --dos -o NOTES.TXT && quilgen NOTES.TXT
)";

struct TextOptions {
  std::string program;
  std::string output;
  bool dos = false;
  uint16_t codePage = 0;  // not given: the file's own, or 437
};

// Gives the exit code as well, so that RunText can report and leave in one return statement.
int Fail(const std::string& message) {
  std::cerr << "quillet text: " << message << "\n";
  return 1;
}

// Builds the whole output in memory before anything is written. The lines hold bytes of the file's
// code page: dos passes them on as they are, otherwise page maps them to UTF-8. Lines "A" and ""
// give "A", CR LF, CR LF with dos, and "A", LF, LF without.
std::string Render(const std::vector<std::string>& lines, const std::optional<std::string>& partial,
                   bool dos, const code_pages::CodePage& page) {
  std::string text;
  auto add = [&](const std::string& line) {
    text += dos ? line : code_pages::ToUtf8(page, line);
    text += dos ? "\r\n" : "\n";
  };
  for (const std::string& line : lines) add(line);
  // The piece of a record that was cut short becomes a last line with its own line end; an empty
  // piece would only add a blank line, so it is dropped.
  if (partial && !partial->empty()) add(*partial);
  return text;
}

int RunText(const TextOptions& options) {
  const bool toStandardOutput = options.output.empty() || options.output == files::StandardStream;
  // Tested before the program is loaded, since the write at the end would replace the very file
  // being read.
  if (!toStandardOutput && files::IsSameFile(options.program, options.output)) {
    return Fail("'" + options.output + "' is the program itself; nothing written");
  }
  const auto loaded = LoadProgram(options.program, "text");
  // LoadProgram has already printed the reason, so Fail would report it twice.
  if (!loaded) return 1;
  const generated_file::GeneratedFile& file = *loaded;
  // The first one present wins: --codepage, then the page of the carried font, then the page the
  // header names, then the default. With --codepage 850 on a file that carries a font for 437, the
  // text is read as 850. The 0 of an option not given counts as absent.
  const uint16_t codePage =
      options.codePage
          ? options.codePage
          : file.carriedCodePage.value_or(file.namedCodePage.value_or(code_pages::DefaultCodePage));
  const code_pages::CodePage* page = code_pages::Find(codePage);
  // A page from --codepage has passed the option's check by now, so what fails here is a page the
  // file itself gave.
  if (!page) {
    return Fail("the file names code page " + std::to_string(codePage) +
                ", which this quillet does not know; --codepage reads it as another");
  }
  const std::string text = Render(file.lines, file.partialLine, options.dos, *page);
  const std::string error = toStandardOutput
                                ? files::WriteStandardOutput(text)
                                : files::WriteFilesAtomically({{options.output, text}});
  if (!error.empty()) return Fail(error);
  // Comes after the write, so a damaged file still yields its text and then exit code 3; a failed
  // write has already returned 1 without this warning.
  return WarnIfDamaged(file, options.program, "text");
}

}  // namespace

Command AddTextCommand(CLI::App& parent) {
  // CLI11 keeps references to these fields and fills them when it parses, after this function has
  // returned. The run lambda holds a copy of the pointer, which keeps them alive until then.
  auto options = std::make_shared<TextOptions>();
  Command command;
  CLI::App* app = parent.add_subcommand("text", "Give the text back out of a generated program");
  // The parent's list of subcommands shows the one-line description; the whole
  // of it heads the footer, ahead of the sections.
  app->footer("DESCRIPTION\n" + Indented(HelpParagraph(Description)) + "\n" + Footer);
  app->add_option("NAME.COM", options->program,
                  OptionHelp("The generated program; - reads it from standard input"))
      ->required();
  app->add_option(
         "-o,--output", options->output,
         OptionHelp(
             "Write the text to FILE (replaced only when complete) instead of standard output "
             "(also -)"))
      ->type_name("FILE");
  app->add_flag(
      "--dos", options->dos,
      OptionHelp("Write the stored bytes, in the file's code page, with CR LF line ends"));
  app->add_option(
         "--codepage", options->codePage,
         OptionHelp(
             "Read the stored bytes as DOS code page N (" + code_pages::NumberList() +
             "): for a file made in another code page than 437 without its font, "
             "by quillet make --no-font or by quilgen from a national text. "
             "Default: the code page of a file that carries its font or names it (an extended "
             "file), else 437"))
      ->type_name("N")
      ->check([](const std::string& text) {
        // The order of the tests matters: std::stoul throws on empty text or on letters, so it
        // runs only once the text is known to be one to five digits.
        const bool known = !text.empty() && text.size() <= 5 &&
                           text.find_first_not_of("0123456789") == std::string::npos &&
                           code_pages::Find(static_cast<uint16_t>(std::stoul(text)));
        // For CLI11 an empty string from a check means the value is accepted; any other string is
        // the error it shows.
        return known ? std::string()
                     : "unknown code page '" + text + "': one of " + code_pages::NumberList();
      });
  command.app = app;
  command.run = [options] { return RunText(*options); };
  return command;
}

}  // namespace quillet::cli
