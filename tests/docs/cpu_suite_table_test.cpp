// docs/emulated-pc.md's figures of the recorded 8086 cases are what cpu_suite
// gives on the whole shared suite.  That suite lies where QUILLET_8086_TESTS
// names it (a relative path from the checkout's root), or when the variable is
// unset beside the checkout (../shared/cpu-8086/v1, as in CI).  Without it, or
// with the variable set empty (the sanitizer build, which runs the tree's own
// cases), the table is not checked here and the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "harness/support/files.hpp"
#include "harness/support/process.hpp"
#include "tests/docs/doc_figures.hpp"

namespace quillet::docs_test {
namespace {

std::filesystem::path SharedCases() {
  const std::filesystem::path root(QUILLET_SOURCE_DIR);
  if (const char* given = std::getenv("QUILLET_8086_TESTS")) return *given ? root / given : "";
  return root / ".." / "shared" / "cpu-8086" / "v1";
}

// The markdown table that starts with `header`, up to the blank line after it.
std::string TableIn(const std::string& document, const std::string& header) {
  const size_t start = document.find(header);
  if (start == std::string::npos) return "";
  const size_t end = document.find("\n\n", start);
  return document.substr(start, end == std::string::npos ? end : end - start + 1);
}

TEST(CpuSuiteTable, IsWhatTheSuiteGivesOnTheSharedCases) {
  const std::filesystem::path cases = SharedCases();
  if (cases.empty() || !std::filesystem::exists(cases / "metadata.json"))
    GTEST_SKIP() << "no shared 8086 cases at " << cases;
  test_support::TemporaryDirectory dir;
  const std::string tableFile = dir / "table.md";
  const test_support::ProcessResult suite =
      test_support::RunProcess({CPU_SUITE_PATH, "--table", tableFile, cases.string()}, {});
  ASSERT_EQ(suite.exitCode, 0) << suite.standardOutput << suite.standardError;

  const std::string table = TableIn(Document("docs/emulated-pc.md"), "| Opcodes | Cases |");
  ASSERT_FALSE(table.empty()) << "docs/emulated-pc.md has no table of the 8086 cases";
  EXPECT_EQ(table, test_support::ReadFile(tableFile))
      << "docs/emulated-pc.md's table of the 8086 cases differs from cpu_suite's: write its "
         "table there (cpu_suite --table FILE "
      << cases.string() << ")";
}

TEST(CpuSuiteTable, CountsTheCasesThatDifferedBeforeTheCorrections) {
  std::istringstream listed(Document("tests/cpu_suite/earlier_differences.txt"));
  unsigned long lines = 0;
  for (std::string line; std::getline(listed, line);) lines += !line.empty();
  ExpectFigure({"EarlierDifferences", "docs/emulated-pc.md",
                "Before the corrections, # of these cases ended in a state of their own", lines});
}

}  // namespace
}  // namespace quillet::docs_test
