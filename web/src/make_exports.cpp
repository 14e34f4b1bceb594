// quillet make for the web page: a text of today in, its DOS program out, through
// the same libraries as the command line (text preparation, colour, program
// making), behind a C interface that the page's worker calls.  The results of a
// run stay here until the next one and are read through the getters.
#include <stdint.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/code_pages/code_pages.hpp"
#include "common/file_layout.hpp"
#include "common/font_loader_layout.hpp"
#include "quillet/colour/colour_byte.hpp"
#include "quillet/extended_file/extended_program.hpp"
#include "quillet/making/font_carrying.hpp"
#include "quillet/making/program_generation.hpp"
#include "quillet/making/program_names.hpp"
#include "quillet/making/split_programs.hpp"
#include "quillet/text_preparation/text_preparation.hpp"

namespace {

namespace tp = quillet::text_preparation;
using namespace quillet;

struct MakeRun {
  std::string error;                       // why nothing was made: one line for people
  std::vector<making::ProgramPart> parts;  // one program, or the parts of a split text
  tp::PreparedText prepared;
  uint8_t colourByte = 0;
  uint32_t size = 0;      // of the program, or of the one the text would give
  uint32_t fontPart = 0;  // the font loader and the font, in a code page other than 437
  extended_file::ExtendedProgram extended;  // with the extended Viewer: its sizes for the summary
};

MakeRun run;

// The whole prepared text as one program of the extended Viewer, as quillet make
// --viewer extended makes it: W saves the text under the program's name as .TXT.
// It carries no font loader, so the size is the program's own, not bound by the
// standard limit; a text in a code page other than 437 is made only without
// the font, as asked.
int MakeExtended(std::string_view programName, int split, int noFont) {
  if (split) {
    run.error = "--split writes standard programs; the extended Viewer takes the whole text";
    return 0;
  }
  const uint16_t codePage = run.prepared.codePage.number;
  if (codePage != code_pages::DefaultCodePage && !noFont) {
    run.error = std::string(programName) + ": " +
                extended_file::NoFontRefusal(codePage, "with \"carry the font\" off");
    return 0;
  }
  std::string saveName(programName.substr(0, programName.rfind('.')));
  for (char& c : saveName) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  saveName += ".TXT";
  run.extended =
      extended_file::MakeExtendedProgram(run.prepared.lines, run.colourByte, saveName, codePage);
  if (!run.extended.ok) {
    run.error = std::string(programName) + ": " + run.extended.refusal;
    return 0;
  }
  run.size = static_cast<uint32_t>(run.extended.bytes.size());
  run.parts.push_back(
      {std::string(programName), run.prepared.lines, std::move(run.extended.bytes)});
  return 1;
}

}  // namespace

