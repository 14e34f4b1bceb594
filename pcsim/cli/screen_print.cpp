/*
 * Writes the screen pages and run figures of pcsim as text on a stream. ShownCodePage chooses the
 * code page for a page's characters, helped at the end of a run by GlyphsLoadedAtEnd, and
 * PrintPage converts the rows through it. PrintSnapshotHeading and PrintFigures print the counters
 * and share BusText for the bus traffic.
 */
#include "screen_print.hpp"

#include <ostream>
#include <string>
#include <vector>

#include "common/cp437/cp437.hpp"
#include "font_loader/carried_font.hpp"
#include "pcsim/hex.hpp"

namespace quillet::pcsim::cli {
namespace {

std::string AttributeRuns(const Page& page, int row) {
  std::string runs;
  int column = 0;
  while (column < ScreenColumns) {
    const uint8_t attribute = page.cell(row, column).attribute;
    // The scan starts at column itself, so each run has at least one cell and the outer loop moves
    // on. Three cells of 70h followed by 77 of 07h give "70h x3, 07h x77".
    int end = column;
    while (end < ScreenColumns && page.cell(row, end).attribute == attribute) ++end;
    if (!runs.empty()) runs += ", ";
    runs += HexNumber(attribute, 2) + " x" + std::to_string(end - column);
    column = end;
  }
  return runs;
}

std::string BusText(const BusTraffic& bus) {
  return std::to_string(bus.total()) + " (fetched " + std::to_string(bus.fetched) + ", read " +
         std::to_string(bus.read) + ", written " + std::to_string(bus.written) + ")";
}

// Captured output as text: CR LF and lone LFs end lines, other bytes through CP437.
std::string OutputText(const std::string& bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t byte = static_cast<uint8_t>(bytes[i]);
    // Drops a CR only when an LF follows, so "A\r\nB" has a single line end. A lone CR, or one as
    // the last byte, is shown as its glyph.
    if (byte == 0x0D && i + 1 < bytes.size() && bytes[i + 1] == 0x0A) continue;
    text += byte == 0x0A ? std::string("\n") : std::string(cp437::Glyph(byte));
  }
  return text;
}

}  // namespace

void PrintPage(std::ostream& out, const Page& page, bool attributes,
               const code_pages::CodePage& codePage) {
  const std::string rule = "+" + std::string(ScreenColumns, '-') + "+\n";
  out << rule;
  for (int row = 0; row < ScreenRows; ++row)
    out << '|' << code_pages::ToUtf8(codePage, page.rowText(row)) << "|\n";
  out << rule;
  if (!attributes) return;
  // Rows below 10 get an extra blank so that the runs line up.
  for (int row = 0; row < ScreenRows; ++row)
    out << "row " << (row < 10 ? " " : "") << row << ": " << AttributeRuns(page, row) << '\n';
}

const code_pages::CodePage& ShownCodePage(std::span<const uint8_t> program, bool glyphsLoaded) {
  const auto font = font_loader::FindCarriedFont(program);
  // Null when the program carries no font or its code page is not known here; both cases fall back
  // to code page 437, even with glyphs loaded.
  const code_pages::CodePage* carried = font ? code_pages::Find(font->codePage) : nullptr;
  return glyphsLoaded && carried ? *carried : code_pages::Cp437();
}

bool GlyphsLoadedAtEnd(const RunReport& result, const MachineSettings& settings) {
  if (result.glyphs.empty()) return false;  // a CGA or MDA, whose font is fixed
  std::vector<uint8_t> start = settings.startGlyphs;
  // Brings both tables to the same length, because vectors of different sizes never compare equal.
  // Start glyphs that were not given count as zeros.
  start.resize(result.glyphs.size(), 0);
  return result.glyphs != start;
}

void PrintSnapshotHeading(std::ostream& out, size_t number, const Snapshot& snapshot) {
  // These counts cover only the stretch since the previous snapshot, whereas PrintFigures shows
  // the totals of the run.
  const Counters& c = snapshot.sincePrevious;
  out << "snapshot " << number << ", "
      << (snapshot.moment == Snapshot::Moment::Exit ? "at the exit" : "at a key request")
      << " after " << snapshot.keysTaken << " keys: " << c.instructions
      << " instructions, bus bytes " << BusText(c.bus) << ", " << c.retraceReads
      << " retrace reads of " << c.statusReads << " status reads since the one before\n";
}

void PrintFigures(std::ostream& out, const RunReport& result, size_t keysGiven) {
  out << "stop:          " << NameOf(result.stop);
  // The exit code is printed only for a program that exited. The conversion to unsigned makes a
  // byte print as a number, not as a character.
  if (result.stop == Stop::Exited) out << ", exit code " << unsigned{result.exitCode};
  out << " (" << result.keysTaken << " of " << keysGiven << " keys taken)\n";
  if (result.stop == Stop::Fault)
    out << "fault:         " << NameOf(result.fault) << ": " << result.faultDetail << " at "
        << HexDigits(result.faultCs, 4) << ':' << HexDigits(result.faultIp, 4) << '\n';
  const Counters& totals = result.totals;
  out << "instructions:  " << totals.instructions << '\n';
  out << "bus bytes:     " << BusText(totals.bus) << '\n';
  out << "status reads:  " << totals.statusReads << ", " << totals.retraceReads
      << " with the retrace bit\n";
  // Bit 5 of the start line switches the cursor off, so a start line of 20h is marked as hidden.
  out << "cursor:        row " << unsigned{result.cursor.row} << ", column "
      << unsigned{result.cursor.column} << ", shape " << HexNumber(result.cursorShape.startLine, 2)
      << '-' << HexNumber(result.cursorShape.endLine, 2)
      << ((result.cursorShape.startLine & 0x20) ? " (hidden)" : "") << '\n';
  // A border set to 0 prints as "0", distinct from one the program never set.
  out << "border:        "
      << (result.border ? std::to_string(*result.border) : std::string("never set")) << '\n';
  // Ends without a blank, since each entry and "none" bring their own.
  out << "port writes:  ";
  if (result.portWrites.empty()) out << " none";
  for (const PortWrite& write : result.portWrites)
    out << ' ' << HexNumber(write.port, 3) << '=' << HexNumber(write.value, 2);
  out << '\n';
  if (!result.standardOutput.empty())
    out << "standard output, " << result.standardOutput.size() << " bytes:\n"
        << OutputText(result.standardOutput) << '\n';
}

}  // namespace quillet::pcsim::cli
