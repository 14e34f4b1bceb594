// How pcsim prints a page and the figures of a run.
#pragma once

#include <iosfwd>
#include <span>

#include "common/code_pages/code_pages.hpp"

#include "pcsim/machine_types.hpp"

namespace quillet::pcsim::cli {

// The 25 rows in a frame, as UTF-8 through the code page whose glyphs the screen
// shows; with attributes, each row's attribute bytes follow as runs ("1Fh x80").
void PrintPage(std::ostream& out, const Page& page, bool attributes,
               const code_pages::CodePage& codePage = code_pages::Cp437());

// The code page a screen shows: the one of the font the program carries while
// that font is loaded (`glyphsLoaded`), code page 437 otherwise.
const code_pages::CodePage& ShownCodePage(std::span<const uint8_t> program, bool glyphsLoaded);

// Whether the character generator holds other glyphs at the end than at the start.
bool GlyphsLoadedAtEnd(const RunReport& result, const MachineSettings& settings);

// One line on what led up to a snapshot.
void PrintSnapshotHeading(std::ostream& out, size_t number, const Snapshot& snapshot);

// Stop reason, exit code, counts, cursor, border, port writes and the captured
// standard output.
void PrintFigures(std::ostream& out, const RunReport& result, size_t keysGiven);

}  // namespace quillet::pcsim::cli