extern "C" {

// Makes the program of the text as quillet make makes NAME.COM of it: programName
// "NAME.COM"; encoding 0 detect, 1 UTF-8, 2 code page 437, 3 Latin-1, 4
// Windows-1252; cut 1 to cut long lines at 80 instead of wrapping them at width
// (as --cut, which takes no --width); width and colour as quillet make takes
// them; split 1 to make a text too large into parts, as --split does; extended 1
// for the extended Viewer, as --viewer extended; codePage 0 to choose it from
// the text, as --codepage auto, or the number of one of the family; noFont 1 to
// write a program in a code page other than 437 without its font, as --no-font.
// Returns 1 when a program or its parts were made, 0 when not (QuilletMakeError
// says why).
int QuilletMake(const uint8_t* bytes, uint32_t size, const char* programName, int encoding, int cut,
                const char* width, const char* colour, int split, int extended, int codePage,
                int noFont) {
  run = MakeRun{};
  if (const std::string problem = making::ProgramNameProblem(programName); !problem.empty()) {
    run.error = problem;
    return 0;
  }
  const colour::ColourParse parsed = colour::ParseColourByte(colour);
  if (!parsed.ok) {
    run.error = parsed.error;
    return 0;
  }
  run.colourByte = parsed.colourByte;
  tp::PreparationSettings settings;
  if (!cut) {
    const tp::WidthParse widthParse = tp::ParseWidth(width);
    if (!widthParse.error.empty()) {
      run.error = "Width: " + widthParse.error;
      return 0;
    }
    settings.width = widthParse.width;
  }
  if (encoding < 0 || encoding > 4) {
    run.error = "the encoding is not known";
    return 0;
  }
  settings.encoding = static_cast<tp::Encoding>(encoding);
  if (codePage != tp::AutomaticCodePage) {
    if (codePage < 0 || codePage > 0xFFFF || !code_pages::Find(static_cast<uint16_t>(codePage))) {
      run.error = "unknown code page '" + std::to_string(codePage) + "': auto or one of " +
                  code_pages::NumberList();
      return 0;
    }
    settings.codePage = static_cast<uint16_t>(codePage);
  }
  settings.longLines = cut ? tp::LongLines::Cut : tp::LongLines::Wrap;
  run.prepared =
      tp::PrepareText(std::string_view(reinterpret_cast<const char*>(bytes), size), settings);
  if (extended) return MakeExtended(programName, split, noFont);

  // As quillet make: a code page other than 437 comes with its font, unless asked not to.
  if (run.prepared.codePage.number != code_pages::DefaultCodePage && !noFont)
    run.fontPart = loader::FontPartSize;
  run.size = making::GeneratedFileSize(run.prepared.lines) + run.fontPart;
  if (run.size > layout::MaxGeneratedFileSize && !split) {
    run.error = "too large";
    return 0;
  }
  making::SplitPrograms made = making::MakeSplitPrograms(
      run.prepared.lines, programName, run.colourByte, layout::MaxGeneratedFileSize - run.fontPart);
  if (made.parts.empty()) {
    run.error = made.error;
    return 0;
  }
  run.parts = std::move(made.parts);
  for (making::ProgramPart& part : run.parts) {
    if (run.fontPart) part.bytes = making::WithFont(run.prepared.codePage.number, part.bytes);
  }
  return 1;
}

const char* QuilletMakeError() {
  return run.error.c_str();
}
// The programs made: one, or the parts of a split text; i counts from 0.
uint32_t QuilletMakePartCount() {
  return static_cast<uint32_t>(run.parts.size());
}
const char* QuilletMakePartName(uint32_t i) {
  return i < run.parts.size() ? run.parts[i].name.c_str() : "";
}
uint32_t QuilletMakePartLines(uint32_t i) {
  return i < run.parts.size() ? static_cast<uint32_t>(run.parts[i].lines.size()) : 0;
}
const uint8_t* QuilletMakePartProgram(uint32_t i) {
  return i < run.parts.size() ? run.parts[i].bytes.data() : nullptr;
}
uint32_t QuilletMakePartSize(uint32_t i) {
  return i < run.parts.size() ? static_cast<uint32_t>(run.parts[i].bytes.size()) : 0;
}
// The size the program has, or would have when too large; the limit.
uint32_t QuilletMakeSize() {
  return run.size;
}
uint32_t QuilletMakeLimit() {
  return layout::MaxGeneratedFileSize;
}
// The extended program's sizes for its summary: 0 the text's bytes, CR LF
// included, 1 those packed, 2 the paragraphs of memory it claims; 0 for a
// standard program.
uint32_t QuilletMakeExtendedSize(int which) {
  const extended_file::ExtendedProgram& e = run.extended;
  const uint32_t sizes[] = {e.textBytes, e.packedBytes, e.memoryParagraphs};
  return which >= 0 && which < 3 ? sizes[which] : 0;
}
// What the summary says after the share of the limit: the font part and the
// code page, as quillet make says it.
const char* QuilletMakeSummaryNote() {
  static std::string note;
  note = making::FontPartNote(run.fontPart) + tp::CodePageNote(run.prepared.codePage);
  return note.c_str();
}
// 1 when the program carries its code page's font.
int QuilletMakeCarriesFont() {
  return run.fontPart ? 1 : 0;
}
uint32_t QuilletMakeLines() {
  return static_cast<uint32_t>(run.prepared.lines.size());
}
int QuilletMakeColourByte() {
  return run.colourByte;
}
// The colour byte as quillet names it: "white-on-blue".
const char* QuilletMakeColourName() {
  static std::string name;
  name = colour::DescribeColourByte(run.colourByte);
  return name.c_str();
}

// The counts: 0 lines wrapped, 1 words broken, 2 characters replaced, 3 lines
// cut, 4 characters cut, 5 lines whose trailing blanks were dropped, 6 pages
// started by a form feed.
uint32_t QuilletMakeCount(int which) {
  const tp::PreparationCounts& c = run.prepared.counts;
  const uint32_t counts[] = {c.linesWrapped, c.wordsBroken,   c.charactersReplaced,
                             c.linesCut,     c.charactersCut, c.trailingBlanksDropped,
                             c.formFeedPages};
  return which >= 0 && which < 7 ? counts[which] : 0;
}

// The lossy changes, in the order of the text: where each is and what it was.
uint32_t QuilletMakeChangeCount() {
  return static_cast<uint32_t>(run.prepared.changes.size());
}
// i counts from 0; one past the last gives line 0 and "".
uint32_t QuilletMakeChangeLine(uint32_t i) {
  return i < run.prepared.changes.size() ? run.prepared.changes[i].position.line : 0;
}
uint32_t QuilletMakeChangeColumn(uint32_t i) {
  return i < run.prepared.changes.size() ? run.prepared.changes[i].position.column : 0;
}
const char* QuilletMakeChangeMessage(uint32_t i) {
  return i < run.prepared.changes.size() ? run.prepared.changes[i].message.c_str() : "";
}

// Where a text read with Detect stopped being UTF-8, line 0 when it is UTF-8.
uint32_t QuilletMakeNotUtf8Line() {
  return run.prepared.firstNotUtf8 ? run.prepared.firstNotUtf8->line : 0;
}
uint32_t QuilletMakeNotUtf8Column() {
  return run.prepared.firstNotUtf8 ? run.prepared.firstNotUtf8->column : 0;
}
// What the text was read as and why: the report's note, as quillet make gives it.
const char* QuilletMakeEncodingNote() {
  static std::string note;
  note = tp::DescribeEncodingChoice(run.prepared);
  return note.c_str();
}

}  // extern "C"
