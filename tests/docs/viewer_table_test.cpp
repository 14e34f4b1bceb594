// The README's table of the Viewer's figures is what viewer_bench measures: the
// emulated PC counts instructions and bus bytes exactly, so the table is a fact
// of the Viewer's code, not a measurement that varies.
#include <gtest/gtest.h>

#include <string>

#include "harness/support/process.hpp"
#include "tests/docs/doc_figures.hpp"

namespace quillet::docs_test {
namespace {

TEST(ViewerTable, IsWhatTheBenchmarkMeasures) {
  const test_support::ProcessResult bench = test_support::RunProcess({VIEWER_BENCH_PATH}, {});
  ASSERT_EQ(bench.exitCode, 0) << bench.standardError;

  const std::string readme = Document("README.md");
  const std::string header = "| Measure | Instructions | Bus bytes | Goal |\n";
  const size_t start = readme.find(header);
  ASSERT_NE(start, std::string::npos) << "README.md has no table of the Viewer's figures";
  const size_t end = readme.find("\n\n", start);
  const std::string table = readme.substr(start, end == std::string::npos ? end : end - start + 1);
  EXPECT_EQ(table, bench.standardOutput)
      << "README.md's table of the Viewer's figures differs from viewer_bench's: write "
         "the benchmark's table there (cmake --build build --target viewer_benchmark)";
}

}  // namespace
}  // namespace quillet::docs_test
