// The README's table of QUILGEN.COM's cost on an 8088 is what quilgen_8086_bench
// measures: the emulated PC counts instructions and bus bytes exactly, so the
// table is a fact of the program's code, not a measurement that varies.
#include <gtest/gtest.h>

#include <string>

#include "harness/support/process.hpp"
#include "tests/docs/doc_figures.hpp"

namespace quillet::docs_test {
namespace {

TEST(Quilgen8086Table, IsWhatTheBenchmarkMeasures) {
  const test_support::ProcessResult bench = test_support::RunProcess({QUILGEN_8086_BENCH_PATH}, {});
  ASSERT_EQ(bench.exitCode, 0) << bench.standardError;

  const std::string readme = Document("README.md");
  const std::string header = "| On a 4.77 MHz 8088 | Instructions | Bus bytes |";
  const size_t start = readme.find(header);
  ASSERT_NE(start, std::string::npos) << "README.md has no table of QUILGEN.COM's cost";
  const size_t end = readme.find("\n\n", start);
  const std::string table = readme.substr(start, end == std::string::npos ? end : end - start + 1);
  EXPECT_EQ(table, bench.standardOutput)
      << "README.md's table of QUILGEN.COM's cost differs from quilgen_8086_bench's: write "
         "the benchmark's table there (cmake --build build --target quilgen_8086_benchmark)";
}

}  // namespace
}  // namespace quillet::docs_test
