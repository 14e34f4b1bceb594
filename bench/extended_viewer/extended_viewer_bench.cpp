// Measures the extended Viewer on the emulated PC: the program's size and its
// text's packed share for a few texts, the memory it claims, the start-up (the
// unpacking and the table of lines) in 8088 bus bytes and what they take at
// 4.77 MHz, and the instructions of End, Up at the end and a find across the
// whole text.  Prints a markdown table, and writes it to the file named by
// --markdown.
//
// A bus byte is one bus cycle of the 8088, four clocks: the time given is the
// bus's share alone, a lower bound of the real one.
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "pcsim/scripted_run.hpp"
#include "quillet/extended_file/extended_program.hpp"
#include "quillet/extended_file/lz4_stream.hpp"

namespace {

using quillet::pcsim::Key;
namespace keys = quillet::pcsim::keys;

constexpr double ClocksPerBusByte = 4;
constexpr double ClockHz = 4.77e6;

std::string ReadGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) return "";
  std::string text;
  char buffer[65536];
  int got = 0;
  while ((got = gzread(file, buffer, sizeof buffer)) > 0) text.append(buffer, got);
  gzclose(file);
  return text;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines of a text of LF or CR LF line ends, tabs kept, cut to 255.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line.substr(0, 255));
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line.substr(0, 255));
  return lines;
}

struct Text {
  std::string name;
  std::vector<std::string> lines;
  std::string find;  // found only near the end, or not at all
};

std::string Kilobytes(uint64_t bytes) {
  std::ostringstream out;
  out << (bytes + 512) / 1024 << " KB";
  return out.str();
}

void Measure(const Text& text, std::ostream& table) {
  const quillet::extended_file::ExtendedProgram program =
      quillet::extended_file::MakeExtendedProgram(text.lines, 0x1F, "BENCH.TXT");
  std::string dosText;
  for (const std::string& line : text.lines) dosText += line + "\r\n";
  const uint64_t packed = quillet::extended_file::PackText(dosText).size();
  table << "| " << text.name << " | " << text.lines.size() << " | " << Kilobytes(dosText.size())
        << " | " << Kilobytes(packed) << " (" << std::fixed << std::setprecision(1)
        << 100.0 * packed / dosText.size() << "%) | ";
  if (!program.ok) {
    table << "refused: " << program.refusal << " | | | | |\n";
    return;
  }
  table << program.bytes.size() << " bytes | " << Kilobytes(program.memoryParagraphs * 16ull)
        << " | ";

  quillet::pcsim::MachineSettings settings;
  settings.instructionBudget = 2'000'000'000;
  settings.timeoutSeconds = 600;
  settings.keys = {keys::End, keys::Up, keys::Home, Key::character('/')};
  for (char c : text.find) settings.keys.push_back(Key::character(static_cast<uint8_t>(c)));
  settings.keys.push_back(keys::Enter);
  const quillet::pcsim::RunReport result = quillet::pcsim::Machine(settings).run(program.bytes);
  if (result.stop != quillet::pcsim::Stop::WaitingForKey) {
    table << "the run stopped: " << result.faultDetail << " |\n";
    return;
  }
  const auto& s = result.snapshots;
  const uint64_t startBus = s[0].sincePrevious.bus.total();
  table << startBus << " (" << std::setprecision(2) << startBus * ClocksPerBusByte / ClockHz
        << " s) | " << s[1].sincePrevious.instructions << " | " << s[2].sincePrevious.instructions
        << " | " << s.back().sincePrevious.instructions << " |\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Text> texts;
  texts.push_back({"GPL-3", LinesOf(ReadFile("/usr/share/common-licenses/GPL-3")), "zzz"});
  const std::string changelog = ReadGzip("/usr/share/doc/dpkg/changelog.gz");
  texts.push_back({"dpkg changelog (752 KB)", LinesOf(changelog), "zzz"});
  texts.push_back({"500 KB of the changelog", LinesOf(changelog.substr(0, 500'000)), "zzz"});
  std::vector<std::string> numbered;
  for (int line = 0; line < 31000; ++line) numbered.push_back("Line " + std::to_string(line));
  texts.push_back({"31,000 lines", numbered, "line 30999"});

  std::ostringstream table;
  table << "| Text | Lines | Text bytes | Packed | Program | Memory | Start-up bus bytes (8088, "
           "4.77 MHz) | End | Up at the end | Find across the text |\n"
        << "|---|---|---|---|---|---|---|---|---|---|\n";
  for (const Text& text : texts) Measure(text, table);
  std::cout << table.str();
  if (argc == 3 && std::string(argv[1]) == "--markdown") std::ofstream(argv[2]) << table.str();
  return 0;
}
