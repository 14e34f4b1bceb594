// quillet make: a text file of today as a DOS program that shows it.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>

#include "common/code_pages/code_pages.hpp"
#include "common/file_layout.hpp"
#include "common/font_loader_layout.hpp"
#include "files/file_reading.hpp"
#include "files/file_writing.hpp"
#include "files/output_targets.hpp"
#include "quillet/cli/command.hpp"
#include "quillet/cli/help_text.hpp"
#include "quillet/cli/report_format.hpp"
#include "quillet/colour/colour_byte.hpp"
#include "quillet/extended_file/extended_program.hpp"
#include "quillet/generated_file/generated_file.hpp"
#include "quillet/making/font_carrying.hpp"
#include "quillet/making/program_generation.hpp"
#include "quillet/making/program_names.hpp"
#include "quillet/making/split_programs.hpp"
#include "quillet/text_preparation/line_store.hpp"
#include "quillet/text_preparation/text_preparation.hpp"

namespace quillet::cli {
namespace {

namespace fs = std::filesystem;
namespace tp = quillet::text_preparation;

// RunMake passes this on as changesKept, and the Footer's REPORT section names the same number:
// change them together.
constexpr size_t MaxChangesShown = 20;

constexpr const char* Description =
    "Turns TEXT into a DOS program, NAME.COM, that shows it full-screen on a PC, in DOSBox or "
    "in FreeDOS. TEXT may be a text file of today: UTF-8 (with or without a byte-order mark) "
    "or a DOS code page, with CR LF, LF or CR line ends and paragraphs as long lines. It is "
    "first made a DOS text in memory, then the Generator's core turns it into the program, so "
    "the file is byte for byte what quilgen makes of that DOS text.";

// Added to the help without wrapping, so its lines are broken by hand. It states limits and rules
// that other code carries out, so a change there needs one here.
constexpr const char* Footer = R"(PREPARING THE TEXT
  Encoding: valid UTF-8 is read as UTF-8; anything else as code page 437,
  Latin-1 or Windows-1252, by which bytes from 80h stand inside words or run
  as box drawing (the report says which and why; a close call is a warning);
  --encoding chooses. A final Ctrl-Z is dropped.
  Line ends: CR LF, LF and a lone CR each end a line. A form feed puts what
  follows at the top of a page (empty lines up to the next multiple of 24).
  Code page: --codepage N writes the text in DOS code page N; auto keeps 437
  while it holds at least 99% of the letters, else takes the code page that
  holds the most (a tie goes to the more common one), and the report names it.
  Font: a program in a code page other than 437 carries its font: a small
  loader puts the code page's glyphs into an EGA's or VGA's character
  generator, puts the old font back when the program ends, and starts the
  program; on a CGA or MDA it starts it as it is. --no-font leaves it out.
  Characters: the code page where it has the character; else its Unicode
  compatibility form without accents (o for an o with accents, fi for the
  ligature); else typography (curly quotes, dashes, spaces, EUR for the euro
  sign, (c), -> for an arrow); else "?". The codes the console acts on (07h,
  08h, 09h, 0Ah, 0Dh, 1Ah, 1Bh) are never produced from other characters.
  Tabs: the next character stands at column 8, 16, ... counting from 0.
  Long lines wrap at the last blank that fits; a continuation keeps the line's
  indentation, or for a list item ("- ", "* ", "1. ") that of the text after
  the marker; a word longer than a line is broken. --cut cuts instead.

REPORT
  One line on standard error: NAME.COM, lines, bytes, the share of the limit,
  lines wrapped and characters replaced. Then each change that loses something,
  as TEXT:LINE:COLUMN: warning: ... (at most 20, then their count).

OUTPUT
  Written to a temporary file beside NAME.COM and renamed over it only when
  complete: a failure leaves an existing file as it was. A text whose program
  would pass the limit (the Viewer's 64 KiB segment less its stack) is refused
  before anything is written, unless --split.

EXIT STATUS
  0  the program was written
  1  bad options or input, a text too large, a lossy change with --strict

EXAMPLES
  quillet make README.md                  README.COM, white on blue
  quillet make notes.txt -o dos/NOTES.COM --colour yellow-on-red
  quillet make manual.txt --split         MANUAL1.COM, MANUAL2.COM, ...
)";

// The options as the user gave them, filled by the parse; the defaults stand for what was not
// given. Strings such as colour and encoding are parsed only in RunMake.
struct MakeOptions {
  std::string text;
  std::string output;
  // 16 * 1 + 15: white on blue.
  std::string colour = "31";
  bool cut = false;
  uint32_t width = tp::ScreenWidth;
  std::string encoding = "detect";
  std::string codePage = "auto";
  bool noFont = false;
  bool strict = false;
  bool split = false;
  bool quiet = false;
  std::string viewer = "standard";
};

int Fail(const std::string& message) {
  std::cerr << "quillet make: " << message << "\n";
  return 1;
}

// kind is "warning" after a program was written, "error" when --strict refuses the text.
void PrintChanges(const std::string& textName, const tp::PreparedText& prepared, const char* kind) {
  const std::vector<tp::LossyChange>& changes = prepared.changes;
  for (size_t i = 0; i < changes.size() && i < MaxChangesShown; ++i) {
    const tp::LossyChange& change = changes[i];
    std::cerr << textName << ':' << change.position.line << ':' << change.position.column << ": "
              << kind << ": " << change.message << "\n";
  }
  // changeCount covers all changes, also those that were not kept: 25 changes give 20 lines and
  // then "5 more changes like these".
  if (prepared.changeCount > MaxChangesShown) {
    std::cerr << textName << ": " << kind << ": "
              << Counted(prepared.changeCount - MaxChangesShown, "more change", "more changes")
              << " like these\n";
  }
}

// What the preparation changed: "18 lines wrapped, 3 characters replaced".
std::string Changes(const tp::PreparationCounts& counts) {
  // These two counts always appear, even as 0; the ones below are added only when there is
  // something to tell.
  std::string line = Counted(counts.linesWrapped, "line", "lines") + " wrapped, " +
                     Counted(counts.charactersReplaced, "character", "characters") + " replaced";
  if (counts.wordsBroken > 0)
    line += ", " + Counted(counts.wordsBroken, "word", "words") + " broken";
  if (counts.linesCut > 0) {
    line += ", " + Counted(counts.linesCut, "line", "lines") + " cut (" +
            Counted(counts.charactersCut, "character", "characters") + " lost)";
  }
  if (counts.trailingBlanksDropped > 0) {
    line +=
        ", trailing blanks dropped from " + Counted(counts.trailingBlanksDropped, "line", "lines");
  }
  if (counts.formFeedPages > 0) {
    line += ", " + Counted(counts.formFeedPages, "page", "pages") + " started by a form feed";
  }
  return line;
}

// size includes the font, and fontPart is 0 when none is carried. wholeText is false for the parts
// of a split: the change counts belong to the text as a whole, and RunMake prints them once after
// the parts.
std::string Summary(const std::string& name, size_t lineCount, uint32_t size, uint32_t fontPart,
                    const tp::PreparedText& prepared, bool wholeText) {
  std::string line =
      name + ": " + Counted(lineCount, "line", "lines") + ", " + GroupedNumber(size) + " bytes, " +
      std::to_string(PercentOf(size, layout::MaxGeneratedFileSize)) + "% of the limit";
  line += making::FontPartNote(fontPart) + tp::CodePageNote(prepared.codePage);
  if (!wholeText) return line;
  return line + "; " + Changes(prepared.counts);
}

// No share of the limit here: an extended program is measured by the memory it needs. A paragraph
// is 16 bytes and the KB are rounded up: 4097 paragraphs are 65552 bytes, and (65552 + 1023) /
// 1024 gives 65.
std::string ExtendedSummary(const std::string& name, size_t lineCount,
                            const extended_file::ExtendedProgram& program,
                            const tp::PreparedText& prepared) {
  return name + ": " + Counted(lineCount, "line", "lines") + ", " +
         GroupedNumber(program.bytes.size()) + " bytes, the text's " +
         GroupedNumber(program.textBytes) + " packed to " +
         std::to_string(PercentOf(program.packedBytes, program.textBytes)) + "%; needs " +
         GroupedNumber((program.memoryParagraphs * 16 + 1023) / 1024) + " KB of memory" +
         tp::CodePageNote(prepared.codePage) + "; " + Changes(prepared.counts);
}

// The notes and warnings after the summary: an encoding that was not UTF-8, a
// bright background, each lossy change.
void ReportNotes(const std::string& textName, const tp::PreparedText& prepared,
                 uint8_t colourByte) {
  if (prepared.firstNotUtf8) {
    std::cerr << textName << ':' << prepared.firstNotUtf8->line << ':'
              << prepared.firstNotUtf8->column << ": " << tp::DescribeEncodingChoice(prepared)
              << "\n";
  }
  // The colour byte is 16 times the background plus the foreground, so backgrounds 8 to 15 set bit
  // 7: 159 is 9 * 16 + 15.
  if (colour::HasBrightBackground(colourByte)) {
    std::cerr << "note: colour " << unsigned{colourByte} << " ("
              << colour::DescribeColourByte(colourByte)
              << ") has bit 7 set: a bright background, since the program switches blinking off\n";
  }
  PrintChanges(textName, prepared, "warning");
}

// The whole text as one program of the extended Viewer, which holds it packed
// and unpacks it into the memory beyond its segment.
int MakeExtended(const MakeOptions& options, const fs::path& target, const std::string& fileName,
                 const tp::LineStore& lines, const tp::PreparedText& prepared, uint8_t colourByte) {
  // The program's own name with .TXT, in capitals: notes.com gives NOTES.TXT.
  std::string saveName = fs::path(fileName).stem().string() + ".TXT";
  for (char& c : saveName) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  const uint16_t codePage = prepared.codePage.number;
  // In a code page other than the default, an extended program is refused when its font is left
  // out; RunMake's font arithmetic is for standard programs and is not reached on this path.
  if (codePage != code_pages::DefaultCodePage && !options.noFont)
    return Fail(fileName + ": " + extended_file::NoFontRefusal(codePage, "with --no-font"));
  const extended_file::ExtendedProgram program =
      extended_file::MakeExtendedProgram(lines.copies(), colourByte, saveName, codePage);
  if (!program.ok) return Fail(fileName + ": " + program.refusal);
  // The writers take a std::string, so the program's bytes are copied; nothing has been written up
  // to here.
  const std::string bytes(program.bytes.begin(), program.bytes.end());
  const bool toStandardOutput = options.output == files::StandardStream;
  const std::string error = toStandardOutput ? files::WriteStandardOutput(bytes)
                                             : files::WriteFilesAtomically({{target, bytes}});
  if (!error.empty()) return Fail(error);
  if (!options.quiet) {
    std::cerr << ExtendedSummary(toStandardOutput ? "standard output" : target.string(),
                                 lines.size(), program, prepared)
              << "\n";
  }
  return 0;
}

// ASCII letters only, whatever the locale: 'a' (97) less 32 is 'A' (65), and other bytes pass
// unchanged.
std::string Capitals(std::string name) {
  for (char& c : name) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  return name;
}

// Where one program goes: the folder's own file of that name in any letter
// case, since DOS would run that one (NOTES.COM beside a new NOTES.com).
struct ProgramFile {
  fs::path path;
  std::string error;
};
// Looks for fileName in the folder in any letter case. With notes.com in dos, NOTES.COM gives
// dos/notes.com, so that file is replaced rather than joined by a second. No match gives the name
// as asked; several give an error and an empty path.
ProgramFile FindProgramFile(const fs::path& folder, const std::string& fileName) {
  const files::NameInFolder found = files::FindNameIgnoringCase(folder, fileName);
  if (found.match == files::CaseMatch::Several) {
    return {{},
            "more than one file in '" + (folder.empty() ? std::string(".") : folder.string()) +
                "' is named " + fileName + " in some letter case, and DOS would take any of " +
                "them; nothing written"};
  }
  return {folder / (found.match == files::CaseMatch::One ? found.name : fileName), ""};
}

// The parts of an earlier split of the same name that the new set does not
// replace: generated files only, never a file of the user's that happens to be
// named so.
std::vector<fs::path> EarlierParts(const fs::path& folder, const std::string& fileName,
                                   const std::vector<fs::path>& written) {
  // In capitals, because a written path may have the letter case of a file already in the folder.
  std::vector<std::string> writtenNames;
  for (const fs::path& path : written) writtenNames.push_back(Capitals(path.filename().string()));
  std::vector<fs::path> earlier;
  std::error_code error;
  // The error forms of the constructor and of increment do not throw: a folder that cannot be
  // listed ends the loop, and the parts found so far are returned.
  fs::directory_iterator entries(folder.empty() ? fs::path(".") : folder, error);
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    const std::string name = entries->path().filename().string();
    // The name is tested first, so that only files named like a part are opened.
    if (!making::IsPartNameOf(name, fileName)) continue;
    if (std::find(writtenNames.begin(), writtenNames.end(), Capitals(name)) != writtenNames.end())
      continue;
    const fs::path path = folder / name;
    const files::FileRead read = files::ReadInputFile(path.string(), layout::MaxGeneratedFileSize);
    if (!read.bytes) continue;
    const auto* bytes = reinterpret_cast<const uint8_t*>(read.bytes->data());
    // The contents decide: a file that does not parse as a generated one is not taken, however
    // well its name fits.
    if (!generated_file::ReadGeneratedFile(std::span(bytes, read.bytes->size())).file) continue;
    earlier.push_back(path);
  }
  // A folder's entries come in no set order; sorting makes the report the same each time.
  std::sort(earlier.begin(), earlier.end());
  return earlier;
}

// Gives the exit code. The order is options, then the target, then the text, so that a bad name
// costs no reading. An extended program goes through MakeExtended; a standard one is measured by
// its line lengths, cut into parts and made in a second preparation of the text. Targets are
// replaced only at output.commit, or by WriteFilesAtomically for the extended one.
int RunMake(const MakeOptions& options) {
  const colour::ColourParse colour = colour::ParseColourByte(options.colour);
  if (!colour.ok) return Fail(colour.error);
  tp::PreparationSettings settings;
  // Dereferenced without a test: the checks in AddMakeCommand refuse names these parsers do not
  // know, and the defaults "detect" and "auto" must stay ones they do know.
  settings.encoding = *tp::ParseEncoding(options.encoding);
  settings.longLines = options.cut ? tp::LongLines::Cut : tp::LongLines::Wrap;
  settings.width = options.width;
  settings.changesKept = MaxChangesShown;  // the others only counted
  // Left unset for auto, which leaves the choice to PrepareText.
  if (const uint16_t codePage = *tp::ParseCodePageSetting(options.codePage);
      codePage != tp::AutomaticCodePage)
    settings.codePage = codePage;

  const bool fromStandardInput = options.text == files::StandardStream;
  const bool toStandardOutput = options.output == files::StandardStream;
  const std::string textName = fromStandardInput ? "standard input" : options.text;
  if (toStandardOutput && options.split) {
    return Fail("--split writes several files: it cannot write them to standard output");
  }
  if (fromStandardInput && options.output.empty()) {
    return Fail("standard input has no name to give the program: name it with -o NAME.COM");
  }

  // The program's name: the one quilgen gives the text, or -o's.  On standard
  // output it is the name inside the program only.
  const fs::path requested = options.output.empty() || toStandardOutput
                                 ? fs::path(making::QuilgenOutputName(options.text))
                                 : fs::path(options.output);
  if (!toStandardOutput) {
    std::error_code error;
    // Caught here, since the last component of a folder would otherwise be taken for the program's
    // name.
    if (fs::is_directory(requested, error)) {
      return Fail("'" + requested.string() + "' is a folder: name the program in it, as " +
                  (requested / "NOTES.COM").string());
    }
  }
  const std::string fileName = requested.filename().string();
  // The hint about -o is for a name derived from TEXT; a name given by -o needs none.
  if (const std::string problem = making::ProgramNameProblem(fileName); !problem.empty())
    return Fail(problem + (options.output.empty() ? "; choose one with -o" : ""));
  const fs::path folder = requested.parent_path();
  ProgramFile single{requested, ""};
  if (!toStandardOutput) {
    single = FindProgramFile(folder, fileName);
    if (!single.error.empty()) return Fail(single.error);
    const files::OutputTarget target = files::FindOutputTarget(single.path);
    if (!target.error.empty()) return Fail(target.error);
    // Checked before anything is read or written: replacing the target would destroy the text. The
    // path compared is the one FindOutputTarget gave.
    if (!fromStandardInput && files::IsSameFile(options.text, target.path)) {
      return Fail("'" + single.path.string() + "' is the text itself; nothing written");
    }
  }
  const fs::path& target = single.path;

  files::FileRead input = files::ReadInputFile(options.text, files::MaxTextFileSize, true);
  if (!input.bytes) return Fail(input.error);
  const size_t nul = input.bytes->find('\0');
  // The extended Viewer takes the whole text's lines, kept packed as they are
  // made (as strings they would take more memory than the text's bytes).  A
  // standard program's lines are made again, a part at a time, when the parts
  // are known: this first time only their lengths are kept.
  const bool extended = options.viewer == "extended";
  tp::LineStore lines;
  std::vector<uint32_t> lineLengths;
  // First pass: finds the encoding, the code page and the changes, and hands over each line as it
  // is made. What prepared holds also serves all the reports after the second pass.
  const tp::PreparedText prepared =
      tp::PrepareText(*input.bytes, settings, [&](std::string&& line) {
        if (extended) {
          lines.append(line);
        } else {
          lineLengths.push_back(static_cast<uint32_t>(line.size()));
        }
      });
  // A file that is not UTF-8 and holds a NUL byte is a program, an image or a
  // UTF-16 file, not a text. A DOS text that really holds one is taken when its
  // encoding is named.
  if (nul != std::string::npos && prepared.firstNotUtf8 && options.encoding == "detect") {
    return Fail((fromStandardInput ? textName : "'" + textName + "'") +
                " is not a text: it is not UTF-8 and has a NUL byte at byte " + GroupedNumber(nul) +
                ", as a program or a UTF-16 file has (--encoding cp437 takes it as it is); " +
                "nothing written");
  }

  // A guess at the encoding may have misread every character from 80h.
  if (options.strict && prepared.firstNotUtf8 && prepared.detectionUncertain) {
    // DescribeEncodingChoice is relied on to begin with "warning" for an uncertain detection;
    // those 7 characters are cut so that the line reads "error" instead.
    std::cerr << textName << ':' << prepared.firstNotUtf8->line << ':'
              << prepared.firstNotUtf8->column << ": error"
              << tp::DescribeEncodingChoice(prepared).substr(std::string_view("warning").size())
              << "\n";
    return Fail("the text's encoding is a guess with --strict; nothing written");
  }
  if (options.strict && prepared.changeCount > 0) {
    PrintChanges(textName, prepared, "error");
    return Fail(Counted(prepared.changeCount, "lossy change", "lossy changes") +
                " with --strict; nothing written");
  }

  if (extended) {
    input.bytes.reset();  // the text's own bytes are not needed from here on
    if (options.split)
      return Fail("--split writes standard programs; the extended Viewer takes the whole text");
    if (const int failed =
            MakeExtended(options, target, fileName, lines, prepared, colour.colourByte))
      return failed;
    if (!options.quiet) ReportNotes(textName, prepared, colour.colourByte);
    return 0;
  }

  // A code page other than the PC's own comes with its font, which the limit counts.
  const bool carryFont = prepared.codePage.number != code_pages::DefaultCodePage && !options.noFont;
  // 0 without a font, so that the sums below hold in both cases.
  const uint32_t fontPart = carryFont ? loader::FontPartSize : 0;
  // Worked out from the line lengths alone, before any byte of a program exists.
  const uint64_t size = making::GeneratedFileSize(lineLengths) + fontPart;
  const uint32_t limit = layout::MaxGeneratedFileSize;
  // A program of exactly the limit passes; one byte more is refused with "1 byte must go". With
  // --split the excess is dealt with by cutting into parts.
  if (size > limit && !options.split) {
    return Fail(fileName + " would be " + GroupedNumber(size) + " bytes" +
                (carryFont ? " with its font" : "") + ", over the limit of " +
                GroupedNumber(limit) + ": " + Counted(size - limit, "byte", "bytes") +
                " must go (or use --split" + (carryFont ? " or --no-font" : "") + ")");
  }
  // Each part goes to its temporary file as soon as it is made, so that the
  // parts' bytes are never all held at once.
  files::OutputSet output;
  // paths, lineCounts and sizes grow together in takePart, one entry for a part in each, and the
  // report reads them by one index.
  std::vector<fs::path> paths;
  std::vector<size_t> lineCounts;
  std::vector<uint32_t> sizes;
  std::string standardOutputBytes;
  // Receives a finished part and stores it; gives an error line, or "". number counts from 0, so
  // messages add 1. It holds references to the locals around it and so must be used only while
  // they live.
  const making::TakePart takePart = [&](making::ProgramPart&& part, size_t number,
                                        size_t count) -> std::string {
    // Before the size is taken below, so that sizes include the font.
    if (carryFont) part.bytes = making::WithFont(prepared.codePage.number, part.bytes);
    fs::path path = target;
    // A single part keeps the target found and checked above; the parts of a split have names of
    // their own, which go through the name and letter-case checks here.
    if (count > 1) {
      if (const std::string problem = making::ProgramNameProblem(part.name); !problem.empty())
        return "part " + std::to_string(number + 1) + ": " + problem + "; choose another with -o";
      const ProgramFile file = FindProgramFile(folder, part.name);
      if (!file.error.empty()) return file.error;
      path = file.path;
    }
    paths.push_back(path);
    lineCounts.push_back(part.lines.size());
    sizes.push_back(static_cast<uint32_t>(part.bytes.size()));
    const std::string_view bytes(reinterpret_cast<const char*>(part.bytes.data()),
                                 part.bytes.size());
    if (toStandardOutput) {
      // A copy, because the view ends with the part. Assigned, not appended: --split is refused
      // with standard output and a text over the limit is refused without --split, so there is one
      // program to hold.
      standardOutputBytes = bytes;
      return "";
    }
    return output.add(path, bytes);
  };
  // Each part carries its own font, so its lines have only the limit less fontPart to fill.
  making::PartStream parts(making::SplitIntoParts(lineLengths, limit - fontPart), fileName,
                           colour.colourByte, takePart);
  lineLengths = {};
  // The same lines again, each part made and written as soon as its last line
  // is in: the text's bytes and one part are all that is held.  The encoding
  // and code page are those found the first time.
  tp::PreparationSettings again = settings;
  // The parts were cut by the line lengths of the first pass, so this pass must give the same
  // lines; a detection with another outcome would move the cuts.
  again.encoding = prepared.encoding;
  again.codePage = prepared.codePage.number;
  // The result is not needed: the report uses that of the first pass. This reads input.bytes
  // again, which is why the text was kept until here.
  tp::PrepareText(*input.bytes, again, [&parts](std::string&& line) { parts.add(line); });
  input.bytes.reset();
  // Must come before commit: an error from finish ends the run with the targets as they were.
  if (const std::string failed = parts.finish(); !failed.empty()) return Fail(failed);
  std::vector<fs::path> earlier;
  // Needs the full list of paths, so it waits for finish. With 3 new parts where an earlier split
  // had 5, the fourth and fifth are found.
  if (options.split) earlier = EarlierParts(folder, fileName, paths);
  // The earlier parts go with the commit, so any failure before it leaves them in place.
  const std::string error =
      toStandardOutput ? files::WriteStandardOutput(standardOutputBytes) : output.commit(earlier);
  if (!error.empty()) return Fail(error);

  // --quiet drops the summary and the notes; errors have returned above.
  if (options.quiet) return 0;
  for (size_t i = 0; i < paths.size(); ++i) {
    // With one program the summary also holds the change counts; with several they follow in the
    // line below.
    std::cerr << Summary(toStandardOutput ? "standard output" : paths[i].string(), lineCounts[i],
                         sizes[i], fontPart, prepared, paths.size() == 1)
              << "\n";
  }
  if (paths.size() > 1) {
    std::cerr << textName << ": split into " << paths.size() << " parts; "
              << Counted(prepared.counts.linesWrapped, "line", "lines") << " wrapped, "
              << Counted(prepared.counts.charactersReplaced, "character", "characters")
              << " replaced\n";
  }
  if (!earlier.empty()) {
    std::string list;
    for (const fs::path& path : earlier) list += (list.empty() ? "" : ", ") + path.string();
    std::cerr << "removed " << list << ": " << (earlier.size() == 1 ? "a part" : "parts")
              << " of an earlier split of " << fileName << " that the new one does not replace\n";
  }
  ReportNotes(textName, prepared, colour.colourByte);
  return 0;
}

}  // namespace

