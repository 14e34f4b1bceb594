// How pcsim prints a page and the figures of a run.
#pragma once

#include <iosfwd>

#include "pcsim/machine_types.hpp"

namespace quillet::pcsim::cli {

// The 25 rows in a frame, as UTF-8; with attributes, each row's attribute bytes
// follow as runs ("1Fh x80").
void PrintPage(std::ostream& out, const Page& page, bool attributes);

// One line on what led up to a snapshot.
void PrintSnapshotHeading(std::ostream& out, size_t number, const Snapshot& snapshot);

// Stop reason, exit code, counts, cursor, border, port writes and the captured
// standard output.
void PrintFigures(std::ostream& out, const RunReport& result, size_t keysGiven);

}  // namespace quillet::pcsim::cli
