/*
 * Makes sample texts, turns them into DOS programs and runs those on the emulated PC, then reduces
 * the screens to values a test can compare. Generate gets its program by running quilgen as a
 * process, GenerateExtended by calling the library directly, and GenerateFor picks between them.
 * RunViewer takes the bytes with settings such as With builds, and LinesOnRows, PagesAtEachKey and
 * RowFrom read the pages of its report.
 */
#include "harness/support/viewer_run.hpp"

#include <gtest/gtest.h>

#include "harness/support/files.hpp"
#include "harness/support/process.hpp"
#include "pcsim/scripted_run.hpp"
#include "quillet/extended_file/extended_program.hpp"

namespace quillet::viewer_test {

std::string NumberedLines(int count) {
  std::string text;
  for (int line = 0; line < count; ++line) text += "Line " + std::to_string(line) + "\r\n";
  return text;
}

std::vector<uint8_t> Generate(const std::string& text, const std::vector<std::string>& words) {
  test_support::TemporaryDirectory dir;
  test_support::WriteFile(dir / "text.txt", text);
  std::vector<std::string> argv{QUILGEN_PATH, "text.txt"};
  argv.insert(argv.end(), words.begin(), words.end());
  test_support::ProcessOptions options;
  // Makes the folder the child's working directory, so the bare name text.txt is found there and
  // TEXT.com can be read back from it.
  options.directory = dir.path();
  const test_support::ProcessResult generated = test_support::RunProcess(argv, options);
  // Marks the test as failed but does not stop it; the read below is still tried.
  EXPECT_EQ(generated.exitCode, 0) << generated.standardOutput << generated.standardError;
  const std::string file = test_support::ReadFile(dir / "TEXT.com");
  return std::vector<uint8_t>(file.begin(), file.end());
}

std::string MixedText() {
  std::string text;
  for (int line = 0; line < 70; ++line) {
    const int kind = line % 7;
    if (kind == 1) {
      text += std::string(79, static_cast<char>('a' + line % 26));
    } else if (kind == 2) {
      text += std::string(80, static_cast<char>('A' + line % 26));
    } else if (kind == 3) {
      text += "bell \x07 and \x1B in line " + std::to_string(line);
    } else if (kind == 4) {
      // The blank after \xB2 also ends the escape: a 'b' directly behind it would be read as
      // another hex digit.
      text += "\xB0\xB1\xB2 box " + std::to_string(line);
    } else if (kind != 6) {
      text += "Line " + std::to_string(line);
    }  // kind 6: an empty line
    text += "\r\n";
  }
  return text;
}

// GoogleTest finds this overload by its name and shows the words in place of the raw bytes of the
// value.
void PrintTo(ViewerKind kind, std::ostream* out) {
  *out << (kind == ViewerKind::Standard ? "standard Viewer" : "extended Viewer");
}

std::vector<uint8_t> GenerateExtended(const std::string& text, uint8_t colourByte) {
  std::vector<std::string> lines;
  // A closing CR LF adds no empty line, since start then equals the size: "A\r\n\r\nB\r\n" gives
  // "A", "" and "B". Text after the last CR LF still counts as a line.
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  const extended_file::ExtendedProgram program =
      extended_file::MakeExtendedProgram(lines, colourByte, "TEXT.TXT");
  EXPECT_TRUE(program.ok) << program.refusal;
  return program.bytes;
}

std::vector<uint8_t> GenerateFor(ViewerKind kind, const std::string& text) {
  return kind == ViewerKind::Standard ? Generate(text) : GenerateExtended(text);
}

pcsim::MachineSettings With(std::vector<pcsim::Key> keys, std::string tail,
                            pcsim::Adapter adapter) {
  pcsim::MachineSettings settings;
  settings.adapter = adapter;
  settings.commandTail = std::move(tail);
  settings.keys = std::move(keys);
  return settings;
}

pcsim::RunReport RunViewer(const std::vector<uint8_t>& program,
                           const pcsim::MachineSettings& settings) {
  // Each run gets a new Machine, so no state passes from one run to the next.
  pcsim::RunReport result = pcsim::Machine(settings).run(program);
  EXPECT_NE(result.stop, pcsim::Stop::Fault) << result.fault << " at " << std::hex << result.faultCs
                                             << ":" << result.faultIp << ": " << result.faultDetail;
  return result;
}

std::vector<int> LinesOnRows(const pcsim::Page& page) {
  std::vector<int> lines;
  for (int row = 0; row < 24; ++row) {
    const std::string text = page.rowText(row);
    // stoi stops at the first character that is no digit, so blanks behind the number do no harm;
    // it throws when no number follows "Line ".
    lines.push_back(text.starts_with("Line ") ? std::stoi(text.substr(5)) : -1);
  }
  return lines;
}

std::vector<int> Lines(int first, int last) {
  std::vector<int> lines(24, -1);
  // Lines(5, 7) gives 5, 6, 7 and then 21 times -1. A range of more than 24 lines makes at()
  // throw.
  for (int line = first; line <= last; ++line) lines.at(line - first) = line;
  return lines;
}

std::vector<std::vector<int>> PagesAtEachKey(const pcsim::RunReport& result) {
  std::vector<std::vector<int>> pages;
  for (const pcsim::Snapshot& snapshot : result.snapshots)
    if (snapshot.moment == pcsim::Snapshot::Moment::KeyRequest)
      pages.push_back(LinesOnRows(snapshot.page));
  return pages;
}

std::string RowFrom(const pcsim::Page& page, int row, int first) {
  return page.rowText(row).substr(first);
}

}  // namespace quillet::viewer_test
