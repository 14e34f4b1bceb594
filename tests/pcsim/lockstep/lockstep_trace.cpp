// The emulated PC's run of a set of programs, written out as text for two
// builds of the same machine to be compared: one on the machine's own 8086
// interpreter, one on the earlier processor on libx86emu.  Every program of the
// fuzz corpus is run from the start to its first instruction, its second, ... up
// to its hundred-and-fiftieth, then whole; the Viewer pages a long and a short
// text with the keys a reader uses, and texts and keys at random as the soak
// makes them.  Each line gives what a run ended with: the
// fault and its detail, the instruction and bus-byte counts, the status reads,
// the registers and digests of memory.  Two builds agree when their texts are
// the same byte for byte.
// QUILGEN.COM runs on the inputs of its own fuzz target, and the extended
// Viewer pages its text.
//   lockstep_trace EMULATED_PC_CORPUS QUILGEN_8086_CORPUS > trace.txt
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "fuzz/emulated_pc_input.hpp"
#include "pcsim/hex.hpp"
#include "pcsim/scripted_run.hpp"
#include "quillet/extended_file/extended_program.hpp"
#include "quillet/making/program_generation.hpp"

namespace {

using namespace quillet;
using namespace quillet::pcsim;

// FNV-1a: enough to tell two memories apart.
uint64_t Digest(const std::vector<uint8_t>& bytes) {
  uint64_t hash = 1469598103934665603ull;
  for (uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

std::string CountsText(const Counters& counts) {
  return "i=" + std::to_string(counts.instructions) + " f=" + std::to_string(counts.bus.fetched) +
         " r=" + std::to_string(counts.bus.read) + " w=" + std::to_string(counts.bus.written) +
         " s=" + std::to_string(counts.statusReads) + "/" + std::to_string(counts.retraceReads);
}

std::string RegistersText(const CpuRegisters& r) {
  std::string text;
  for (uint16_t value :
       {r.ax, r.bx, r.cx, r.dx, r.si, r.di, r.bp, r.sp, r.cs, r.ds, r.es, r.ss, r.ip, r.flags})
    text += HexDigits(value, 4) + " ";
  return text;
}

void Print(std::ostream& out, const std::string& name, const RunReport& report) {
  std::vector<uint8_t> ports;
  for (const PortWrite& write : report.portWrites) {
    ports.push_back(static_cast<uint8_t>(write.port));
    ports.push_back(static_cast<uint8_t>(write.port >> 8));
    ports.push_back(write.value);
  }
  out << name << " | " << NameOf(report.stop) << " " << NameOf(report.fault) << " '"
      << report.faultDetail << "' at " << HexDigits(report.faultCs, 4) << ":"
      << HexDigits(report.faultIp, 4) << " | " << CountsText(report.totals) << " | "
      << RegistersText(report.registers) << "| mem " << std::hex << Digest(report.programMemory)
      << " screen " << Digest(report.screenMemory) << " ports " << Digest(ports) << std::dec
      << " keys " << report.keysTaken << " out " << report.standardOutput.size() << "\n";
  for (const Snapshot& snapshot : report.snapshots)
    out << "  snapshot " << snapshot.keysTaken << " " << CountsText(snapshot.sincePrevious) << "\n";
}

void RunCorpus(std::ostream& out, const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) names.push_back(entry.path());
  std::sort(names.begin(), names.end());
  for (const auto& path : names) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> input{std::istreambuf_iterator<char>(file),
                                     std::istreambuf_iterator<char>()};
    const auto run = fuzz::ReadEmulatedPcInput(input);
    if (!run) continue;
    const std::string name = path.filename().string();
    try {
      for (uint64_t budget = 1; budget <= 150; ++budget) {
        MachineSettings settings = run->settings;
        settings.instructionBudget = budget;
        const RunReport report = Machine(settings).run(run->program);
        Print(out, name + " @" + std::to_string(budget), report);
        if (report.totals.instructions < budget) break;  // it ended before the budget
      }
      Print(out, name, Machine(run->settings).run(run->program));
    } catch (const std::exception& refused) {
      out << name << " | refused: " << refused.what() << "\n";
    }
  }
}

// `lines` lines of `longest` characters at most.
void RunViewer(std::ostream& out, int lines, int longest, const std::vector<Key>& keys) {
  std::string text;
  for (int line = 0; line < lines; ++line)
    text += std::to_string(line % 10) + std::string(line % longest, 'x') + "\r\n";
  const making::GeneratedProgram program = making::GenerateProgram("PAGES.TXT", text, 0x1F);
  if (!program.ok) throw std::runtime_error(program.console);
  for (Adapter adapter : {Adapter::VgaColour, Adapter::Cga, Adapter::Mda}) {
    MachineSettings settings;
    settings.adapter = adapter;
    settings.keys = keys;
    Print(out, "viewer " + std::to_string(lines) + " " + std::string(NameOf(adapter)),
          Machine(settings).run(program.bytes));
  }
}

// The Viewer as the soak runs it: texts of random lines, random keys, each of
// the five machines; the same seed gives both builds the same cases.
void RunRandomViewers(std::ostream& out, int cases) {
  using namespace quillet::pcsim::keys;
  const Key paging[] = {PgDn, PgUp, Up, Down, Home, End, Left, Right};
  std::mt19937 random(20261221);
  for (int n = 0; n < cases; ++n) {
    std::string text;
    const int lines = static_cast<int>(random() % 900);
    for (int line = 0; line < lines; ++line) {
      const int length = static_cast<int>(random() % 100);
      for (int i = 0; i < length; ++i) text += static_cast<char>(0x20 + random() % 0x5F);
      text += "\r\n";
    }
    const making::GeneratedProgram program =
        making::GenerateProgram("SOAK.TXT", text, static_cast<uint8_t>(random()));
    if (!program.ok) continue;
    MachineSettings settings;
    settings.adapter = static_cast<Adapter>(random() % 5);
    const int keys = static_cast<int>(random() % 40);
    for (int k = 0; k < keys; ++k)
      settings.keys.push_back(random() % 8 ? paging[random() % 8]
                                           : Key::character(static_cast<uint8_t>(random())));
    Print(out, "random viewer " + std::to_string(n), Machine(settings).run(program.bytes));
  }
}

// The extended Viewer, an EXE program that unpacks its text, on the same keys.
void RunExtendedViewer(std::ostream& out, const std::vector<Key>& keys) {
  std::vector<std::string> lines;
  for (int line = 0; line < 5000; ++line)
    lines.push_back("line " + std::to_string(line) + std::string(line % 61, '-'));
  const extended_file::ExtendedProgram program =
      extended_file::MakeExtendedProgram(lines, 0x1F, "NOTES.TXT");
  if (!program.ok) throw std::runtime_error(program.refusal);
  MachineSettings settings;
  settings.keys = keys;
  Print(out, "extended viewer", Machine(settings).run(program.bytes));
}

// QUILGEN.COM, the Generator for DOS, on the inputs of its fuzz target: the text
// on the emulated drive, one DOS call made to fail as the input chooses.
void RunQuilgenCom(std::ostream& out, const std::filesystem::path& folder) {
  std::ifstream com(QUILGEN_COM_8086, std::ios::binary);
  const std::vector<uint8_t> quilgen{std::istreambuf_iterator<char>(com),
                                     std::istreambuf_iterator<char>()};
  std::vector<std::filesystem::path> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) names.push_back(entry.path());
  std::sort(names.begin(), names.end());
  constexpr uint8_t FailingFunctions[] = {0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x42, 0x44, 0x47};
  for (const auto& path : names) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> input{std::istreambuf_iterator<char>(file),
                                     std::istreambuf_iterator<char>()};
    size_t at = 0;
    const auto next = [&]() -> uint8_t { return at < input.size() ? input[at++] : 0; };
    const uint8_t failing = next();
    const unsigned call = next() | next() << 8;
    const size_t typed = next() % 41;
    MachineSettings settings;
    settings.commandTail = " notes.txt";
    for (size_t i = 0; i < typed && at < input.size(); ++i)
      settings.commandTail += static_cast<char>(next());
    const size_t textSize = std::min<size_t>(input.size() - at, 70000);
    settings.drive.files = {
        {"NOTES.TXT",
         std::vector<uint8_t>(input.begin() + static_cast<ptrdiff_t>(at),
                              input.begin() + static_cast<ptrdiff_t>(at + textSize)),
         false}};
    if (failing < sizeof FailingFunctions)
      settings.drive.failures = {
          {FailingFunctions[failing], call + 1u, static_cast<uint16_t>(5 + failing)}};
    settings.writableAreas = ConventionalMemoryAreas();
    settings.standardOutput = StandardOutput::Captured;
    settings.startCursor = {0, 0};
    settings.instructionBudget = 2'000'000'000;
    settings.timeoutSeconds = 300;
    const RunReport report = Machine(settings).run(quilgen);
    std::vector<uint8_t> files;
    for (const DriveFile& written : report.driveFiles) {
      files.insert(files.end(), written.name.begin(), written.name.end());
      files.insert(files.end(), written.bytes.begin(), written.bytes.end());
    }
    out << "drive " << std::hex << Digest(files) << std::dec << " ";
    Print(out, "QUILGEN.COM " + path.filename().string(), report);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: lockstep_trace EMULATED_PC_CORPUS QUILGEN_8086_CORPUS\n";
    return 2;
  }
  try {
    RunCorpus(std::cout, argv[1]);
    using namespace quillet::pcsim::keys;
    RunViewer(std::cout, 31000, 1, {End, Home, End, Up, Up, PgUp, PgUp, Home, PgDn, Down, End});
    RunViewer(std::cout, 300, 97, {PgDn, PgDn, Down, Down, Up, End, PgUp, Home, Esc});
    RunRandomViewers(std::cout, 60);
    RunExtendedViewer(std::cout, {End, Home, PgDn, PgDn, Up, End, PgUp, Down, Esc});
    RunQuilgenCom(std::cout, argv[2]);
  } catch (const std::exception& failure) {
    std::cerr << "lockstep_trace: " << failure.what() << "\n";
    return 1;
  }
  return 0;
}
