// How pcsim prints a page and the figures of a run.
#pragma once

#include <iosfwd>

#include "pcsim/machine.hpp"

namespace quillet::pcsim::cli {

// The 25 rows in a frame, as UTF-8; with attributes, each row's attribute bytes
// follow as runs ("1Fh x80").
void print_page(std::ostream& out, const Page& page, bool attributes);

// One line on what led up to a snapshot.
void print_snapshot_heading(std::ostream& out, size_t number, const Snapshot& snapshot);

// Stop reason, exit code, counts, cursor, border, port writes and the captured
// standard output.
void print_figures(std::ostream& out, const RunResult& result, size_t keys_given);

}  // namespace quillet::pcsim::cli
