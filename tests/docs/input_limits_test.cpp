// The limits on what the front ends read, where the README and quillet(1) state
// them, held against the file library's constants.
#include <gtest/gtest.h>

#include "common/pc_services.hpp"
#include "files/file_reading.hpp"
#include "tests/docs/doc_figures.hpp"

namespace quillet::docs_test {
namespace {

class InputLimits : public ::testing::TestWithParam<Figure> {};

TEST_P(InputLimits, StateTheLimits) {
  ExpectFigure(GetParam());
}

constexpr unsigned long TextMiB = files::MaxTextFileSize >> 20;
constexpr unsigned long ExeKiB = files::MaxExeProgramSize >> 10;

INSTANTIATE_TEST_SUITE_P(
    Documents, InputLimits,
    ::testing::Values(
        Figure{"ReadmeText", "README.md", "a regular file of at most # MiB", TextMiB},
        Figure{"ManPageText", "man/quillet.1", "is a regular file of at most # MiB", TextMiB},
        Figure{"ReadmeCom", "README.md", "loads: # bytes for a .COM program",
               pc::MaxComProgramSize},
        Figure{"ManPageCom", "man/quillet.1", "no larger than DOS loads: # bytes for a .COM",
               pc::MaxComProgramSize},
        Figure{"ReadmeExe", "README.md", "the stack's 0 word), # KiB for an EXE", ExeKiB},
        Figure{"ManPageExe", "man/quillet.1", "program, # KiB for an EXE", ExeKiB}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quillet::docs_test
