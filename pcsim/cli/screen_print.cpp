#include "screen_print.hpp"

#include <ostream>
#include <string>

#include "common/cp437/cp437.hpp"

namespace quillet::pcsim::cli {
namespace {

std::string digits(unsigned value, int count) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string text(count, '0');
  for (int i = count - 1; i >= 0; --i, value >>= 4) text[i] = Digits[value & 15];
  return text;
}

std::string hex(unsigned value, int count) {
  return digits(value, count) + "h";
}

std::string attribute_runs(const Page& page, int row) {
  std::string runs;
  int column = 0;
  while (column < ScreenColumns) {
    const uint8_t attribute = page.cell(row, column).attribute;
    int end = column;
    while (end < ScreenColumns && page.cell(row, end).attribute == attribute) ++end;
    if (!runs.empty()) runs += ", ";
    runs += hex(attribute, 2) + " x" + std::to_string(end - column);
    column = end;
  }
  return runs;
}

std::string bus_text(const BusTraffic& bus) {
  return std::to_string(bus.total()) + " (fetched " + std::to_string(bus.fetched) + ", read " +
         std::to_string(bus.read) + ", written " + std::to_string(bus.written) + ")";
}

// Captured output as text: CR LF and lone LFs end lines, other bytes through CP437.
std::string output_text(const std::string& bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t byte = static_cast<uint8_t>(bytes[i]);
    if (byte == 0x0D && i + 1 < bytes.size() && bytes[i + 1] == 0x0A) continue;
    text += byte == 0x0A ? std::string("\n") : std::string(cp437::Glyph(byte));
  }
  return text;
}

}  // namespace

void print_page(std::ostream& out, const Page& page, bool attributes) {
  const std::string rule = "+" + std::string(ScreenColumns, '-') + "+\n";
  out << rule;
  for (int row = 0; row < ScreenRows; ++row)
    out << '|' << cp437::ToUtf8(page.row_text(row)) << "|\n";
  out << rule;
  if (!attributes) return;
  for (int row = 0; row < ScreenRows; ++row)
    out << "row " << (row < 10 ? " " : "") << row << ": " << attribute_runs(page, row) << '\n';
}

void print_snapshot_heading(std::ostream& out, size_t number, const Snapshot& snapshot) {
  const Counters& c = snapshot.since_previous;
  out << "snapshot " << number << ", "
      << (snapshot.moment == Snapshot::Moment::Exit ? "at the exit" : "at a key request")
      << " after " << snapshot.keys_taken << " keys: " << c.instructions
      << " instructions, bus bytes " << bus_text(c.bus) << ", " << c.retrace_reads
      << " retrace reads of " << c.status_reads << " status reads since the one before\n";
}

void print_figures(std::ostream& out, const RunResult& result, size_t keys_given) {
  out << "stop:          " << name_of(result.stop);
  if (result.stop == Stop::Exited) out << ", exit code " << unsigned{result.exit_code};
  out << " (" << result.keys_taken << " of " << keys_given << " keys taken)\n";
  if (result.stop == Stop::Fault)
    out << "fault:         " << name_of(result.fault) << ": " << result.fault_detail << " at "
        << digits(result.fault_cs, 4) << ':' << digits(result.fault_ip, 4) << '\n';
  const Counters& totals = result.totals;
  out << "instructions:  " << totals.instructions << '\n';
  out << "bus bytes:     " << bus_text(totals.bus) << '\n';
  out << "status reads:  " << totals.status_reads << ", " << totals.retrace_reads
      << " with the retrace bit\n";
  out << "cursor:        row " << unsigned{result.cursor.row} << ", column "
      << unsigned{result.cursor.column} << ", shape " << hex(result.cursor_shape.start_line, 2)
      << '-' << hex(result.cursor_shape.end_line, 2)
      << ((result.cursor_shape.start_line & 0x20) ? " (hidden)" : "") << '\n';
  out << "border:        "
      << (result.border ? std::to_string(*result.border) : std::string("never set")) << '\n';
  out << "port writes:  ";
  if (result.port_writes.empty()) out << " none";
  for (const PortWrite& write : result.port_writes)
    out << ' ' << hex(write.port, 3) << '=' << hex(write.value, 2);
  out << '\n';
  if (!result.standard_output.empty())
    out << "standard output, " << result.standard_output.size() << " bytes:\n"
        << output_text(result.standard_output) << '\n';
}

}  // namespace quillet::pcsim::cli
