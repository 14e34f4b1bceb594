// The README's tree table matches the tree: every folder it names exists, every
// folder at the top and in harness/ has a row, and the row of tests/ names every
// folder of tests.  The tree is the one git tracks; outside a git checkout (a
// source package) there is nothing to hold the table against.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "harness/support/process.hpp"
#include "tests/docs/doc_figures.hpp"

namespace quillet::docs_test {
namespace {

struct Row {
  std::string path;  // the first column without its backticks: "harness/support/"
  std::string what;  // the rest of the row
};

// The rows of the table under "## The tree".
std::vector<Row> TreeRows() {
  const std::string readme = Document("README.md");
  const size_t start = readme.find("\n## The tree\n");
  const size_t end = readme.find("\n#", start + 1);
  std::istringstream lines(readme.substr(start, end - start));
  std::vector<Row> rows;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("| `")) continue;
    const size_t close = line.find('`', 3);
    rows.push_back({line.substr(3, close - 3), line.substr(close + 1)});
  }
  return rows;
}

// The folders that hold tracked files, below `under` ("" for the top), one level deep.
std::set<std::string> TrackedFolders(const std::vector<std::string>& files,
                                     const std::string& under) {
  std::set<std::string> folders;
  for (const std::string& file : files) {
    if (!file.starts_with(under)) continue;
    const size_t slash = file.find('/', under.size());
    if (slash != std::string::npos) folders.insert(file.substr(under.size(), slash - under.size()));
  }
  return folders;
}

class TreeTable : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef QUILLET_GIT
    GTEST_SKIP() << "git was not found when the build was configured";
#else
    test_support::ProcessOptions options;
    options.directory = QUILLET_SOURCE_DIR;
    const test_support::ProcessResult git =
        test_support::RunProcess({QUILLET_GIT, "ls-files"}, options);
    if (git.exitCode != 0) GTEST_SKIP() << "not a git checkout: " << git.standardError;
    std::istringstream lines(git.standardOutput);
    for (std::string line; std::getline(lines, line);) files_.push_back(line);
    rows_ = TreeRows();
    ASSERT_FALSE(rows_.empty()) << "README.md has no tree table under \"## The tree\"";
#endif
  }

  bool hasRow(const std::string& path) const {
    for (const Row& row : rows_) {
      if (row.path == path || row.path.starts_with(path)) return true;
    }
    return false;
  }

  std::vector<std::string> files_;
  std::vector<Row> rows_;
};

TEST_F(TreeTable, EveryRowIsAPlaceOfTheTree) {
  for (const Row& row : rows_) {
    EXPECT_TRUE(std::filesystem::exists(std::string(QUILLET_SOURCE_DIR) + "/" + row.path))
        << "README.md's tree table names " << row.path << ", which is not in the tree";
  }
}

TEST_F(TreeTable, EveryFolderAtTheTopAndInTheHarnessHasARow) {
  for (const std::string& folder : TrackedFolders(files_, "")) {
    if (folder.starts_with(".")) continue;
    EXPECT_TRUE(hasRow(folder + "/")) << "README.md's tree table has no row for " << folder << "/";
  }
  for (const std::string& folder : TrackedFolders(files_, "harness/")) {
    EXPECT_TRUE(hasRow("harness/" + folder + "/"))
        << "README.md's tree table has no row for harness/" << folder << "/";
  }
}

TEST_F(TreeTable, TestsRowNamesEveryTestFolder) {
  std::string tests;
  for (const Row& row : rows_) {
    if (row.path == "tests/") tests = row.what;
  }
  ASSERT_FALSE(tests.empty()) << "README.md's tree table has no row for tests/";
  for (const std::string& folder : TrackedFolders(files_, "tests/")) {
    EXPECT_NE(tests.find("`" + folder + "`"), std::string::npos)
        << "the row of tests/ in README.md's tree table does not name `" << folder << "`";
  }
}

}  // namespace
}  // namespace quillet::docs_test
