// Runs generated files on the emulated PC: the real Generator writes the file
// from a text, the emulated PC runs it with an adapter, an option and keys.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "pcsim/machine_types.hpp"

namespace quillet::viewer_test {

// A text of `count` lines "Line 0" to "Line <count-1>", each ended by CR LF.
std::string NumberedLines(int count);

// The generated file that quilgen writes for `text`, given its other
// command-line words (a tab switch, an attribute number).
std::vector<uint8_t> Generate(const std::string& text, const std::vector<std::string>& words = {});

// The Viewers a generated file may carry.
enum class ViewerKind { Standard, Extended };
void PrintTo(ViewerKind kind, std::ostream* out);

// The extended file quillet make --viewer extended writes for the DOS text
// `text` (lines ended by CR LF), colour 1Fh.
std::vector<uint8_t> GenerateExtended(const std::string& text, uint8_t colourByte = 0x1F);

// The file of that Viewer for `text`: Generate or GenerateExtended.
std::vector<uint8_t> GenerateFor(ViewerKind kind, const std::string& text);

// A text of 70 lines of every length and kind that matters: empty, 79 and 80
// characters, control bytes, glyphs above 127, "Line N".
std::string MixedText();

// The settings of most runs: a VGA, no option, standard output to the console.
pcsim::MachineSettings With(std::vector<pcsim::Key> keys, std::string tail = "",
                            pcsim::Adapter adapter = pcsim::Adapter::VgaColour);

// Runs the program; a fault of the Viewer fails the calling test.
pcsim::RunReport RunViewer(const std::vector<uint8_t>& program,
                           const pcsim::MachineSettings& settings);

// The number of the line each of rows 0 to 23 shows, -1 for a row showing
// none (a row whose text does not start with "Line ").
std::vector<int> LinesOnRows(const pcsim::Page& page);

// LinesOnRows of a page showing lines first to last from row 0.
std::vector<int> Lines(int first, int last);

// LinesOnRows at every key request, the start's first.
std::vector<std::vector<int>> PagesAtEachKey(const pcsim::RunReport& result);

// The character codes of row `row`, columns `first` to 79.
std::string RowFrom(const pcsim::Page& page, int row, int first = 0);

}  // namespace quillet::viewer_test
