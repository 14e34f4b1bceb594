// The plain parts of the PC's values: names, the memory a program may write,
// pages of cells.
#include "pcsim/machine_types.hpp"

#include <algorithm>
#include <ostream>

#include "common/file_layout.hpp"

namespace quillet::pcsim {

// No default case, so that a compiler which checks switches can point out an adapter added without
// a name. The question mark is left for values outside the enumeration.
std::string_view NameOf(Adapter adapter) {
  switch (adapter) {
    case Adapter::VgaColour:
      return "VGA colour";
    case Adapter::EgaMono:
      return "EGA monochrome";
    case Adapter::Ega:
      return "EGA colour";
    case Adapter::Cga:
      return "CGA";
    case Adapter::Mda:
      return "MDA";
  }
  return "?";
}

// The inverse of CommandLineName, by trying each adapter in turn. A new adapter must be added to
// this list as well, or its name will not be found. The match is exact, so VGA in capitals gives
// nothing.
std::optional<Adapter> AdapterNamed(std::string_view name) {
  for (Adapter adapter :
       {Adapter::VgaColour, Adapter::Ega, Adapter::EgaMono, Adapter::Cga, Adapter::Mda})
    if (name == CommandLineName(adapter)) return adapter;
  return std::nullopt;
}

std::string_view CommandLineName(Adapter adapter) {
  switch (adapter) {
    case Adapter::VgaColour:
      return "vga";
    case Adapter::EgaMono:
      return "ega-mono";
    case Adapter::Ega:
      return "ega";
    case Adapter::Cga:
      return "cga";
    case Adapter::Mda:
      return "mda";
  }
  return "?";
}

bool IsMonochrome(Adapter adapter) {
  return adapter == Adapter::EgaMono || adapter == Adapter::Mda;
}

// The height of a character in scan lines for 25 rows: 400 / 25 = 16 on VGA, 350 / 25 = 14 on EGA.
// CGA and MDA give 0, and so would an adapter added without a case, so a caller must not divide by
// the result untested.
int CharacterHeight(Adapter adapter) {
  switch (adapter) {
    case Adapter::VgaColour:
      return 16;
    case Adapter::EgaMono:
    case Adapter::Ega:
      return 14;
    default:
      return 0;
  }
}

std::string_view NameOf(Stop stop) {
  switch (stop) {
    case Stop::Exited:
      return "exited";
    case Stop::WaitingForKey:
      return "waiting for a key";
    case Stop::Fault:
      return "fault";
  }
  return "?";
}

std::string_view NameOf(Fault fault) {
  switch (fault) {
    case Fault::None:
      return "none";
    case Fault::UnsupportedInterrupt:
      return "unsupported interrupt";
    case Fault::UnsupportedFunction:
      return "unsupported function";
    case Fault::Not8086Instruction:
      return "not an 8086 instruction";
    case Fault::ForbiddenWrite:
      return "forbidden write";
    case Fault::ForbiddenPortRead:
      return "forbidden port read";
    case Fault::ForbiddenPortWrite:
      return "forbidden port write";
    case Fault::CpuException:
      return "CPU exception";
    case Fault::InstructionBudget:
      return "instruction budget spent";
    case Fault::Timeout:
      return "timeout";
    case Fault::EndlessLoop:
      return "endless loop";
    case Fault::RanIntoZeros:
      return "ran into zeros";
    case Fault::Halted:
      return "halted";
  }
  return "?";
}

std::ostream& operator<<(std::ostream& out, Adapter adapter) {
  return out << NameOf(adapter);
}
std::ostream& operator<<(std::ostream& out, Stop stop) {
  return out << NameOf(stop);
}
std::ostream& operator<<(std::ostream& out, Fault fault) {
  return out << NameOf(fault);
}

// A cell is two bytes, the character and then its attribute: with 80 columns, row 1, column 2
// starts at (80 + 2) * 2 = 164. Past the page at() throws std::out_of_range, but a column beyond
// the row's end just reads from the next row.
Cell Page::cell(int row, int column) const {
  const size_t at = static_cast<size_t>(row * ScreenColumns + column) * 2;
  return {bytes.at(at), bytes.at(at + 1)};
}

// The characters are the PC's own codes, not converted, and the text always has the full width
// with its trailing blanks.
std::string Page::rowText(int row) const {
  std::string text(ScreenColumns, ' ');
  for (int column = 0; column < ScreenColumns; ++column)
    text[column] = static_cast<char>(cell(row, column).character);
  return text;
}

Page RunReport::page() const {
  Page page;
  // Copies the shorter of the two lengths: from a larger screen memory only its beginning is
  // taken, and a smaller one leaves the rest of the page as it was built.
  std::copy_n(screenMemory.begin(), std::min(screenMemory.size(), page.bytes.size()),
              page.bytes.begin());
  return page;
}

std::vector<MemoryArea> GeneratedFileAreas() {
  const uint32_t segment = uint32_t{ProgramSegment} << 4;
  return {
      {segment + layout::LoadAddress + layout::DataBlockOffset,
       segment + layout::LoadAddress + layout::TemplateSize - 1},
      {segment + layout::SegmentSize - layout::ViewerStackRoom, segment + layout::SegmentSize - 1}};
}

std::vector<MemoryArea> ConventionalMemoryAreas() {
  return {{0, 640 * 1024 - 1}};
}

}  // namespace quillet::pcsim

namespace quillet::pcsim {

// Gives the first file whose name matches exactly, or null. The pointer leads into driveFiles, so
// it holds only while this report lives and that list is unchanged.
const DriveFile* RunReport::driveFile(std::string_view name) const {
  for (const DriveFile& file : driveFiles)
    if (file.name == name) return &file;
  return nullptr;
}

}  // namespace quillet::pcsim
