// The file layout's figures where the README, docs/ and the manual page explain them, held against
// common/file_layout.def.
#include <gtest/gtest.h>

#include "common/file_layout.hpp"
#include "common/font_loader_layout.hpp"
#include "tests/docs/doc_figures.hpp"

namespace quillet::docs_test {
namespace {

// Carries one Figure per test instance and adds no state of its own, so a figure that is out of
// date fails under its own name and the others still run.
class LayoutFigures : public ::testing::TestWithParam<Figure> {};

TEST_P(LayoutFigures, StateTheLayoutFacts) {
  // The text around # finds the place in the document and # stands for the number itself, so
  // rewording a sentence there means changing its pattern in the list below.
  ExpectFigure(GetParam());
}

// The last argument makes Figure::name the test's name, and GoogleTest wants such names unique and
// made of letters, digits and underscores. That is why ViewerStackRoom, checked in three
// documents, has three names. Figures with a trailing 16 are stated in hexadecimal. Ranges include
// their last byte: the data block ends at load address plus template size minus 1, and the stack
// starts at segment size minus its room. With a room of 100h bytes, for example, the range would
// read FF00h-FFFFh.
INSTANTIATE_TEST_SUITE_P(
    Documents, LayoutFigures,
    ::testing::Values(
        Figure{"PageHeight", "README.md", "# lines a page with a key legend", layout::PageHeight},
        Figure{"LoaderSize", "README.md", "(the loader's # bytes and the", loader::LoaderSize},
        Figure{"FontSize", "README.md",
               "font's # bytes: ", loader::FontPartSize - loader::LoaderSize},
        Figure{"FontPartSize", "README.md", "bytes: # bytes together)", loader::FontPartSize},
        Figure{"ViewerStackRoom", "README.md", "leave # bytes for its stack",
               layout::ViewerStackRoom},
        Figure{"MaxGeneratedFileSize", "README.md", "it can be at most # bytes long",
               layout::MaxGeneratedFileSize},
        Figure{"TemplateSize", "README.md", "(the Viewer's # bytes and", layout::TemplateSize},
        Figure{"TextRecordRoom", "README.md", "and # bytes of text records",
               layout::MaxGeneratedFileSize - layout::TemplateSize},
        Figure{"CodeAreaSize", "README.md", "a code area grown past its # bytes",
               layout::CodeAreaSize},
        Figure{"LargestProgram", "README.md", "a #-byte program)", layout::MaxGeneratedFileSize},
        Figure{"BenchmarkCodeArea", "README.md", "Code bytes used (of #)", layout::CodeAreaSize},
        Figure{"ManPageStackRoom", "man/quilgen.1", " # bytes left for its stack",
               layout::ViewerStackRoom},
        Figure{"ManPageMaxGeneratedFileSize", "man/quilgen.1", "(# bytes at most)",
               layout::MaxGeneratedFileSize},
        Figure{"DosGeneratorTemplateSize", "docs/dos-generator.md", "the #-byte Viewer template",
               layout::TemplateSize},
        Figure{"DataBlockStart", "docs/emulated-pc.md", "the data block (load addresses #h-",
               layout::LoadAddress + layout::DataBlockOffset, 16},
        Figure{"DataBlockEnd", "docs/emulated-pc.md", "h-#h of the program segment)",
               layout::LoadAddress + layout::TemplateSize - 1, 16},
        Figure{"StackRoom", "docs/emulated-pc.md", "the stack (its top # bytes",
               layout::ViewerStackRoom},
        Figure{"StackStart", "docs/emulated-pc.md", " bytes, #h-FFFFh)",
               layout::SegmentSize - layout::ViewerStackRoom, 16}),
    [](const ::testing::TestParamInfo<Figure>& info) { return info.param.name; });

}  // namespace
}  // namespace quillet::docs_test
