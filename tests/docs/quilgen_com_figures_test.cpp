// QUILGEN.COM's size and memory where the README and docs/dos-generator.md state
// them, held against the built program and the assembler's map, QUILGEN.map.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "harness/support/nasm_map.hpp"
#include "tests/docs/doc_figures.hpp"

namespace quillet::docs_test {
namespace {

TEST(QuilgenComFigures, SizeAndMemoryAreTheBuiltProgramsOwn) {
  // The map gives what the file alone can't show: how the image divides into parts, and the memory
  // taken behind it.
  const std::map<std::string, uint32_t> map = test_support::ReadNasmMap(QUILGEN_COM_MAP);
  const auto symbol = [&map](const char* name) { return test_support::NasmSymbol(map, name); };
  const unsigned long size = std::filesystem::file_size(QUILGEN_COM_PATH);
  // Stops here when the two disagree, because the figures below mix the file's size with symbols
  // of the map and make sense only if both come from the same build.
  ASSERT_EQ(size, symbol("ImageSize"));
  // GoalMissedBy is worked out in unsigned numbers, hence the comparison first: 4,196 bytes give
  // 100, while 4,000 give 0 instead of wrapping round to a huge value. MemoryBytes is checked in
  // two places, the size table and the error text, so a change in memory use means editing both.
  for (const Figure& figure : {
           Figure{"ReadmeSize", "README.md", "with DOS 2 or later. It is # bytes", size},
           Figure{"Size", "docs/dos-generator.md", "| `QUILGEN.COM` | # |", size},
           Figure{"Code", "docs/dos-generator.md", "| of it: code | # |", symbol("CodeBytes")},
           Figure{"Texts", "docs/dos-generator.md", "| of it: texts, tables and variables | # |",
                  symbol("TextBytes")},
           Figure{"Template", "docs/dos-generator.md",
                  "| of it: the Viewer template, but for its long runs of zeros | # |",
                  symbol("TemplateBytesCarried")},
           Figure{"Buffers", "docs/dos-generator.md",
                  "| buffers behind the image, uninitialised | # |", symbol("BufferBytes")},
           Figure{"Stack", "docs/dos-generator.md", "| stack | # |", symbol("StackBytes")},
           Figure{"Memory", "docs/dos-generator.md",
                  "| memory it needs, from the program segment prefix on | # |",
                  symbol("MemoryBytes")},
           Figure{"GoalMissedBy", "docs/dos-generator.md",
                  "The goal of 4,096 bytes is missed by #.", size > 4096 ? size - 4096 : 0},
           Figure{"TooLittleMemory", "docs/dos-generator.md", "Too little memory (under # bytes)",
                  symbol("MemoryBytes")},
       }) {
    // All figures share one test, so the trace is what tells which of them failed.
    SCOPED_TRACE(figure.name);
    ExpectFigure(figure);
  }
}

}  // namespace
}  // namespace quillet::docs_test
