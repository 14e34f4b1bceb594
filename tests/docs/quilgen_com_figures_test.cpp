// QUILGEN.COM's size and memory where the README and docs/dos-generator.md state
// them, held against the built program and the linker's map, QUILGEN.map.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/docs/doc_figures.hpp"

namespace quillet::docs_test {
namespace {

// The size of an output section in the GNU ld map: ".text  0x00000100  0x31f2".
unsigned long SectionSize(const std::string& map, const std::string& section) {
  const size_t at = map.find("\n" + section + " ");
  if (at == std::string::npos)
    throw std::runtime_error("no section " + section + " in QUILGEN.map");
  std::istringstream line(map.substr(at + 1 + section.size()));
  std::string address, size;
  line >> address >> size;
  return std::stoul(size, nullptr, 16);
}

// The value of a symbol the linker script sets: "0x00006070  __stack_top = ...".
unsigned long SymbolValue(const std::string& map, const std::string& symbol) {
  const size_t at = map.find(" " + symbol + " = ");
  if (at == std::string::npos) throw std::runtime_error("no symbol " + symbol + " in QUILGEN.map");
  std::istringstream line(map.substr(map.rfind('\n', at) + 1));
  std::string value;
  line >> value;
  return std::stoul(value, nullptr, 16);
}

TEST(QuilgenComFigures, SizeAndMemoryAreTheBuiltProgramsOwn) {
  const std::string map = test_support::ReadFile(QUILGEN_COM_MAP);
  const unsigned long size = std::filesystem::file_size(QUILGEN_COM_PATH);
  const unsigned long memory = SymbolValue(map, "__stack_top");
  for (const Figure& figure : {
           Figure{"ReadmeSize", "README.md", "standard output. It is # bytes, built from", size},
           Figure{"Size", "docs/dos-generator.md", "| `QUILGEN.COM` | # |", size},
           Figure{"Text", "docs/dos-generator.md", "| of it: code (`.text`) | # |",
                  SectionSize(map, ".text")},
           Figure{"Rodata", "docs/dos-generator.md", " Viewer template among them) | # |",
                  SectionSize(map, ".rodata")},
           Figure{"Data", "docs/dos-generator.md", "| of it: data (`.data`) | # |",
                  SectionSize(map, ".data")},
           Figure{"Bss", "docs/dos-generator.md", "| `.bss`, zeroed at start-up | # |",
                  SectionSize(map, ".bss")},
           Figure{"Stack", "docs/dos-generator.md", "| stack | # |",
                  SymbolValue(map, "QUILLET_STACK_SIZE")},
           Figure{"Memory", "docs/dos-generator.md",
                  "| memory it needs, from the program segment prefix on | # |", memory},
           Figure{"TooLittleMemory", "docs/dos-generator.md", "Too little memory (under # bytes)",
                  memory},
       }) {
    SCOPED_TRACE(figure.name);
    ExpectFigure(figure);
  }
}

}  // namespace
}  // namespace quillet::docs_test