// Declares the options and what runs them. CLI11 fills the options and applies the checks during
// the parse, so RunMake sees only values that passed.
Command AddMakeCommand(CLI::App& parent) {
  // Shared, since the options are written and read after this function returns: the copy in run
  // keeps them alive.
  auto options = std::make_shared<MakeOptions>();
  Command command;
  CLI::App* app =
      parent.add_subcommand("make", "Turn a text file into a DOS program that shows it");
  // The parent's list of subcommands shows the one-line description; the whole
  // of it heads the footer, ahead of the sections.
  app->footer("DESCRIPTION\n" + Indented(HelpParagraph(Description)) + "\n" + Footer);
  app->add_option("TEXT", options->text, OptionHelp("The text file; - reads standard input"))
      ->required();
  app->add_option(
         "-o,--output", options->output,
         OptionHelp("The program's file, in any folder; its name a DOS 8.3 name ending in .COM. "
                    "Default: the name quilgen gives (TEXT's name up to its first dot, at most 8 "
                    "characters, in capitals, and .com), in the current folder. - writes the "
                    "program to standard output"))
      ->type_name("NAME.COM");
  app->add_option(
         "--colour,--color", options->colour,
         OptionHelp("The text's colour on a colour screen: a number (31, $1F, 0x1F, 1Fh: 16 times "
                    "the background and the foreground) or two names, FOREGROUND-on-BACKGROUND, of "
                    "black, blue, green, cyan, red, magenta, brown, light-grey, dark-grey, "
                    "light-blue, light-green, light-cyan, light-red, light-magenta, yellow, white. "
                    "Default: 31, white-on-blue"))
      ->type_name("C");
  // Kept in a variable for excludes below: a width for wrapping and cutting instead of wrapping
  // cannot be asked for together.
  CLI::Option* cut =
      app->add_flag("--cut", options->cut,
                    OptionHelp("Cut lines longer than 80 characters, as quilgen does, "
                               "instead of wrapping them"));
  // The check sees the text as typed and gives "" when it is fine; any other string is the error
  // shown.
  app->add_option("--width", options->width, OptionHelp("Wrap lines at N columns instead of 80"))
      ->type_name("N")
      ->check([](const std::string& text) { return tp::ParseWidth(text).error; })
      ->excludes(cut);
  // The check covers only what the user types, so the default "detect" need not be in its message.
  // Naming an encoding also lets a text with a NUL byte through in RunMake.
  app->add_option("--encoding", options->encoding,
                  OptionHelp("Read TEXT as utf-8, cp437, latin1 or cp1252 instead of detecting it"))
      ->type_name("E")
      ->check([](const std::string& name) {
        return tp::ParseEncoding(name)
                   ? std::string()
                   : "unknown encoding '" + name + "': utf-8, cp437, latin1 or cp1252";
      });
  app->add_option("--codepage", options->codePage,
                  OptionHelp("Write the text in DOS code page N (" + code_pages::NumberList() +
                             "); auto, the default, keeps 437 while it holds at least 99% of "
                             "the text's letters, else takes the one that holds the most"))
      ->type_name("N")
      ->check([](const std::string& name) {
        return tp::ParseCodePageSetting(name)
                   ? std::string()
                   : "unknown code page '" + name + "': auto or one of " + code_pages::NumberList();
      });
  app->add_flag("--no-font", options->noFont,
                OptionHelp("Write a program in a code page other than 437 without its font, for a "
                           "DOS that has the code page loaded already (a national DOS, or after "
                           "keyb)"));
  app->add_flag("--strict", options->strict,
                OptionHelp("Refuse the text, writing nothing, if any change would lose something"));
  app->add_flag(
      "--split", options->split,
      OptionHelp("Write a text too large for one program as NAME1.COM, NAME2.COM, ..., each "
                 "within the limit and ending with a line that names the next"));
  // IsMember leaves two possible values; RunMake tests for "extended" and takes the other as
  // standard.
  app->add_option("--viewer", options->viewer,
                  OptionHelp("The Viewer the program carries: standard (the default, as "
                             "quilgen writes it: within one 64 KiB segment) or extended "
                             "(the text packed and unpacked at start into the memory beyond, "
                             "up to several hundred KB; find, go to line, help, print, save)"))
      ->type_name("V")
      ->check(CLI::IsMember({"standard", "extended"}));
  app->add_flag("-q,--quiet", options->quiet, OptionHelp("Write only errors"));
  command.app = app;
  command.run = [options] { return RunMake(*options); };
  return command;
}

}  // namespace quillet::cli
